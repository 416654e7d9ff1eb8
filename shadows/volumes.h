// Stencil shadow volumes, the start-up technique: each body's silhouette is
// extruded 20 units away from the light into a closed prism, the stencil buffer
// counts how many prisms hold each visible point (depth-pass, or depth-fail
// when the camera may sit inside a prism, or each body's choice of the two),
// and counted pixels are darkened. Hard shadows on every surface, at the
// price of fill rate: by default of every body's bounding sphere whatever
// the model kind, or exact for every model from its own drawn edges.
#pragma once

#include "qel/vector.h"

#include "scene/capture.h"
#include "shadows/mesh_silhouette.h"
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

// With the model's own edges, every body's volume of this frame (built by
// buildMeshVolumes): the triangles of its walls and its caps, in the world,
// each body's a run of the two lists.
struct meshVolumes {
    volumeTriangles triangles;
    // Per body, and one past the last: where its walls start, and its
    // triangles of either cap (as many in both).
    std::vector<size_t> sideStart, capStart;
};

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
    // drawSilhouettes with the model's own edges.
    void drawMeshVolumes(const drawWorld& world, bool caps);
    // Set by draw for the drawShadows it calls: the stencil is known to hold
    // 0 everywhere already, so drawShadows need not clear it.
    bool stencilClear = false;
    // Which bodies drawSilhouettes draws, by index: all while empty.
    std::vector<char> selected;
    // With "Per body" passes, which bodies count depth-fail.
    std::vector<char> nearBodies;
    // The bodies whose prisms the counts hold this frame.
    std::vector<char> counted;
    // This frame's volumes, with the model's own edges.
    meshVolumes own;
    // Set around depth-pass counting with the own edges: the near caps lie
    // on the faces drawn, pushed behind them, and so never pass a depth-pass
    // test; they are left out.
    bool nearCapsHidden = false;
};

// Builds the volumes of every body of the world for the light L: the
// current model kind's mesh (welded at its first use), its silhouette per
// body, swept as far as the sphere's prisms reach.
void buildMeshVolumes(const drawWorld& world, const qel::Vector3dT<float>& L, meshVolumes& out);

// Whether "Per body" counts a body depth-fail: when its volume, in a ball
// about its centre swept away from the light, may reach the near clipping
// plane's rectangle about the eye (a viewport of the given aspect).
bool volumeMayReachTheEye(const drawWorld& world, int body, const qel::Vector3dT<float>& L,
                          const qel::Vector3dT<float>& eye, double aspect);
