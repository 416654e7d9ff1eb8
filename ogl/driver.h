// Keeping the GL driver loaded. At exit the GL library unloads its driver
// before a sanitizer build's leak checker runs, which then cannot name the
// driver's own lifelong allocations nor match them to its suppressions.
// Tools and tests that run under the leak checker call this once the window
// (and so the driver) exists; the program itself has no need of it.
#pragma once

// Pins every loaded driver module ("*_dri.so") until the process ends.
void oglKeepDriverLoaded();
