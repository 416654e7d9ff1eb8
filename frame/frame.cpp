// The frame's start of frame.h.
#include "frame/frame.h"

#include "ui/master.h"

#include <GL/glew.h>

drawWorld* mainObject = nullptr;

void clear_frame() {
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    set_frame_state();
}

void set_frame_state() {
    // Set anew every frame, so a technique that changes them leaves no trace.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
}

void set_view_area() {
    int x, y, vw, vh;
    strip_master.get_viewport_area(&x, &y, &vw, &vh);
    glViewport(x, y, vw, vh);
}

int window_height() {
    return strip_master.height;
}
