// The shadow lab's live settings and name tables (lab.h).
#include "shadows/lab.h"

#include <cstdio>

shadowVolumeCounts volume_counts;

const char* map_outside_names[] = {"Edge texels", "Lit", nullptr};
const char* map_outside_keys[] = {"edge", "lit", nullptr};
const char* map_filter_names[] = {"Hardware linear", "Nearest", "PCF 3 x 3", "PCF 5 x 5",
                                  "PCF disc",        "PCSS",    "VSM",       "ESM",
                                  "Moment (4)",      nullptr};
const char* map_filter_keys[] = {"linear", "nearest", "pcf3", "pcf5", "pcfdisc",
                                 "pcss",   "vsm",     "esm",  "msm",  nullptr};

const char* const kNormalOffsetAdvice =
    "Moves each point looked up in the map along its normal, in texels of the map. Try 1.5 "
    "first, with a slope bias of 1: the acne on the lit bodies goes at every resolution, and "
    "the shadows keep their contact. Past 2 the shadows start to thin at \"Low\".";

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
    if (map.discTaps != start.discTaps)
        add(std::to_string(map.discTaps) + " disc taps");
    if (map.normalOffset != start.normalOffset) {
        std::snprintf(text, sizeof text, "normal offset %.2f texels", double(map.normalOffset));
        add(text);
    }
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
    return out;
}
