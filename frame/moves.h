// The scripted moves: the camera flying a fixed path, or the light turning
// at a fixed rate, as a table of named moves, each a view set-up for every
// step of a fixed clock from the set-up it starts at. The path's maths is
// GL-free, so a run along it repeats exactly whatever the machine's pace:
// the benchmark's stability rows, the snapshot tool's frame along a move
// and a scenario that flies all draw the same views.
#pragma once

#include "frame/view_setup.h"

// One step of a move: a frame at the display's 60 frames a second, so that
// a step moves what a person sees move from one frame to the next.
constexpr double kMoveStepSeconds = 1.0 / 60;
// The steps the benchmark measures a move over: one second of it.
constexpr int kMovePathSteps = 60;

struct scriptedMove {
    const char* name; // the option's value and the list's entry
    const char* what; // what moves, in a few words
    // The view at seconds along the move from start.
    viewSetup (*at)(const viewSetup& start, double seconds);
};

extern const scriptedMove kScriptedMoves[];
extern const int kScriptedMoveCount;

// The move named name, or -1.
int scriptedMoveNamed(const char* name);
// The names of every move, "a, b or c", for a refusal or a usage line.
const char* scriptedMoveNames();

// The view step steps along move from start.
viewSetup moveView(int move, const viewSetup& start, int step);
