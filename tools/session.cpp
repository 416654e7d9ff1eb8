// The tools' start-up and frame stepping (session.h).
#include "tools/session.h"

#include "app/display.h"
#include "app/settings.h"
#include "ogl/driver.h"

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// How long the X server gets to map and lay out the new window.
static const std::chrono::seconds kMapTimeout(5);

static void noDisplay() {}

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
    oglKeepDriverLoaded();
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
