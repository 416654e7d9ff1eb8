// How wrong every pane is against the exact shadow, while anything shows it
// (the Explore window's "Accuracy" section, the error view, a tool that
// asks): after a pane is drawn, "None" is drawn for the same pane off screen,
// the pane's truth traced from that depth, and its pixels classed; with
// "Show errors" the pane then shows its error picture. Never in a frame that
// nothing of this shows in, so the program starts exactly as without it.
#pragma once

#include "measures/texel_ratio.h"
#include "reference/accuracy.h"

#include <cstddef>
#include <vector>

class drawWorld;

extern int accuracy_show_errors; // "Show errors", 0 or 1; starts at 0
// Set by a tool that prints the figures: every frame is measured.
extern bool accuracy_requested;
// Set by a section that shows the figures (the "Accuracy" section, a
// scenario's note) each ImGui frame it is drawn in: the next frame measures.
// Each frame's start clears it.
extern bool accuracy_section_shown;

// One pane's figures from its last measured frame.
struct paneAccuracy {
    accuracyFigures figures;
    int softSamples = 0;   // the soft reference's samples a pixel, with a light size
    bool measured = false; // measured in the frame last drawn
    // Why the pane is not scored, or nullptr: a debug view or a shadow-lab
    // view is drawn in place of its technique's shadow or over it, and its
    // figures would be that view's. Its figures then stay empty.
    const char* notScored = nullptr;
    // A shadow-map pane's texel-to-pixel ratio; no pixels for any other pane.
    texelRatio texels;
};
// Per pane of frame_panes (compare.h).
extern std::vector<paneAccuracy> pane_accuracy;
// What the reference cost in the last measured frame, milliseconds on the
// processor's clock, summed over the panes: the "None" pictures off screen
// with their read-backs, and the tracing.
extern double accuracy_draw_ms, accuracy_trace_ms;

// At a frame's start, for that many panes: whether this frame measures them.
bool begin_accuracy_frame(std::size_t panes);
// Measures pane index of frame_panes, just drawn in the current viewport of
// the window, before the world's frame ends; with "Show errors" paints the
// pane's error picture over it. Puts the frame buffer bindings, viewport,
// scissor and pixel storage back as it found them.
void measure_pane(drawWorld& world, int index);
