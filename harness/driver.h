// Keeping the GL driver loaded, for the sanitizer build of the tools, the
// tests and the program. At exit the GL library unloads its driver before the
// leak checker runs, which then cannot name the driver's own lifelong
// allocations nor match them to its suppressions. startProgram and the bare
// test window call this once the window (and so the driver) exists; the
// program's main does so only in the sanitizer build, which is why it lives
// here and not with the GL toolkit.
#pragma once

// Pins every loaded driver module ("*_dri.so") until the process ends.
void keepDriverLoaded();
