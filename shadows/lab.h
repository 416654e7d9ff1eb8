// The shadow lab: what the Explore window's "Shadow map" and "Shadow volumes"
// sections tune and show (the settings themselves are live ones,
// live/lab_settings.h, read by the techniques every frame like the strip's). Every start value reproduces the techniques
// exactly as they draw without the lab; the name tables serve the sections
// and the snapshot tool alike. Also the counts the volumes leave per frame.
#pragma once

#include "live/settings.h"
#include "qel/vector.h"

#include <string>

// The lab's overlay colours (red, green, blue, alpha), named once for the
// drawing, the legends and the tests: the silhouette loops, the prisms'
// edges, the light's box, and the depth view's two hues, a surface that
// shadows itself and a point lit only by the bias.
constexpr qel::Vector4dT<float> kLoopColour{1, 0.2f, 0.2f, 1};
constexpr qel::Vector4dT<float> kPrismEdgeColour{1, 0.6f, 0, 1};
constexpr qel::Vector4dT<float> kLightBoxColour{0, 1, 1, 1};
constexpr qel::Vector4dT<float> kSelfShadowHue{1, 0.2f, 0.1f, 1};
constexpr qel::Vector4dT<float> kBiasLitHue{0.1f, 0.5f, 1, 1};

// What the volumes drew in their last frame. Every counting pass draws the
// same prisms, so each prism, its triangles and its loop's points count once;
// the triangles sent are triangles times passes.
struct shadowVolumeCounts {
    int prisms = 0;           // one per body
    int triangles = 0;        // triangles of those prisms (side strip and both caps)
    int silhouettePoints = 0; // points of their silhouette loops
    int passes = 0;           // counting passes that drew them: 2, or 1 with back faces skipped
};

// The settings of map and volumes that differ from their start values, as
// one line for the Timings section ("PCF 5 x 5, 2048 texels, overdraw");
// empty while all are at their start values.
std::string labSummary(const shadowMapLab& map, const shadowVolumeLab& volumes);

extern shadowVolumeCounts volume_counts;

// Null-terminated, in the order of the enumerations above: the labels, and
// the short keys of the snapshot tool's options.
extern const char* map_outside_names[];
extern const char* map_outside_keys[];
extern const char* map_filter_names[];
extern const char* map_filter_keys[];
extern const char* volume_source_names[];
extern const char* volume_source_keys[];
extern const char* stencil_pass_names[];
extern const char* stencil_pass_keys[];

// The "Stencil passes:" entry in force: "Per body" when the lab says so,
// else the strip's depth-flip box (off: "Depth-pass", on: "Depth-fail").
int stencilPassesShown(const shadowVolumeLab& lab, int depthFlip);
// Chooses an entry: "Per body" in the lab, the other two in the box.
void chooseStencilPasses(int passes, shadowVolumeLab& lab, int& depthFlip);
