// What the two tools share: the program started exactly as main starts it
// (umbrarium_start: window, world, control strip, camera at its start pose),
// with its window laid out before the first frame, and real frames run one
// at a time on request instead of by GLUT's main loop.
#pragma once

// Starts the program and waits until its window has had its first reshape.
// Returns false, after one line on stderr, when there is no X display or the
// window does not appear.
bool startProgram(const char* toolName, int* argc, char** argv);

// Handles pending window events with the display callback parked, so that
// no frame runs behind the caller's back.
void handleEvents();

// handleEvents, then main_display once: the real frame, strip and swap included.
void runFrame();
