// How much a pane's shadows flicker while the view moves ("flicker %" in
// the Explore window's "Accuracy" section and the benchmark's stability
// rows): of the pixels facing the light, the share whose shadowed reading
// (the accuracy measure's class of the pixel) changed on the surface from
// the frame before while the exact shadow's reading there did not. The same
// surface point is compared, not the same screen pixel: while the camera
// moves a screen pixel sees another point each frame, and a shadow that
// stays still on the surface is no flicker however its edges sweep across
// the screen. Measured only between two frames measured one after the other
// with the camera or the light moved between them.
#pragma once

#include "qel/vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class drawWorld;
struct viewTrace;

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

// One frame of a pane as the count compares it, with no GL: its classes
// (pixelClass of reference/accuracy.h, one a pixel, bottom row first), each
// pixel's surface point in the world (only read where its class is read:
// lit, shadowed, false shadow or missed) and the camera it was seen with
// (clip = (world point, 1) * clipFromWorld, as traceView holds it).
struct flickerFrame {
    std::vector<std::uint8_t> classes;
    std::vector<qel::Vector3dT<float>> points;
    qel::mat4 clipFromWorld;
    int width = 0, height = 0;
};

// An earlier pixel sees the same point as a later one when its surface point
// lies within this share of the later point's depth in the earlier camera.
// A pixel's footprint at the camera's 70 degree field of view is about 1.4
// divided by the rows of the view times that depth (0.3 % over 480 rows),
// and an earlier pixel around the projected point lies within 1.5 pixels of
// it: 3 % holds them on any surface up to about 8 degrees from grazing
// (beyond that the far ground's pixels are skipped, never counted). A
// disoccluded pixel's earlier point is on the body that hid it, which lies
// in front by more than that but where it touches the ground; a neighbour
// taken there can only hold a pixel back from counting, never make it count.
constexpr float kSamePointShare = 0.03f;

// Counts a later frame against an earlier one of the same view size
// (frames of different sizes count nothing). Facing: every pixel of the
// later frame not left out. Flickering: a later pixel read (lit or
// shadowed, shown and truly) whose surface point, projected with the
// earlier camera, has earlier readings around it, and differs from all of
// them in its shown reading while its truth agrees with all of them. The
// earlier readings around the point are those of the (up to four) earlier
// pixels whose centres surround the projected point, each on screen, read
// and seeing the same point (kSamePointShare); a pixel without any is
// skipped (off screen earlier, or disoccluded). With the same camera in
// both frames the projection is the identity and a pixel is compared with
// itself alone. Asking for a change from every earlier reading around the
// point keeps a still edge resampled at a sub-pixel offset from counting
// (one of the readings around the point is on its own side), and counts a
// change to shadow and a change to light alike.
flickerCounts countFlicker(const flickerFrame& before, const flickerFrame& after);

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

// The frame last handed over for pane index (empty before the first), the
// later of the pair its figure was counted from: a check of the figure
// counts from it.
const flickerFrame& flicker_frame(int index);

// At a measured frame's start, for that many panes.
void begin_flicker_frame(std::size_t panes);
// The accuracy measure's classes of pane index just drawn, in the current
// viewport under the world's view (its projection matrix current) and
// light, with the view's trace (its origins, the surface points lifted by a
// ray's start off them, for every read pixel). Reads the GL's projection
// matrix and viewport, changes no GL state.
void flicker_pane(const drawWorld& world, int index, const std::vector<std::uint8_t>& classes,
                  const viewTrace& trace);
