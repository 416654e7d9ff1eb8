// The resets of reset.h.
#include "frame/reset.h"

#include "frame/frame.h"
#include "frame/view_setup.h"
#include "live/camera.h"
#include "live/settings.h"
#include "scene/world.h"

// Yaw 0 looks along +y. Eye and pitch both come from the ground that ground_mode selects now, so
// call this again after changing the ground.
void resetCamera() {
    const groundShape& ground = groundOf(ground_mode);
    oglCameraPlace(ground.eye, viewFrame(0, ground.pitch));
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

void resetScene() {
    resetCamera();
    resetLight();
    resetModel();
    dropBodies();
}
