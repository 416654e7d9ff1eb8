// A view set-up: everything one picture depends on (the live settings, the
// camera pose and how far the bodies have fallen from their start states on
// a fixed clock), and applying it to the running program. The Explore window's
// scenarios and the snapshot tool both go through it, so a scenario's picture in the tool is what a
// click shows. Also the two pure rotations a set-up is given in: the light ball's matrix for a
// light direction, and the camera's frame for a heading and an elevation (GL-free).
#pragma once

#include "frame/compare.h"
#include "live/camera.h"
#include "live/settings.h"
#include "qel/vector.h"
#include "shadows/lab.h"

// The time step of one animation step: a set-up advances the bodies on this
// fixed clock, not on real time, so its picture depends on it alone.
constexpr double kStepSeconds = 0.01;

struct viewSetup {
    // Every live setting the picture reads (the light as the "Light:" ball's
    // matrix, lightRotation below), all at their start values by default:
    // the model ball the identity and the animation off, so that the bodies
    // move only by the set-up's steps.
    liveSettings live;
    qel::Vector3dT<float> eye = kStartEye; // the camera's eye
    double yaw = 0;                        // degrees, counter-clockwise from +y seen from above
    double pitch = 0;                      // degrees above the horizon
    int steps = 0;                         // animation steps of kStepSeconds from the start states
};

// Sets the live settings (the strip's, the Compare section's and the shadow
// lab's, with both balls) and the camera, with the smoothed view on it at
// once; rebuilds the bodies in their start states, on the ground and spread
// as its live settings choose (ground_mode, ground_spread), and advances
// them by the set-up's steps.
void applyView(const viewSetup& view);
// Advances the world's bodies by that many steps of kStepSeconds.
void advanceBodies(int steps);

// The light ball's matrix (GL order) for a light tilted from straight
// overhead by tilt degrees toward the compass direction turn (0 = +x, 90 =
// +y): a pure rotation whose image of +z, the light direction the world
// reads, is (sin tilt cos turn, sin tilt sin turn, cos tilt).
qel::mat4 lightRotation(double tiltDegrees, double turnDegrees);

// The camera's frame looking along (-sin yaw cos pitch, cos yaw cos pitch,
// sin pitch), with its right axis level: yaw 0 and pitch 0 is the start-up
// view along +y with +z up.
cameraFrame viewFrame(double yawDegrees, double pitchDegrees);
