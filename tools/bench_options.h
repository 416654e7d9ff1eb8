// The frame benchmark's command line: how long each row is timed, the body
// counts and window sizes a scaling run crosses, whether the shadow map's
// filters and sizes get rows of their own, and the CSV file to write,
// read and checked without any GL, so that a bad option is named before a
// window opens.
#pragma once

#include "live/lab_settings.h"
#include "live/settings.h"
#include "reference/soft.h"
#include "tools/option_reader.h"

#include <string>
#include <vector>

struct windowSize {
    int width, height;

    bool operator==(const windowSize& other) const {
        return width == other.width && height == other.height;
    }
};

struct benchSettings {
    int frames = 300; // timed frames per row, split evenly over the blocks
    int warmup = 10;  // untimed frames before each block
    int blocks = 10;
    // A scaling run: every combination of these counts and sizes. Empty:
    // the program's twenty bodies, or its own window.
    std::vector<int> bodies;
    std::vector<windowSize> sizes;
    std::string csv; // the CSV file to write, or "" for none
    // Also time the shadow map with each filter and each map size, in rows
    // after the standard ones (a standard run only).
    bool mapLab = false;
    // Also measure every row against the exact shadow, with the error view
    // on in its timed frames, and add its false, missed and wrong %.
    bool accuracy = false;
    // Every row with nothing moving: the bodies hang as at start, the
    // animation off, as the program starts; else the rows animate on "Fast".
    bool still = false;
    // A quality-against-cost sweep instead of the standard rows: every
    // technique, and "Shadow Maps" at every map size, filter and bias of
    // the sweep, each timed and then measured against the exact shadow.
    bool sweep = false;
    // The light's angular diameter in degrees for every row (the shadow
    // lab's "Light size"); above 0 the accuracy figures are against the
    // soft reference.
    float lightSize = 0;
    int samples = kSoftSamples; // the soft reference's rays a pixel
    // The shadow lab's normal offset for every "Shadow Maps" row, in texels
    // of the map, and the disc taps of the "PCF disc" rows.
    float normalOffset = kStartNormalOffset;
    int discTaps = kStartDiscTaps;
    // What every "Shadow Maps" row's map covers, and its fitted boxes' settings.
    int mapCovers = kCoversMiddle;
    int cascades = kStartCascades;
    float splitBlend = kStartSplitBlend;
    int stable = kStableOn;
    // The shadow volumes' silhouettes in today's "Shadow Volumes" rows
    // (the rows with the own edges keep theirs), and every volumes row's
    // counting: "Per body" in the lab, else the depth-flip box.
    int volumesFrom = kVolumesFromSphere;
    shadowVolumeLab passes;
    int depthFlip = 0;
    // Every row scored along a scripted move (moves.h) after its timing:
    // its accuracy figures over the move's frames, its flicker over their
    // pairs.
    bool stability = false;
    int move = 0; // of kScriptedMoves
    // Every row with the Explore window docked at its first width, these
    // sections open and the others closed, so that its own pass is timed.
    bool explore = false;
    std::vector<std::string> exploreSections;
    // Every row on this ground (a ground_mode value), its bodies spread as
    // far as spread says (a ground_spread value).
    int ground = kGroundStart;
    double spread = kSpreadOfGround;
    // Every row from this scenario's camera, light, ground and moment (an
    // index of kScenarios), with its own technique and settings; -1: the
    // start camera and light, the bodies from their start states.
    int scenario = -1;

    bool scaling() const { return !bodies.empty() || !sizes.empty(); }
};

// Reads argv[1..argc-1] into *settings.
parseOutcome parseBenchOptions(int argc, const char* const* argv, benchSettings* settings);

// The --help text.
std::string benchUsage(const char* toolName);
