// The resets of reset.h.
#include "app/reset.h"

#include "app/accuracy.h"
#include "app/frame.h"
#include "app/probe_view.h"
#include "live/camera.h"
#include "live/settings.h"
#include "scene/world.h"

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

void resetScene() {
    resetCamera();
    resetLight();
    resetModel();
    dropBodies();
}

void resetAll() {
    // Assigning a default-constructed object resets every member, so a setting added to
    // liveSettings needs no line here.
    live_settings = liveSettings();
    accuracy_show_errors = 0;
    probe_clear();
    // Cleared here rather than in resetScene, which leaves the flag as it is.
    mainObject->dropWhenAllLeft = false;
    resetScene();
}
