// The exact shadow's GL side (exact.h): the reference's upkeep, tracing a
// view from its depth buffer, and the exact technique.
#include "reference/exact.h"

#include "live/settings.h"
#include "ogl/check.h"
#include "scene/world.h"
#include "shadows/lab.h"
#include "shadows/projected.h"

#include <GL/glew.h>
#include <cmath>

exactScene& exact_scene() {
    // Never destroyed: Embree's threads may outlive the static destructors' order.
    static exactScene& scene = *new exactScene;
    return scene;
}

void syncExactScene(const drawWorld& world) {
    static bool groundSet = false;
    exactScene& scene = exact_scene();
    if (!groundSet) {
        scene.setGround(groundTriangles(world));
        groundSet = true;
    }
    if (model_mode >= 0 && model_mode < name_count(model_mode_names) &&
        !scene.hasMesh(model_mode))
        scene.setMesh(model_mode, unitModelTriangles(world));
    std::vector<qel::mat4> placements;
    for (size_t i = 0; i < world.objects.size(); i++)
        placements.push_back(bodyPlacement(world, int(i)));
    scene.setBodies(model_mode, placements);
}

void traceCurrentView(const drawWorld& world, std::vector<std::uint8_t>* truth,
                      std::vector<qel::Vector3dT<float>>* origins) {
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    traceView view;
    glGetFloatv(GL_PROJECTION_MATRIX, view.clipFromWorld.data());
    view.width = v[2];
    view.height = v[3];
    std::vector<float> depth(size_t(v[2]) * size_t(v[3]));
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(v[0], v[1], v[2], v[3], GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    oglCheck("reading the depth to trace");
    syncExactScene(world);
    exact_scene().trace(view, depth.data(), qel::normalize(world.lightDir), truth, origins);
}

softReference::key softReferenceKey(const drawWorld& world) {
    softReference::key key;
    qel::mat4 projection;
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    key.values.assign(projection.data(), projection.data() + 16);
    key.values.insert(key.values.end(), {world.lightDir.x, world.lightDir.y, world.lightDir.z,
                                         map_lab.lightSize});
    for (size_t i = 0; i < world.objects.size(); i++) {
        const qel::mat4 m = bodyPlacement(world, int(i));
        key.values.insert(key.values.end(), m.data(), m.data() + 16);
    }
    return key;
}

void exactShadows::drawSoft(const drawWorld& world) {
    traceCurrentView(world, &truth, &origins);
    soft.addSamples(exact_scene(), softReferenceKey(world), truth, origins,
                    qel::normalize(world.lightDir), map_lab.lightSize, soft_samples_per_frame,
                    soft_samples);
    const std::vector<float>& visibility = soft.visibility();
    shade.assign(truth.size() * 4, 0);
    for (size_t i = 0; i < truth.size(); i++) {
        const double hidden = truth[i] == truth_away ? 1.0
                              : truth[i] == truth_lit || truth[i] == truth_shadow
                                  ? 1.0 - double(visibility[i])
                                  : 0.0;
        shade[i * 4 + 3] = std::uint8_t(std::lround(255 * kShadowAlpha * hidden));
    }
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    beginTechniquePass(techniquePass::darkening);
    glUseProgramObjectARB(0);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glWindowPos2i(v[0], v[1]);
    glDrawPixels(v[2], v[3], GL_RGBA, GL_UNSIGNED_BYTE, shade.data());
    glPopAttrib();
    glPopClientAttrib();
    oglCheck("the soft reference");
}

void exactShadows::draw(const drawWorld& world) {
    world.drawScene();
    beginTechniquePass(techniquePass::shadowWork);
    if (map_lab.lightSize > 0) {
        drawSoft(world);
        return;
    }
    traceCurrentView(world, &truth);
    marks.resize(truth.size());
    for (size_t i = 0; i < truth.size(); i++)
        marks[i] = truth[i] == truth_shadow || truth[i] == truth_away;

    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Every pixel of the view gets its mark, whatever the stencil held.
    glWindowPos2i(v[0], v[1]);
    glDrawPixels(v[2], v[3], GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, marks.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);

    glUseProgramObjectARB(0);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0, 255);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    screenQuad(kShadowAlpha);
    glDisable(GL_STENCIL_TEST);
    oglCheck("exact shadows");
}
