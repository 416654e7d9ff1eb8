// A view set-up: everything one picture depends on (technique, switches,
// resolution, model kind, light, camera pose, how far the bodies have fallen
// from their start states on a fixed clock, the panes it is compared in,
// and the shadow lab's settings), and applying it to the running program. The Explore window's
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
    int technique = kStartShadowMode;      // shadow_mode
    int detail[3] = {0, 0, 0};             // shadow_detail1..3
    int resolution = kResolutionHigh;      // shadowmap_res
    int model = kModelSphere;              // model_mode
    double lightTilt = 0;                  // degrees from straight overhead
    double lightTurn = 0;                  // degrees about z from +x, the way the light leans
    qel::Vector3dT<float> eye = kStartEye; // the camera's eye
    double yaw = 0;                        // degrees, counter-clockwise from +y seen from above
    double pitch = 0;                      // degrees above the horizon
    int steps = 0;                         // animation steps of kStepSeconds from the start states
    int compare = compare_off;             // compare_mode: the single view by default
    int against = kStartAgainst;           // compare_against, the right pane of "Side by side"
    // compare_against_resolution, the right pane's shadow-map resolution
    int againstResolution = kAgainstResolutionFromStrip;
    // the Explore window's shadow lab, at its start values
    shadowMapLab mapLab;
    shadowVolumeLab volumeLab;
};

// Sets the live settings, the Compare section's and the shadow lab's, the light ball (and the
// model ball to the identity) and the camera, with the smoothed view on it at once; turns the
// animation off, so the picture holds still; rebuilds the bodies in their
// start states and advances them by the set-up's steps.
void applyView(const viewSetup& view);

// The light ball's matrix (GL order) for a light tilted from straight
// overhead by tilt degrees toward the compass direction turn (0 = +x, 90 =
// +y): a pure rotation whose image of +z, the light direction the world
// reads, is (sin tilt cos turn, sin tilt sin turn, cos tilt).
qel::mat4 lightRotation(double tiltDegrees, double turnDegrees);

// The camera's frame looking along (-sin yaw cos pitch, cos yaw cos pitch,
// sin pitch), with its right axis level: yaw 0 and pitch 0 is the start-up
// view along +y with +z up.
cameraFrame viewFrame(double yawDegrees, double pitchDegrees);
