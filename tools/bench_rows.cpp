// The benchmark's rows and their figures (bench_rows.h).
#include "tools/bench_rows.h"

#include "frame/techniques.h"
#include "live/settings.h"
#include "scene/world.h"
#include "shadows/map_params.h"

#include <algorithm>
#include <cstdio>

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of each column over the rounds' lists of figures, all as long.
std::vector<double> columnMedians(const std::vector<std::vector<double>>& blocks) {
    std::vector<double> medians;
    for (size_t column = 0; column < blocks.front().size(); column++) {
        std::vector<double> ms;
        for (const std::vector<double>& block : blocks)
            ms.push_back(block[column]);
        medians.push_back(median(ms));
    }
    return medians;
}

// A row with the start settings of everything the arguments do not name.
benchRow rowOf(int technique, int model, int bodies, windowSize window, int none) {
    benchRow r{};
    r.live.shadow_mode = technique;
    r.live.model_mode = model;
    r.bodies = bodies;
    r.window = window;
    r.none = none;
    return r;
}

// Appends a group: "None" first, then the other techniques, compared with it.
void addGroup(std::vector<benchRow>* rows, const std::vector<int>& techniques, int model,
              int bodies, windowSize window) {
    const int none = int(rows->size());
    for (int t : techniques)
        rows->push_back(rowOf(t, model, bodies, window, none));
}

// The rows of every model kind but the spheres: "None", the base, and one
// technique of each kind of buffer whose cost grows with the model's
// triangles in its own passes: the volumes' silhouettes and prisms, the
// map's depth pass. The others add at most one more drawing of the bodies
// (the squashed layers) or none (the blobs), in step with the lit scene.
const std::vector<int> kPerModelTechniques = {kTechniqueNone, kTechniqueVolumes, kTechniqueMaps};

std::vector<int> allTechniques() {
    std::vector<int> t;
    for (int i = 0; i < name_count(shadow_mode_names); i++)
        t.push_back(i);
    return t;
}

} // namespace

const char* rowName(const benchRow& row) {
    if (row.live.compare_mode == compare_off && row.live.shadow_mode == kTechniqueVolumes &&
        row.live.volume_lab.source == kVolumesFromMesh)
        return kOwnEdgesRowName;
    return row.live.compare_mode == compare_off ? shadow_mode_names[row.live.shadow_mode]
                                                : compare_mode_names[row.live.compare_mode];
}

// Ends the group that starts at none with "Shadow Volumes" from the own edges.
static void addOwnEdgesRow(std::vector<benchRow>* rows, size_t none) {
    benchRow r = (*rows)[none];
    r.live.shadow_mode = kTechniqueVolumes;
    r.none = int(none);
    r.live.volume_lab.source = kVolumesFromMesh;
    rows->push_back(r);
}

std::vector<benchRow> standardRows(windowSize window) {
    std::vector<benchRow> rows;
    addGroup(&rows, allTechniques(), kModelSphere, drawWorld::kBodyCount, window);
    addOwnEdgesRow(&rows, 0);
    for (int mode : {compare_side_by_side, compare_all_six}) {
        rows.push_back(rows.front());
        rows.back().live.shadow_mode = kStartShadowMode;
        rows.back().live.compare_mode = mode;
    }
    for (int m = 0; m < name_count(model_mode_names); m++)
        if (m != kModelSphere) {
            const size_t none = rows.size();
            addGroup(&rows, kPerModelTechniques, m, drawWorld::kBodyCount, window);
            addOwnEdgesRow(&rows, none);
        }
    return rows;
}

// A "Shadow Maps" row with spheres at a resolution and lab settings.
void addMapRow(std::vector<benchRow>* rows, windowSize window, int none, int resolution,
               const shadowMapLab& lab) {
    benchRow r = rowOf(kTechniqueMaps, kModelSphere, drawWorld::kBodyCount, window, none);
    r.live.shadowmap_res = resolution;
    r.live.map_lab = lab;
    rows->push_back(r);
}

void appendMapLabRows(std::vector<benchRow>* rows, windowSize window) {
    addGroup(rows, {kTechniqueNone}, kModelSphere, drawWorld::kBodyCount, window);
    const int none = int(rows->size()) - 1;
    auto add = [&](int resolution, const shadowMapLab& lab) {
        addMapRow(rows, window, none, resolution, lab);
    };
    for (int f = 0; f < name_count(map_filter_names); f++) {
        shadowMapLab lab;
        lab.filter = f;
        add(kResolutionHigh, lab);
    }
    for (int res : {kResolutionMed, kResolutionLow})
        add(res, shadowMapLab());
    for (int size : kLabMapSizes) {
        shadowMapLab lab;
        lab.mapSize = size;
        add(kResolutionHigh, lab);
    }
}

