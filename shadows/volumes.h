// Stencil shadow volumes, the start-up technique: each body's silhouette is
// extruded 20 units away from the light into a closed prism, the stencil buffer
// counts how many prisms hold each visible point (depth-pass, or depth-fail
// when the camera may sit inside a prism), and counted pixels are darkened.
// Hard shadows on every surface, exact for spheres (the loop is a sphere's,
// whatever the model kind), at the price of fill rate.
#pragma once

#include "qel/vector.h"

#include "shadows/method.h"

#include <vector>

class drawObject;
class drawWorld;

// One body's prism: its silhouette loop toward the light L and the loop moved
// the extrusion's length away from the light, point for point.
struct shadowPrism {
    std::vector<qel::Vector3dT<float>> rim, extruded;
};
// The prism the volumes draw for a body.
void prismOf(const drawWorld& world, const drawObject& object, const qel::Vector3dT<float>& L,
             shadowPrism& out);

class shadowVolumes : public shadowMethod {
public:
    void draw(const drawWorld& world) override;
    // Stencil counting and darkening over an already drawn scene.
    virtual void drawShadows(const drawWorld& world, const qel::Vector3dT<float>& L);
    // The prisms of all bodies, culled for faces (GL_FRONT, GL_BACK or
    // GL_FRONT_AND_BACK), closed at both ends when caps is set.
    virtual void drawSilhouettes(const drawWorld& world, const qel::Vector3dT<float>& L,
                                 unsigned int faces, bool caps);

private:
    // Set by draw for the drawShadows it calls: the stencil is known to hold
    // 0 everywhere already, so drawShadows need not clear it.
    bool stencilClear = false;
};
