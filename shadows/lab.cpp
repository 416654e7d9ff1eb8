// The shadow lab's live settings and name tables (lab.h).
#include "shadows/lab.h"

#include <cstdio>

shadowVolumeCounts volume_counts;

const char* map_outside_names[] = {"Edge texels", "Lit", nullptr};
const char* map_outside_keys[] = {"edge", "lit", nullptr};
const char* map_filter_names[] = {"Hardware linear", "Nearest", "PCF 3 x 3", "PCF 5 x 5", "PCSS",
                                  "VSM", "ESM", "Moment (4)", nullptr};
const char* map_filter_keys[] = {"linear", "nearest", "pcf3", "pcf5", "pcss",
                                 "vsm",    "esm",     "msm",  nullptr};

const char* volume_source_names[] = {"Bounding sphere", "The model's own edges", nullptr};
const char* volume_source_keys[] = {"sphere", "mesh", nullptr};
const char* stencil_pass_names[] = {"Depth-pass", "Depth-fail", "Per body", nullptr};
const char* stencil_pass_keys[] = {"pass", "fail", "per-body", nullptr};

int stencilPassesShown(const shadowVolumeLab& lab, int depthFlip) {
    return lab.perBody ? kPassesPerBody : depthFlip ? kPassesDepthFail : kPassesDepthPass;
}

void chooseStencilPasses(int passes, shadowVolumeLab& lab, int& depthFlip) {
    lab.perBody = passes == kPassesPerBody;
    if (!lab.perBody)
        depthFlip = passes == kPassesDepthFail;
}

std::string labSummary(const shadowMapLab& map, const shadowVolumeLab& volumes) {
    const shadowMapLab start;
    std::string out;
    auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
    char text[48];
    if (map.bias != start.bias) {
        std::snprintf(text, sizeof text, "bias %.4f", map.bias);
        add(text);
    }
    if (map.slopeBias != start.slopeBias) {
        std::snprintf(text, sizeof text, "slope bias %.2f", map.slopeBias);
        add(text);
    }
    if (map.outside != start.outside)
        add(std::string(map_outside_names[map.outside]) + " outside");
    if (map.filter != start.filter)
        add(map_filter_names[map.filter]);
    if (map.mapSize != start.mapSize)
        add(std::to_string(map.mapSize) + " texels");
    if (map.lightSize != start.lightSize) {
        std::snprintf(text, sizeof text, "light %.1f degrees", double(map.lightSize));
        add(text);
    }
    if (map.bleedingReduction != start.bleedingReduction) {
        std::snprintf(text, sizeof text, "bleeding reduction %.2f", double(map.bleedingReduction));
        add(text);
    }
    if (map.showBox)
        add("light's box");
    if (map.showDepth)
        add("depth comparison");
    if (volumes.showLoops)
        add("loops");
    if (volumes.showPrisms)
        add("prism edges");
    if (volumes.showOverdraw)
        add("overdraw");
    if (volumes.source != kVolumesFromSphere)
        add("own edges");
    if (volumes.perBody)
        add("passes per body");
    return out;
}
