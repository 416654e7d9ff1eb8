// Stencil shadow volumes, the start-up technique: each body's silhouette is
// extruded 20 units away from the light into a closed prism, the stencil buffer
// counts how many prisms hold each visible point (depth-pass, or depth-fail
// when the camera may sit inside a prism), and counted pixels are darkened.
// Hard shadows on every surface, exact for spheres (the loop is a sphere's,
// whatever the model kind), at the price of fill rate.
#pragma once

#include "qel/vector.h"

#include "shadows/method.h"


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
