// The snapshot tool's command line: what one picture shows (technique, its
// three switches, shadow-map resolution, model kind, light, camera pose,
// animation steps, the view split for comparing) and where it goes, read
// and checked without any GL, so that a bad option is named before a window
// opens. Also the two pure rotations the options stand for: the light ball's
// matrix for a light direction, and the camera's frame for a heading and an
// elevation.
#pragma once

#include "app/compare.h"
#include "live/camera.h"
#include "live/settings.h"
#include "tools/option_reader.h"
#include "qel/vector.h"

#include <string>

struct snapshotSettings {
    std::string output;               // PNG file to write
    int technique = kStartShadowMode; // shadow_mode, as at start-up
    int detail[3] = {0, 0, 0};        // shadow_detail1..3
    int resolution = kResolutionHigh; // shadowmap_res
    int model = kModelSphere;         // model_mode
    double lightTilt = 0;             // degrees from straight overhead
    double lightTurn = 0;             // degrees about z from +x, the way the light leans
    bool eyeGiven = false;            // else the start-up eye
    qel::Vector3dT<float> eye{0, 0, 0};
    bool viewGiven = false;      // else the start-up view along +y
    double yaw = 0;              // degrees, counter-clockwise from +y seen from above
    double pitch = 0;            // degrees above the horizon
    int steps = 0;               // animation steps of kStepSeconds before the picture
    int compare = compare_off;   // compare_mode: the view split into panes
    int against = kStartAgainst; // compare_against: the right pane of "Side by side"
};

// The time step of one animation step: the animation runs on this fixed
// clock, not on real time, so a picture depends only on its options.
constexpr double kStepSeconds = 0.01;

// Reads argv[1..argc-1] into *settings.
parseOutcome parseSnapshotOptions(int argc, const char* const* argv, snapshotSettings* settings);

// The --help text.
std::string snapshotUsage(const char* toolName);

// The light ball's matrix (GL order) for a light tilted from straight
// overhead by tilt degrees toward the compass direction turn (0 = +x, 90 =
// +y): a pure rotation whose image of +z, the light direction the world
// reads, is (sin tilt cos turn, sin tilt sin turn, cos tilt).
qel::mat4 lightRotation(double tiltDegrees, double turnDegrees);

// The camera's frame looking along (-sin yaw cos pitch, cos yaw cos pitch,
// sin pitch), with its right axis level: yaw 0 and pitch 0 is the start-up
// view along +y with +z up.
cameraFrame viewFrame(double yawDegrees, double pitchDegrees);
