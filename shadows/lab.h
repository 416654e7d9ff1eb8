// The shadow lab: what the Explore window's "Shadow map" and "Shadow volumes"
// sections tune and show (the settings themselves are live ones,
// live/lab_settings.h, read by the techniques every frame like the strip's,
// and described in live/lab_parameters.h with their name tables). Every start
// value reproduces the techniques exactly as they draw without the lab. Here:
// the lab's colours and the counts the volumes leave per frame.
#pragma once

#include "live/lab_parameters.h"
#include "live/settings.h"
#include "qel/vector.h"

// The lab's overlay colours (red, green, blue, alpha), named once for the
// drawing, the legends and the tests: the silhouette loops, the prisms'
// edges, the light's box, and the depth view's two hues, a surface that
// shadows itself and a point lit only by the bias.
constexpr qel::Vector4dT<float> kLoopColour{1, 0.2f, 0.2f, 1};
constexpr qel::Vector4dT<float> kPrismEdgeColour{1, 0.6f, 0, 1};
constexpr qel::Vector4dT<float> kLightBoxColour{0, 1, 1, 1};
constexpr qel::Vector4dT<float> kSelfShadowHue{1, 0.2f, 0.1f, 1};
constexpr qel::Vector4dT<float> kBiasLitHue{0.1f, 0.5f, 1, 1};
// "Show cascades": what each slice's pixels are multiplied by, nearest first;
// pale enough that the shadows still show through.
constexpr qel::Vector4dT<float> kCascadeTints[kMaxCascades] = {
    {1, 0.55f, 0.55f, 1}, {0.55f, 1, 0.55f, 1}, {0.55f, 0.65f, 1, 1}, {1, 1, 0.45f, 1}};

// What the volumes drew in their last frame. Every counting pass draws the
// same prisms, so each prism, its triangles and its loop's points count once;
// the triangles sent are triangles times passes.
struct shadowVolumeCounts {
    int prisms = 0;           // one per body
    int triangles = 0;        // triangles of those prisms (side strip and both caps)
    int silhouettePoints = 0; // points of their silhouette loops
    int passes = 0;           // counting passes that drew them: 2, or 1 with back faces skipped
};

extern shadowVolumeCounts volume_counts;

// Which normal offsets to try first, for the section's tooltip and the help.
extern const char* const kNormalOffsetAdvice;
// The "Stencil passes:" entry in force: the lab's, or at its start the
// strip's depth-flip box (off: "Depth-pass", on: "Depth-fail").
int stencilPassesShown(const shadowVolumeLab& lab, int depthFlip);
// Chooses an entry as the section does: "Per body" in the lab, the other two
// in the box, which the lab then leaves to decide.
void chooseStencilPasses(int passes, shadowVolumeLab& lab, int& depthFlip);
