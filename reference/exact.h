// The GL side of the exact shadow: the scene's triangles captured from what
// the program draws (each model kind once, and the ground), the reference
// kept in step with the world's bodies, the truth of the current view traced
// from its own depth buffer, and "Exact (ray traced)": the lit scene darkened
// exactly where the rays are blocked, as the stencil techniques darken.
#pragma once

#include "qel/vector.h"
#include "reference/soft.h"
#include "reference/tracer.h"
#include "shadows/method.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class drawWorld;

// What the program draws for a picture, in the coordinates it is drawn in
// (the current modelview's placement left out): every polygon the GL's
// feedback mode hands back, as triangles. The drawing must lie within
// -span..span on every axis. Back faces are not culled; the GL state, the
// matrices and the bound program are put back.
triangleList drawnTriangles(void (*draw)(const drawWorld&), const drawWorld& world, float span);

// The unit model of the current kind (model_mode), as a body of radius 1
// at the origin, unturned, draws it.
triangleList unitModelTriangles(const drawWorld& world);
// The ground, as the world draws it.
triangleList groundTriangles(const drawWorld& world);

// A body's placement, object to world (row vectors), as its drawing and
// drawObjects put it in the modelview matrix: scaled by its radius, turned by
// its orientation, moved to its centre, then turned by the model ball.
qel::mat4 bodyPlacement(const drawWorld& world, int body);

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
// light's direction, the model kind and every body's placement and colour.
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
const viewTrace& traceCurrentView(const drawWorld& world, bool withOrigins);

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
    std::vector<std::uint8_t> marks;
    softReference soft;
    std::vector<std::uint8_t> shade; // RGBA: black, at the pixel's share of darkening

    void drawSoft(const drawWorld& world);
};

// What the soft reference of a view depends on beyond its pixels: the
// view's sceneViewKey and the lab's light size.
softReference::key softReferenceKey(const drawWorld& world);
