// The tools' start-up and frame stepping (session.h).
#include "tools/session.h"

#include "app/display.h"
#include "app/settings.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <thread>

// How long the X server gets to map and lay out the new window.
static const std::chrono::seconds kMapTimeout(5);

static void noDisplay() {}

// Keeps the GL driver's modules loaded until the process ends. The leak
// checker of a sanitizer build runs after the driver would have been unloaded
// at exit, and only with the module still there can it name the driver's own
// lifelong allocations, which the build's suppressions list by module name.
static void keepGLDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

void handleEvents() {
    glutDisplayFunc(noDisplay);
    glutMainLoopEvent();
    glutDisplayFunc(main_display);
}

bool startProgram(const char* toolName, int* argc, char** argv) {
    // freeglut would end the process with a message of its own.
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "%s: no X display (set DISPLAY, or run it under xvfb-run)\n",
                     toolName);
        return false;
    }
    umbrarium_start(argc, argv);
    keepGLDriverLoaded();
    const auto deadline = std::chrono::steady_clock::now() + kMapTimeout;
    while (win_h == 0 && std::chrono::steady_clock::now() < deadline) {
        handleEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (win_h == 0) {
        std::fprintf(stderr, "%s: the window was not shown within %d s\n", toolName,
                     int(kMapTimeout.count()));
        return false;
    }
    return true;
}

void runFrame() {
    handleEvents();
    main_display();
}
