// The shadow lab's live settings: what the Explore window's "Shadow map" and
// "Shadow volumes" sections tune and show, read by the techniques every frame
// like the strip's own settings. Every start value reproduces the techniques
// exactly as they draw without the lab; the name tables serve the sections
// and the snapshot tool alike. Also the counts the volumes leave per frame.
#pragma once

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

// Depth subtracted from every point before the shadow-map comparison at
// start: keeps lit surfaces from shadowing themselves.
constexpr float kStartDepthBias = 0.002f;

// The largest constant bias the lab offers, in the map's depth: 0.3 scene
// units of height. The map holds a body's side turned to the light, so at the
// contact of a resting body the bias must pass the body's thickness along the
// light (about its radius, at most 0.2, under a light 45 degrees off the
// vertical) before the shadow there lifts off.
constexpr float kMaxDepthBias = 0.1f;
// The largest slope bias the lab offers, in polygon-offset factors.
constexpr float kMaxSlopeBias = 8.0f;

// Where a point outside the map's square finds its depth.
enum mapOutside : int {
    kOutsideEdgeTexels, // "Edge texels": the edge texels stretch (start)
    kOutsideLit,        // "Lit": the map ends in a lit border
};

// How the lit pass reads the map.
enum mapFilter : int {
    kFilterLinear,  // "Hardware linear": the GL blends four comparisons (start)
    kFilterNearest, // "Nearest": one comparison, hard texel steps
    kFilterPcf3,    // "PCF 3 x 3": the mean of 3 x 3 comparisons one texel apart
    kFilterPcf5,    // "PCF 5 x 5": the mean of 5 x 5
    kFilterPcss,    // "PCSS": blocker search, penumbra from the blockers' depth, PCF that wide
    kFilterVsm,     // "VSM": depth and depth squared blurred, Chebyshev's bound
    kFilterEsm,     // "ESM": exp(c depth) blurred, an exponential falloff
    kFilterMsm,     // "Moment (4)": four moments blurred, Hamburger's bound
};

// The light's largest angular diameter in the lab, in degrees. The sun is
// about half a degree across, a lamp a metre off a body a few; at 10 a body
// hanging 2 units up casts a penumbra 0.35 units wide, the size of the
// largest bodies, past which every shadow on the ground washes out.
constexpr float kMaxLightSize = 10.0f;

// VSM's "Light-bleeding reduction": the share of Chebyshev's upper bound cut
// off and the rest stretched over 0..1. Where two casters overlap, the
// bound lights the lower one's shadow in a halo; the start 0.2 removes the
// faint halos and hardly darkens the penumbrae; 0.9 removes nearly every
// halo and leaves the penumbrae almost hard.
constexpr float kStartBleedingReduction = 0.2f;
constexpr float kMaxBleedingReduction = 0.9f;

// Map sizes the lab offers beyond the strip's "Resolution:"; 0 keeps the strip's.
constexpr int kMapSizeFromStrip = 0;
constexpr int kLabMapSizes[] = {1024, 2048};

struct shadowMapLab {
    float bias = kStartDepthBias; // constant bias, in the map's depth (0 to 1 over the box)
    float slopeBias = 0;          // polygon-offset factor of the depth pass; 0: none
    int outside = kOutsideEdgeTexels;
    int filter = kFilterLinear;
    int mapSize = kMapSizeFromStrip;
    float lightSize = 0; // the light's angular diameter, degrees; 0: a point-like light
    float bleedingReduction = kStartBleedingReduction; // VSM only
    bool showBox = false;   // the light's box as a wireframe
    bool showDepth = false; // false colour of the depth comparison instead of the lit pass

    // True when every setting is at its start value.
    bool isDefault() const;
};

struct shadowVolumeLab {
    bool showLoops = false;    // the silhouette loops as lines on the bodies
    bool showPrisms = false;   // the prisms' edges as lines
    bool showOverdraw = false; // per pixel the prism faces (or planar layers) rasterised

    bool isDefault() const { return !showLoops && !showPrisms && !showOverdraw; }
};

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

extern shadowMapLab map_lab;
extern shadowVolumeLab volume_lab;
extern shadowVolumeCounts volume_counts;

// Null-terminated, in the order of the enumerations above: the labels, and
// the short keys of the snapshot tool's options.
extern const char* map_outside_names[];
extern const char* map_outside_keys[];
extern const char* map_filter_names[];
extern const char* map_filter_keys[];
