// The resets of reset.h.
#include "app/reset.h"

#include "app/frame.h"
#include "live/camera.h"
#include "live/settings.h"
#include "scene/world.h"

// Writes start-up values into the shared camera, the two matrices and the bodies, one part per
// function; resetAll runs all four, and asking for a redraw is left to the caller.
void resetCamera() {
    oglCameraPlace(kStartEye, kStartOrientation);
}

void resetLight() {
    light1Mat = qel::mat4::identity();
}

void resetModel() {
    gui_modelMat = qel::mat4::identity();
}

void dropBodies() {
    mainObject->initObjects();
}

void resetAll() {
    resetCamera();
    resetLight();
    resetModel();
    dropBodies();
}
