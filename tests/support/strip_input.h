// A press, a release or a key handed to the strip's routing as GLUT would
// hand it, with no modifier key held: the tests' way to click and type where
// the program's own callbacks also pass the modifiers.
#pragma once

void strip_mouse(int button, int state, int x, int y);
void strip_keyboard(unsigned char key, int x, int y);
void strip_keyboard_up(unsigned char key, int x, int y);
void strip_special(int key, int x, int y);
void strip_special_up(int key, int x, int y);
