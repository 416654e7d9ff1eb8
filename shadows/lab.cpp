// The shadow lab's live settings and name tables (lab.h).
#include "shadows/lab.h"

shadowMapLab map_lab;
shadowVolumeLab volume_lab;
shadowVolumeCounts volume_counts;

const char* map_outside_names[] = {"Edge texels", "Lit", nullptr};
const char* map_outside_keys[] = {"edge", "lit", nullptr};
const char* map_filter_names[] = {"Hardware linear", "Nearest", "PCF 3 x 3", "PCF 5 x 5", nullptr};
const char* map_filter_keys[] = {"linear", "nearest", "pcf3", "pcf5", nullptr};

bool shadowMapLab::isDefault() const {
    const shadowMapLab start;
    return bias == start.bias && slopeBias == start.slopeBias && outside == start.outside &&
           filter == start.filter && mapSize == start.mapSize && showBox == start.showBox &&
           showDepth == start.showDepth;
}
