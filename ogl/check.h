// GL error checkpoints. After each stage of GL work the code names the stage;
// a pending GL error there prints one line with that label and the GLU error
// text on standard error and aborts. There is no recovery path: every GL error
// is fatal, but the window's buffers failing for its size (CheckWindowBuffers). oglCheck serves the
// toolkit and the frame drawing; Check, with its own message text, serves only the window
// callbacks.
#pragma once

void oglCheck(const char* label);
[[noreturn]] void oglExit(const char* label, const char* description);
// A requirement the driver does not meet (found before any drawing): the
// same line as oglExit, then the process ends with status 1, as a missing
// requirement is no fault of the program's.
[[noreturn]] void oglRequirementMissing(const char* label, const char* description);

void Check(const char* label);
// As Check, with one error handed back instead of ending the program: a
// GL_OUT_OF_MEMORY pending where the callbacks start their work, which is the
// driver failing to make the window's own buffers at a size it cannot hold
// (a window stretched over a span of monitors); the frame survives that by
// drawing nothing. False when that is pending, true when nothing is.
bool CheckWindowBuffers(const char* label);
[[noreturn]] void Exit(const char* label, const char* description);
