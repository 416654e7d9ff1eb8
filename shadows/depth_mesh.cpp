// The shadow map's debug mesh (depth_mesh.h).
#include "shadows/depth_mesh.h"

#include "shadows/map_params.h"

#include <GL/glew.h>

namespace {

// The deepest 16-bit depth: a sample of D lies D / kDepthMax of the way from
// the box top down to the ground along the light.
constexpr float kDepthMax = 65535.0f;

const qel::Vector4dT<float> kYellow(1.0f, 1.0f, 0.0f, 0.5f);
const qel::Vector4dT<float> kOrange(1.0f, 0.7f, 0.0f, 0.5f);

class glStrips : public depthMeshConsumer {
public:
    void beginStrip(const qel::Vector4dT<float>& c) override {
        glColor4f(c.x, c.y, c.z, c.w);
        glBegin(GL_TRIANGLE_STRIP);
    }
    void stripVertex(const qel::Vector3dT<float>& p) override { glVertex3f(p.x, p.y, p.z); }
    void endStrip() override { glEnd(); }
};

} // namespace

void makeDepthMesh(const shadowMapParameters& view, const unsigned short* depth,
                   depthMeshConsumer& out) {
    const qel::Vector3dT<float>& A = view.lightCorner;
    const qel::Vector3dT<float>& E = view.extent;
    const float sx = 2 * E.x / view.xres, sy = 2 * E.y / view.yres; // world size of a texel
    const qel::Vector3dT<float> step = view.lightOffset * (-1.0f / kDepthMax);
    const float z0 = A.z + kDepthMeshLift;
    for (int i = view.yres - 2; i >= 0; i--) {
        out.beginStrip(i % 2 ? kYellow : kOrange);
        const float y0 = A.y + sy * (i + 0.5f), y1 = A.y + sy * (i + 1.5f);
        float x = A.x + 0.5f * sx;
        for (int j = 0; j <= view.xres - 2; j++) {
            const float D = depth[i * view.xres + j], Dup = depth[(i + 1) * view.xres + j];
            out.stripVertex(
                qel::Vector3dT<float>(x + D * step.x, y0 + D * step.y, z0 + D * step.z));
            out.stripVertex(
                qel::Vector3dT<float>(x + Dup * step.x, y1 + Dup * step.y, z0 + Dup * step.z));
            x += sx;
        }
        out.endStrip();
    }
}

void drawDepthMesh(const shadowMapParameters& view, const unsigned short* depth) {
    glStrips gl;
    makeDepthMesh(view, depth, gl);
}