std::vector<benchRow> sweepRows(windowSize window) {
    std::vector<benchRow> rows;
    std::vector<int> others;
    for (int t : allTechniques())
        if (t != kTechniqueMaps)
            others.push_back(t);
    addGroup(&rows, others, kModelSphere, drawWorld::kBodyCount, window);
    for (float bias : kSweepBiases)
        for (int f = 0; f < name_count(map_filter_names); f++) {
            shadowMapLab lab;
            lab.bias = bias;
            lab.filter = f;
            for (int res : {kResolutionLow, kResolutionMed, kResolutionHigh})
                addMapRow(&rows, window, 0, res, lab);
            for (int size : kLabMapSizes) {
                lab.mapSize = size;
                addMapRow(&rows, window, 0, kResolutionHigh, lab);
            }
        }
    return rows;
}

// How wrong a row is: its mean visibility error against a soft reference,
// else its wrong %.
static double wrongness(const benchRow& row) {
    return row.accuracy.soft ? row.accuracy.meanError() : row.accuracy.wrongPercent();
}

void markUnbeaten(std::vector<benchRow>* rows) {
    for (benchRow& a : *rows) {
        const rowFigures fa = figuresOf(*rows, a);
        const double wrongA = wrongness(a);
        bool beaten = fa.cutOff;
        for (const benchRow& b : *rows) {
            const rowFigures fb = figuresOf(*rows, b);
            const double wrongB = wrongness(b);
            beaten = beaten || (&b != &a && !fb.cutOff && fb.ms <= fa.ms && wrongB <= wrongA &&
                                (fb.ms < fa.ms || wrongB < wrongA));
        }
        a.unbeaten = !beaten;
    }
}

std::string sweepLabel(const benchRow& row) {
    if (row.live.shadow_mode != kTechniqueMaps)
        return rowName(row);
    char text[96];
    std::snprintf(text, sizeof text, "%s %d / %s / bias %g", rowName(row), mapSizeOf(row),
                  map_filter_names[row.live.map_lab.filter], double(row.live.map_lab.bias));
    return text;
}

int mapSizeOf(const benchRow& row) {
    return row.live.map_lab.mapSize != kMapSizeFromStrip
               ? row.live.map_lab.mapSize
               : shadowMapResolution(row.live.shadowmap_res);
}

std::vector<benchRow> scalingRows(const std::vector<int>& bodies,
                                  const std::vector<windowSize>& sizes) {
    std::vector<benchRow> rows;
    for (const windowSize& w : sizes)
        for (int n : bodies)
            addGroup(&rows, allTechniques(), kModelSphere, n, w);
    return rows;
}

rowFigures figuresOf(const std::vector<benchRow>& rows, const benchRow& row) {
    rowFigures f;
    if (row.cutOffMs > 0 || row.blockMs.empty()) {
        f.cutOff = true;
        return f;
    }
    f.ms = median(row.blockMs);
    f.fps = 1000.0 / f.ms;
    const auto extremes = std::minmax_element(row.blockMs.begin(), row.blockMs.end());
    f.spread = (*extremes.second - *extremes.first) / f.ms;
    const benchRow& none = rows[size_t(row.none)];
    if (none.cutOffMs == 0 && !none.blockMs.empty()) {
        f.hasRatio = true;
        f.ratio = f.ms / median(none.blockMs);
    }
    if (!row.blockOffMs.empty()) {
        f.hasOff = true;
        f.offMs = median(row.blockOffMs);
        f.onOverOff = f.ms / f.offMs;
    }
    if (!row.blockPassMs.empty() && row.blockPassMs.size() == row.blockGlMs.size() &&
        row.blockFlushMs.size() == row.blockGlMs.size()) {
        f.hasPasses = true;
        f.passMs = columnMedians(row.blockPassMs);
        f.passDrawn = row.passDrawn;
        f.passDrawn.resize(f.passMs.size(), true);
        double parts = 0;
        for (double ms : f.passMs)
            parts += ms;
        f.outsideMs = std::max(0.0, f.ms - parts);
        f.overshootMs = std::max(0.0, parts - f.ms);
        f.flushMs = median(row.blockFlushMs);
        f.glMs = median(row.blockGlMs);
    }
    if (!row.blockPaneMs.empty()) {
        f.hasPanes = true;
        f.paneMs = columnMedians(row.blockPaneMs);
    }
    return f;
}
