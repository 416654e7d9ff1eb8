// The snapshot tool's command line: what one picture shows (a scenario of
// the Explore window's list, or a technique, its three switches, shadow-map
// resolution, model kind, light, camera pose, animation steps and the view
// split for comparing, the Explore window's sections shown beside it), how
// many frames are drawn before it, and where it goes, read and checked
// without any GL, so that a bad option is named before a window opens.
#pragma once

#include "frame/moves.h"
#include "frame/view_setup.h"
#include "reference/soft.h"
#include "tools/option_reader.h"

#include <string>
#include <vector>

struct snapshotSettings {
    std::string output;         // PNG file to write
    viewSetup view;             // what the picture shows; the start-up view by default
    int scenario = -1;          // index in kScenarios of the scenario named; it sets the whole view
    bool listScenarios = false; // print the scenarios' keys instead of rendering
    bool listTechniques = false; // print the strip's techniques' keys instead of rendering
    int frames = 0;              // frames drawn, the last one the picture; 0: the default
    bool accuracy = false;       // print each pane's accuracy against the exact shadow
    bool showErrors = false;     // the error picture instead of the panes' own
    int samples = kSoftSamples;  // the soft reference's rays a pixel, with a light size
    // --bleeding-reduction was given: with a scenario, it replaces the
    // scenario's own (view.mapLab.bleedingReduction holds it).
    bool bleedingReductionGiven = false;
    bool probe = false;         // print the probe's readout of one window pixel
    int probeX = 0, probeY = 0; // that pixel, from the window's top left
    // The Explore window is shown docked with these sections' headers open
    // (their titles as the window has them) and the others closed; empty:
    // the window is closed, as at start-up.
    std::vector<std::string> exploreSections;
    int exploreWidth = 0; // the docked window's width in pixels; 0: the program's first width
    // The view drawn moveStep steps along this scripted move (of
    // kScriptedMoves) from the view set up, or -1: the frames are the
    // move's steps up to it, one a frame.
    int move = -1;
    int moveStep = kMovePathSteps;
};

// Frames drawn by default before the picture of a single view: the first
// builds the techniques and their programs, and the strip's widgets settle
// their sizes over the first couple of frames.
constexpr int kSingleViewFrames = 3;
// A split view, or the Explore window, runs on until its labels and the
// Timings section show a second's averages of settled frames (timings.h),
// not the first frames' costs of building programs and textures, and the
// Accuracy and Probe sections show the figures of a frame they were drawn
// in; the bodies hold still meanwhile.
constexpr int kSettlingFrames = 80;

// Reads argv[1..argc-1] into *settings.
parseOutcome parseSnapshotOptions(int argc, const char* const* argv, snapshotSettings* settings);

// The frames the picture is the last of: the --frames given, else the
// default for the view shown.
int framesToDraw(const snapshotSettings& settings);

// The --help text.
std::string snapshotUsage(const char* toolName);
