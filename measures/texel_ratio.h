// The texel-to-pixel ratio of a shadow-map pane: how many of the screen's
// pixels one texel of its map spans, along the texel's longest side on the
// screen, at most (but for a few stray pixels) and at the 95th percentile
// over the pane's pixels that face the light well (a light that grazes a
// surface stretches its texels without end), a pixel outside the map counting
// as the largest. 1 is a texel a pixel, no visible aliasing; 10 blocky steps
// ten pixels wide. Found from the screen derivatives of each pixel's texel
// coordinates in the map it reads (its cascade's, with cascades).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class drawWorld;
struct drawnSlice;

struct texelRatio {
    double largest = 0;    // at most
    double percentile = 0; // at the 95th percentile
    long pixels = 0;       // the pixels it is taken over; 0: not measured
};

// The largest ratio a pixel records; a texel spread wider than this (a face
// that the light grazes) counts as this wide.
constexpr double kLargestTexelRatio = 255;

// The ratio of the pane just drawn in the current viewport, with its
// projection still current, from the light views it drew: drawn again off
// screen and read back. Puts the frame buffer bindings, viewport, scissor and
// program back as it found them.
texelRatio measureTexelRatio(const drawWorld& world, const std::vector<drawnSlice>& slices);

// The figures of a read-back picture of the ratio pass, three bytes a pixel:
// red the whole texels, green the fraction in 255ths, blue 255 where the pixel
// faces the light. No GL.
texelRatio texelRatioOf(const std::vector<std::uint8_t>& rgb);

// The ratio as one line for the pane: "Shadow Maps: a texel spans at most
// 3.2 pixels, 1.4 at the 95th percentile".
std::string texelRatioLine(const std::string& pane, const texelRatio& ratio);
