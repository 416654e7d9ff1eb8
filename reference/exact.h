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

#include <cstdint>
#include <vector>

// The one reference of the run, made at first use and kept to the end.
exactScene& exact_scene();
// Brings the reference in step with the world: the current model kind's
// mesh (captured the first time that kind is asked for) and the ground,
// and one instance per body at its placement.
void syncExactScene(const drawWorld& world);

// The truth of the current viewport (pixelTruth per pixel, bottom row
// first) traced from its depth, read from the current read buffer, and the
// camera in the current projection matrix (the modelview at the identity).
// With origins, also where each pixel's rays toward the light start.
void traceCurrentView(const drawWorld& world, std::vector<std::uint8_t>* truth,
                      std::vector<qel::Vector3dT<float>>* origins = nullptr);

// "Exact (ray traced)": the lit scene, then the pixels whose rays toward the
// light are blocked (in shadow, or turned from it) marked in the stencil
// buffer and darkened by the stencil techniques' darkening quad. With the
// shadow lab's light size above 0 it is the soft reference: each pixel
// darkened by that quad's share times the part of the light's disc hidden
// from it, the rays accumulated over still frames. No switches.
class exactShadows : public shadowMethod {
public:
    void draw(const drawWorld& world) override;

private:
    std::vector<std::uint8_t> truth, marks;
    std::vector<qel::Vector3dT<float>> origins;
    softReference soft;
    std::vector<std::uint8_t> shade; // RGBA: black, at the pixel's share of darkening

    void drawSoft(const drawWorld& world);
};

// What the soft reference of a view depends on beyond its pixels: the
// camera (the current projection matrix), the light's direction and the lab's
// light size, and every body's placement.
softReference::key softReferenceKey(const drawWorld& world);
