// How much a pane's shadows flicker while the view moves ("flicker %" in
// the Explore window's "Accuracy" section and the benchmark's stability
// rows): of the pixels facing the light, the share whose shadowed reading
// (the accuracy measure's class of the pixel) changed from the frame before
// while the exact shadow's reading at that pixel did not. A screen pixel is
// compared with itself: while the camera moves it sees another point of the
// scene, and a change the truth also makes there is the scene's, not the
// technique's. Measured only between two frames measured one after the
// other with the camera or the light moved between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class drawWorld;

// The counts between two frames' classes of one pane.
struct flickerCounts {
    long facing = 0;     // pixels facing the light in the later frame
    long flickering = 0; // read both times, truth unchanged, reading changed

    // Adds another frame pair's counts, as of one pair.
    void add(const flickerCounts& o) {
        facing += o.facing;
        flickering += o.flickering;
    }
    double percent() const { return facing > 0 ? 100.0 * double(flickering) / double(facing) : 0; }
};

// Counts, with no GL, two frames' pixel classes (pixelClass of
// reference/accuracy.h, one a pixel, the same view size): a pixel flickers
// where both frames read it (lit or shadowed, shown and truly), the truth
// reads the same in both and the shown reading does not. Pictures of
// different sizes count nothing.
flickerCounts countFlicker(const std::vector<std::uint8_t>& before,
                           const std::vector<std::uint8_t>& after);

// One pane's flicker in the frame last drawn.
struct paneFlicker {
    // The camera or the light moved since the frame before, both measured:
    // counts holds the pair's figures. Else there is no figure.
    bool moving = false;
    flickerCounts counts;
};
// Per pane of frame_panes (compare.h), filled as the accuracy measure
// classes each pane.
extern std::vector<paneFlicker> pane_flicker;

// The classes last handed over for pane index (empty before the first), the
// later of the pair its figure was counted from: a check of the figure
// counts from them.
const std::vector<std::uint8_t>& flicker_classes(int index);

// At a measured frame's start, for that many panes.
void begin_flicker_frame(std::size_t panes);
// The accuracy measure's classes of pane index just drawn, in the current
// viewport under the world's view (its projection matrix current) and light.
// Reads the GL's projection matrix and viewport, changes no GL state.
void flicker_pane(const drawWorld& world, int index, const std::vector<std::uint8_t>& classes);
