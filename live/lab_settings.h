// The shadow lab's settings with their start values: the shadow map's bias,
// filter, size, light size and views, and the volumes' views. Part of the live settings
// (settings.h), each described once in the lab's table of parameters
// (lab_parameters.h); every start value draws the techniques exactly as they
// draw without the lab.
#pragma once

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
    kFilterPcfDisc, // "PCF disc": the mean of a turned disc of taps, as wide as PCF 5 x 5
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

// The disc filters' taps: "PCF disc" takes the lab's count, PCSS a fixed
// one (soft_filters.h). Below 8 taps the disc's noise is coarser than PCF 3
// x 3's steps; past 32 the noise hardly gets finer while the lit pass grows
// with every tap (each costs about what two of PCF 5 x 5's hardware
// comparisons do: the tap is turned, snapped to its texel and compared
// with the receiver's plane there). 16 is as smooth as PCF 5 x 5's 25.
constexpr int kMinDiscTaps = 8;
constexpr int kStartDiscTaps = 16;
constexpr int kMaxDiscTaps = 32;
// The counts the lab offers, from the fewest to the most.
constexpr int kLabDiscTaps[] = {kMinDiscTaps, 12, kStartDiscTaps, 24, kMaxDiscTaps};

// The normal offset: the point looked up in the map moved this many of the
// map's texels along its surface normal before the comparison. Acne comes
// from a surface compared against its own depth rounded to a texel; moved
// off the surface by about a texel the point clears it, while its shadow's
// contact stays where it was (the point moves, not the map). 0 at start:
// nothing moves. Beyond 4 texels a Low map's point leaves thin bodies.
constexpr float kStartNormalOffset = 0;
constexpr float kMaxNormalOffset = 4.0f;
// The cure the lab advises first (its tooltip, the help, the acne scenario):
// with a slope bias of 1, an offset of 1.5 texels leaves no acne on the
// start bodies' lit sides at "High" or "Low", hanging, fallen or under a
// light 45 degrees from overhead, and moves the missed shadow by under a
// point from bias 0's (0.95 at "Low" under the tilted light, 0.51 or less
// elsewhere: the facets past each body's terminator that it lights).
constexpr float kAdvisedNormalOffset = 1.5f;
constexpr float kAdvisedSlopeBias = 1.0f;

// Map sizes the lab offers beyond the strip's "Resolution:"; 0 keeps the strip's.
constexpr int kMapSizeFromStrip = 0;
constexpr int kLabMapSizes[] = {1024, 2048};

// What the shadow map's light box covers.
enum mapCovers : int {
    kCoversMiddle,   // "The middle of the ground": the fixed box over the fall area (start)
    kCoversView,     // "What the camera sees": one box fitted each frame to the view's receivers
    kCoversCascades, // "Cascades": the view's depth split into slices, a fitted map for each
};

// The cascades the lab offers. Two already give the near ground its own
// map; past four each further slice costs a depth pass for ground that
// three or four slices cover at about a texel a pixel in this scene. Three
// at start: the ground under the camera, the middle distance and the far
// ground, each its own.
constexpr int kMinCascades = 2;
constexpr int kStartCascades = 3;
constexpr int kMaxCascades = 4;
constexpr int kLabCascades[] = {kMinCascades, 3, kMaxCascades};

// The split blend: where the splits between cascades fall, from 0, even
// steps of depth, to 1, each slice the same number of times deeper than the
// last. Even steps spend most texels far away, where a pixel covers much
// ground; the logarithmic steps match a texel to a pixel at every depth but
// leave the first slice a sliver in front of the eye. Three quarters of the
// way to logarithmic: measured in the start view with the bodies down (the
// light 30 degrees off overhead), four stable cascades shadow 1.5 % of the
// pixels wrongly at 0.75, against 2.4 % halfway (the practical split
// scheme's usual choice), 1.6 % at 0.9 and at 1.
constexpr float kStartSplitBlend = 0.75f;
constexpr float kMaxSplitBlend = 1.0f;

// Whether a fitted box keeps its size as the view turns and moves in whole
// texels (on at start; it only counts once the box is fitted).
enum mapStable : int { kStableOff, kStableOn };

struct shadowMapLab {
    float bias = kStartDepthBias; // constant bias, in the map's depth (0 to 1 over the box)
    float slopeBias = 0;          // polygon-offset factor of the depth pass; 0: none
    int outside = kOutsideEdgeTexels;
    int filter = kFilterLinear;
    int mapSize = kMapSizeFromStrip;
    float lightSize = 0; // the light's angular diameter, degrees; 0: a point-like light
    float bleedingReduction = kStartBleedingReduction; // VSM only
    int discTaps = kStartDiscTaps;                     // "PCF disc" only
    float normalOffset = kStartNormalOffset;           // texels of the map; every filter
    bool showBox = false;                              // the light's box as a wireframe
    bool showDepth = false; // false colour of the depth comparison instead of the lit pass
    int covers = kCoversMiddle;
    int cascades = kStartCascades;       // slices of the view's depth, with kCoversCascades
    float splitBlend = kStartSplitBlend; // with kCoversCascades
    int stable = kStableOn;              // with a fitted box
    bool showCascades = false;           // each pixel tinted by the cascade it reads

    // Every setting above, as the lab's table of parameters
    // (lab_parameters.h) lists them.
    bool operator==(const shadowMapLab& other) const;
    bool operator!=(const shadowMapLab& other) const { return !(*this == other); }
    // True when every setting is at its start value.
    bool isDefault() const { return *this == shadowMapLab(); }
};

// What the shadow volumes are swept from.
enum volumeSource : int {
    kVolumesFromSphere, // "Bounding sphere": every body's sphere's 16-sided loop (start)
    kVolumesFromMesh,   // "The model's own edges": the silhouette of the triangles drawn
};

// How the volumes count in the stencil. At start the strip's "Use Carmack
// depth-flip" box decides between the first two, off and on.
enum stencilPasses : int {
    kPassesDepthPass,  // "Depth-pass"
    kPassesDepthFail,  // "Depth-fail"
    kPassesPerBody,    // "Per body": depth-fail only where a volume may reach the near plane
    kPassesFromTheBox, // the start: depth-pass or depth-fail as the box says
};

struct shadowVolumeLab {
    bool showLoops = false;    // the silhouette loops as lines on the bodies
    bool showPrisms = false;   // the prisms' edges as lines
    bool showOverdraw = false; // per pixel the prism faces (or planar layers) rasterised
    int source = kVolumesFromSphere;
    int passes = kPassesFromTheBox;

    bool operator==(const shadowVolumeLab& other) const; // by the table, as above
    bool operator!=(const shadowVolumeLab& other) const { return !(*this == other); }
    bool isDefault() const { return *this == shadowVolumeLab(); }
};
