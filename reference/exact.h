// The GL side of the exact shadow: the scene's triangles as the program
// draws them (scene/capture.h: each model kind once, and the ground), the reference
// kept in step with the world's bodies, the truth of the current view traced
// from its own depth buffer, and "Exact (ray traced)": the lit scene darkened
// exactly where the rays are blocked, as the stencil techniques darken.
#pragma once

#include "qel/vector.h"
#include "reference/soft.h"
#include "reference/tracer.h"
#include "scene/capture.h"
#include "scene/world.h"
#include "shadows/method.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Why the ray tracer cannot be had here (Embree could not start), or "".
// The first call starts it.
const std::string& rayTracerUnavailable();
// Why the exact shadow and the accuracy figures cannot be had here, or ""
// (a clause that follows "No figures: " or an item's name):
// the ray tracer's reason, or the driver's lacking glWindowPos (OpenGL 1.4),
// which puts the traced pictures in place.
const std::string& exactUnavailable();

// The one reference of the run, made at first use and kept to the end; only
// where rayTracerUnavailable is "".
exactScene& exact_scene();
// Brings the reference in step with the world: the current model kind's
// mesh (captured the first time that kind is asked for) and the ground,
// and one instance per body at its placement.
void syncExactScene(const drawWorld& world);

// What a view's depth, its truth and "None"'s picture of it depend on: the
// camera (the current projection matrix), the current viewport's size, the
// light's direction, the model kind, the ground's square and every body's
// placement and colour.
std::vector<float> sceneViewKey(const drawWorld& world);

// A view's truth (pixelTruth per pixel, bottom row first) and, when asked
// for, where each pixel's rays toward the light start (exactScene::trace).
struct viewTrace {
    std::vector<float> key; // sceneViewKey of the view
    std::vector<std::uint8_t> truth;
    std::vector<qel::Vector3dT<float>> origins;
    bool hasOrigins = false;
};

// How many views' traces are kept: a frame's panes (six at most) and the
// "None" views measured beside them share them, and a still frame's every
// view then finds its own.
constexpr std::size_t kKeptTraces = 8;

// The kept trace of a view of that key (with its origins when asked for),
// or null; the exact scene is brought in step with the world meanwhile.
const viewTrace* keptTrace(const drawWorld& world, const std::vector<float>& key, bool withOrigins);
// The truth of the current viewport: kept from an earlier trace of a view of
// the same key, else traced from its depth, read from the current read
// buffer, and the camera in the current projection matrix (the modelview at
// the identity), and kept in place of the trace used longest ago. Valid up
// to the next call.
// With facing (a byte a pixel, as traceView's), the pixels that face the
// light are those it marks; every caller of one view passes the same.
const viewTrace& traceCurrentView(const drawWorld& world, bool withOrigins,
                                  const std::vector<std::uint8_t>* facing = nullptr);

// Which pixels of the current viewport face the light by the normal the
// lighting shades them with (a byte a pixel, bottom row first, 1 facing):
// the scene drawn once more over the viewport's picture, whose depth it must
// already hold, with that test for its colour, and read back from the current
// read buffer. Leaves the viewport's colour as that test's picture and its
// depth as it was; the bound program and the GL state are put back. Called
// while a view is drawn (its camera in the projection matrix).
void facingPixels(const drawWorld& world, std::vector<std::uint8_t>* facing);

// "Exact (ray traced)": the lit scene, then the pixels whose rays toward the
// light are blocked (in shadow, or turned from it) marked in the stencil
// buffer and darkened by the stencil techniques' darkening quad. With the
// shadow lab's light size above 0 it is the soft reference: each pixel
// darkened by that quad's share times the part of the light's disc hidden
// from it, the rays accumulated over still frames. No switches.
class exactShadows : public shadowMethod {
public:
    void draw(const drawWorld& world) override;
    // The soft reference it drew last, with a light size.
    const softReference& reference() const { return soft; }

private:
    std::vector<std::uint8_t> marks, facing;
    softReference soft;
    std::vector<std::uint8_t> shade; // RGBA: black, at the pixel's share of darkening

    void drawSoft(const drawWorld& world);
};

// What the soft reference of a view depends on beyond its pixels: the
// view's sceneViewKey and the lab's light size.
softReference::key softReferenceKey(const drawWorld& world);
