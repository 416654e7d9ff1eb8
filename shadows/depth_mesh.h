// The shadow map's debug mesh ("Show shadow map"): every depth sample put back
// at the world point it stands for, lifted a little against depth fighting,
// adjacent rows joined into triangle strips of alternating colour. The
// geometry is GL-free and goes to a receiver; drawDepthMesh hands it to the GL.
#pragma once

#include "qel/vector.h"

class shadowMapParameters;

class depthMeshConsumer {
public:
    virtual ~depthMeshConsumer() = default;
    // Starts a triangle strip drawn in colour (red, green, blue, alpha).
    virtual void beginStrip(const qel::Vector4dT<float>& colour) = 0;
    virtual void stripVertex(const qel::Vector3dT<float>& point) = 0;
    virtual void endStrip() = 0;
};

// Height of the mesh above the surfaces it follows.
constexpr float kDepthMeshLift = 0.002f;

// The strips of the xres x yres depth samples of view (rows bottom first, 0 at
// the box top, 65535 on the ground): one strip per pair of adjacent rows, from
// the top pair down, yellow for odd rows and orange for even ones. The last
// column of samples is not drawn.
void makeDepthMesh(const shadowMapParameters& view, const unsigned short* depth,
                   depthMeshConsumer& out);
// The same strips in immediate mode, in the current GL state.
void drawDepthMesh(const shadowMapParameters& view, const unsigned short* depth);
