// GL error checkpoints. After each stage of GL work the code names the stage;
// a pending GL error there prints one line with that label and the GLU error
// text on standard error and aborts. There is no recovery path: every GL error
// is fatal. oglCheck serves the toolkit and the frame drawing; Check, with its
// own message text, serves only the window callbacks.
#pragma once

void oglCheck(const char* label);
[[noreturn]] void oglExit(const char* label, const char* description);

void Check(const char* label);
[[noreturn]] void Exit(const char* label, const char* description);
