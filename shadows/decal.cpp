// Decal shadows: a soft blob texture multiplied into the frame under each
// body, where the line from the body's centre along the light meets the
// ground. One textured quad per body and no occlusion test at all, so it is
// the cheapest technique and the least truthful: a blob ignores what lies
// between the body and the ground, and keeps its size however high the body
// hangs.
#include "shadows/decal.h"

#include "app/settings.h"
#include "ogl/texture.h"
#include "scene/world.h"

#include <GL/glew.h>
#include <cmath>
#include <vector>

// Blob radii in texture units: fully dark inside the core, fully clear beyond
// the rim, a linear ramp between.
static const double kBlobCore = 0.2;
static const double kBlobRim = 0.4;
// Luminance of the core: the ground under a body keeps this much of its light.
static const double kBlobDarkest = 0.2;
// Half the blob quad's side over the body's radius: places the core edge at
// 0.68 radii and the rim at 1.36 radii from the blob centre.
static const double kBlobScale = 1.7;

double blobLuminance(double d) {
    const double a = d < kBlobCore  ? 0.0
                     : d > kBlobRim ? 1.0
                                    : (d - kBlobCore) / (kBlobRim - kBlobCore);
    return a * (1.0 - kBlobDarkest) + kBlobDarkest;
}

double blobHalfSide(const drawObject& object) {
    return kBlobScale * object.radius;
}

void makeBlobBlock(unsigned char* block) {
    for (int i = 0; i < kBlobSize; i++)
        for (int j = 0; j < kBlobSize; j++) {
            double u = j / double(kBlobSize) - 0.5;
            double v = i / double(kBlobSize) - 0.5;
            block[i * kBlobSize + j] =
                static_cast<unsigned char>(blobLuminance(std::sqrt(u * u + v * v)) * 255);
        }
}

oglTexture* makeBlobTexture() {
    std::vector<unsigned char> block(kBlobSize * kBlobSize);
    makeBlobBlock(block.data());
    return new oglTexture(block.data(), kBlobSize, kBlobSize, oglTexture_mipmap, GL_LUMINANCE,
                          GL_UNSIGNED_BYTE, GL_LUMINANCE8, GL_CLAMP_TO_EDGE, GL_TEXTURE_2D);
}

void decalShadows::draw(const drawWorld& world) {
    set_shadow_detail_names("Show shadow centerline", "", "");
    world.drawScene();
    beginTechniquePass(techniquePass::shadowWork);
    shadowObjects(world, world.flatten);
}

void decalShadows::shadowObjects(const drawWorld& world, const qel::mat4& m) {
    // The blobs are plain textured quads: the fixed-function pipeline draws them.
    glUseProgramObjectARB(0);
    for (const drawObject& object : world.objects)
        shadowObject(world, object, m);
}

void decalShadows::shadowObject(const drawWorld& world, const drawObject& object,
                                const qel::mat4& m) {
    qel::Vector4dT<float> c = qel::Vector3dT<float>(object.pos) * world.modelMat;
    qel::Vector4dT<float> b = c * m;

    if (shadow_detail1) {
        glColor4f(1, 1, 0, 0.5);
        glBegin(GL_LINES);
        glVertex4f(c.x, c.y, c.z, c.w);
        glVertex4f(b.x, b.y, b.z, b.w);
        glEnd();
    }

    double r = blobHalfSide(object);
    // Multiply the frame by the blob's luminance. No depth writes: blobs of
    // different bodies lie at the same height and must all pass GL_LESS, so
    // that overlaps multiply.
    glColor4f(1, 1, 1, 1);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glDepthMask(GL_FALSE);
    oglTextureQuad(*blobTex, qel::Vector3dT<double>(b.x - r, b.y + r, b.z),
                   qel::Vector3dT<double>(b.x + r, b.y + r, b.z),
                   qel::Vector3dT<double>(b.x - r, b.y - r, b.z),
                   qel::Vector3dT<double>(b.x + r, b.y - r, b.z));
    // The quad leaves texturing on; the next body's centre line is untextured.
    glDisable(GL_TEXTURE_2D);
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}
