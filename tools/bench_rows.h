// The frame benchmark's rows and their figures, without GL: which technique,
// model, body count, window and shadow-map settings each row times, which "None" row it is
// compared with, and the medians, ratios and spreads made from its blocks.
// Timing them is the benchmark's own (bench.cpp).
#pragma once

#include "frame/compare.h"
#include "measures/timings.h"
#include "tools/bench_options.h"

#include "live/settings.h"
#include "measures/texel_ratio.h"
#include "measures/flicker.h"
#include "reference/accuracy.h"
#include "shadows/lab.h"

#include <string>
#include <vector>

struct benchRow {
    // Every live setting the row's frames draw with, the others at their
    // start values: the strip's technique ("Shadow Volumes" and "Side by
    // side" for the compare rows, which set it against kStartAgainst),
    // model, "Resolution:" and "Use Carmack depth-flip" box, the view's
    // "Compare:" and the shadow lab's settings, and the animation the run
    // asks for; applying a row is setting live_settings to it.
    liveSettings live;
    int bodies;
    windowSize window;
    int none;                    // index of the "None" row with the same model, bodies and window
    std::vector<double> blockMs; // milliseconds per frame, one per round
    // With --accuracy: milliseconds per frame of the same frames with the
    // figures off, one per round, timed right after the row's own block.
    std::vector<double> blockOffMs;
    double cutOffMs = 0; // > 0: a frame took this long, and the row was dropped
    // What each pass (by framePass, summed over the panes) adds to a frame,
    // its GL time less the measured cost of its marks' flushes, one list
    // per round; the GL time of the whole frame with every pass timed; and
    // the measured cost of one flush. Empty where the driver has no timer
    // queries.
    std::vector<std::vector<double>> blockPassMs;
    std::vector<double> blockGlMs, blockFlushMs;
    // By framePass: whether the row's frames drew the pass at all (a blur
    // only with a moment filter, the Explore window only while it is open).
    std::vector<bool> passDrawn;
    // "All six": the GL time of each technique's pane (all its passes, the
    // figure its label shows) per frame, by technique, one list per round;
    // empty elsewhere and where the driver has no timer queries.
    std::vector<std::vector<double>> blockPaneMs;
    // With --accuracy: the pixels of every pane, summed over the last frame
    // of each block.
    accuracyFigures accuracy;
    // With --accuracy, in a shadow-map pane: the texel-to-pixel ratio of the
    // first such pane in the same frames; no pixels elsewhere.
    texelRatio texels;
    // With --stability: every pane's flicker over the move's frame pairs.
    flickerCounts flicker;
    // In a sweep: no other row beats it in both cost and accuracy (markUnbeaten).
    bool unbeaten = false;
};

// The name of the rows of "Shadow Volumes" from the model's own edges.
constexpr const char* kOwnEdgesRowName = "Volumes (own edges)";
// The row's name in tables: its technique's, or its compare mode's.
const char* rowName(const benchRow& row);

// Every technique with spheres, then "Side by side" (the start-up pair) and
// "All six" with spheres, then the other model kinds under "None", "Shadow
// Volumes" and "Shadow Maps"; the program's twenty bodies in the given
// window; "None" comes first in each group, and "Shadow Volumes" from the
// model's own edges ends each.
std::vector<benchRow> standardRows(windowSize window);

// Appends the shadow lab's rows: "None" with spheres, then "Shadow Maps" with
// spheres for each filter at the start resolution and for each other map
// size (the strip's two smaller ones, the lab's two larger ones) with the
// start filter; the program's twenty bodies in the given window.
void appendMapLabRows(std::vector<benchRow>* rows, windowSize window);
// The quality-against-cost sweep: "None" and the other techniques but
// "Shadow Maps" with spheres, then "Shadow Maps" for every bias of
// kSweepBiases, every filter and every map size (the strip's three, then the
// lab's two); the program's twenty bodies in the given window.
std::vector<benchRow> sweepRows(windowSize window);
// The sweep's constant biases: none, the start and the largest.
constexpr float kSweepBiases[] = {0.0f, kStartDepthBias, kMaxDepthBias};

// Marks each row that no other timed row beats: none is at most as dear (ms
// per frame) and at most as wrong (against the exact shadow: its wrong %, or
// against a soft reference its mean visibility error), and better in one of
// them.
void markUnbeaten(std::vector<benchRow>* rows);
// A row's name in a sweep's plot: its technique's, and for "Shadow Maps" its
// map size, filter and bias ("Shadow Maps 512 / PCF 3 x 3 / bias 0.002"), with
// no comma, so that its CSV cell needs no quotes.
std::string sweepLabel(const benchRow& row);

// The side of the map a row renders, in texels.
int mapSizeOf(const benchRow& row);

// Every technique with spheres for every body count in every window, the
// windows outermost (each is laid out once); "None" first in each group.
std::vector<benchRow> scalingRows(const std::vector<int>& bodies,
                                  const std::vector<windowSize>& sizes);

// A row's figures. A cut-off row has none but cutOffMs; a row whose "None"
// was cut off has no ratio.
struct rowFigures {
    bool cutOff = false;
    double ms = 0;  // median block
    double fps = 0; // 1000 / ms
    bool hasRatio = false;
    double ratio = 0;  // ms over its "None" row's ms: a ratio of the two medians
    double spread = 0; // fastest to slowest block, as a fraction of ms
    // With the figures off (blockOffMs): the median block, and ms over it.
    bool hasOff = false;
    double offMs = 0, onOverOff = 0;
    // The median over the rounds of each pass's share of the frame, of the
    // frame's time outside the passes, of a flush's cost and of the whole
    // frame's GL time; only with hasPasses.
    bool hasPasses = false;
    std::vector<double> passMs;  // by framePass
    std::vector<bool> passDrawn; // by framePass, as the row's
    // The swap and the program's own work: ms less every pass, so that the
    // parts add up to ms; never below 0. Where the passes add up to more than
    // ms (the flush estimate, taken off each pass, was too small), it is 0
    // and overshootMs says by how much they do.
    double outsideMs = 0;
    double overshootMs = 0;
    double flushMs = 0; // one flush of the driver's batch
    double glMs = 0;
    // The median over the rounds of each technique's pane, by technique;
    // only with hasPanes ("All six", its passes timed).
    bool hasPanes = false;
    std::vector<double> paneMs;
};
rowFigures figuresOf(const std::vector<benchRow>& rows, const benchRow& row);
