// The snapshot tool's command line: what one picture shows (a scenario of
// the Explore window's list, or a technique, its three switches, shadow-map
// resolution, model kind, light, camera pose, animation steps and the view
// split for comparing) and where it goes, read and checked without any GL,
// so that a bad option is named before a window opens.
#pragma once

#include "app/view_setup.h"
#include "tools/option_reader.h"

#include <string>

struct snapshotSettings {
    std::string output;         // PNG file to write
    viewSetup view;             // what the picture shows; the start-up view by default
    int scenario = -1;          // index in kScenarios of the scenario named; it sets the whole view
    bool listScenarios = false; // print the scenarios' keys instead of rendering
    bool accuracy = false;      // print each pane's accuracy against the exact shadow
    bool showErrors = false;    // the error picture instead of the panes' own
};

// Reads argv[1..argc-1] into *settings.
parseOutcome parseSnapshotOptions(int argc, const char* const* argv, snapshotSettings* settings);

// The --help text.
std::string snapshotUsage(const char* toolName);
