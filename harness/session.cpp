// Starting and stepping the running program (session.h).
#include "harness/session.h"

#include "app/display.h"
#include "app/pacing.h"
#include "harness/driver.h"
#include "live/settings.h"
#include "ui/master.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// How long the X server gets to map and lay out the new window.
const std::chrono::seconds kMapTimeout(5);
// How long it gets to carry out a resize.
const std::chrono::seconds kResizeTimeout(20);
// Camera updates of zero time step that bring the smoothed view onto the
// sharp one: each closes 1 % of the gap, so this many leave less than 1e-10.
const int kSettlingSteps = 2300;

void noDisplay() {}

} // namespace

int startProgram(int* argc, char** argv, std::string* failure) {
    // freeglut would end the process with a message of its own.
    if (!std::getenv("DISPLAY")) {
        *failure = "no X display (set DISPLAY, or run it under xvfb-run)";
        return 0;
    }
    const int window = umbrarium_start(argc, argv);
    keepDriverLoaded();
    const auto deadline = std::chrono::steady_clock::now() + kMapTimeout;
    while (win_h == 0 && std::chrono::steady_clock::now() < deadline) {
        pumpEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (win_h == 0) {
        *failure = "the window was not shown within " + std::to_string(kMapTimeout.count()) + " s";
        return 0;
    }
    return window;
}

void pumpEvents(void (*parked)()) {
    glutDisplayFunc(parked ? parked : noDisplay);
    glutMainLoopEvent();
    glutDisplayFunc(main_display);
}

void beginFrame() {
    finish_and_pace();
    clear_frame();
}

void runFrame() {
    pumpEvents();
    main_display();
}

bool requestWindowSize(int w, int h) {
    glutReshapeWindow(w, h);
    const auto deadline = std::chrono::steady_clock::now() + kResizeTimeout;
    do {
        pumpEvents();
        if (glutGet(GLUT_WINDOW_WIDTH) == w && glutGet(GLUT_WINDOW_HEIGHT) == h)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    const int grantedWidth = glutGet(GLUT_WINDOW_WIDTH),
              grantedHeight = glutGet(GLUT_WINDOW_HEIGHT);
    // GLUT runs no reshape when the size did not change; the strip's handler
    // then runs the program's own, as a reshape would.
    strip_reshape(grantedWidth, grantedHeight);
    return grantedWidth == w && grantedHeight == h;
}

void settleCamera() {
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    for (int i = 0; i < kSettlingSteps; i++) {
        key_first_down = true; // a zero time step: the eye stays put
        oglCameraLookAt(1.0f);
    }
    glPopMatrix();
    glMatrixMode(mode);
    key_first_down = false;
}

void placeCamera(const qel::Vector3dT<float>& eye, const cameraFrame& orientation) {
    camera = eye;
    camera_orient = orientation;
    settleCamera();
}
