// The exact shadow's GL side (exact.h): the reference's upkeep, tracing a
// view from its depth buffer, and the exact technique.
#include "reference/exact.h"

#include "live/settings.h"
#include "ogl/check.h"
#include "ogl/program.h"
#include "scene/world.h"
#include "shadows/lab.h"
#include "shadows/lit_sources.h"
#include "shadows/projected.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>

exactScene& exact_scene() {
    // Never destroyed: Embree's threads may outlive the static destructors' order.
    static exactScene& scene = *new exactScene;
    return scene;
}

const std::string& rayTracerUnavailable() {
    return exact_scene().startFailure();
}

const std::string& exactUnavailable() {
    static const std::string lacksWindowPos = "the driver lacks glWindowPos (OpenGL 1.4)";
    return glWindowPos2i ? rayTracerUnavailable() : lacksWindowPos;
}

void syncExactScene(const drawWorld& world) {
    // The ground's square the scene holds; none before the first sync.
    static double groundLow = 0, groundHigh = 0;
    exactScene& scene = exact_scene();
    if (groundLow != world.groundLow || groundHigh != world.groundHigh) {
        scene.setGround(groundTriangles(world));
        groundLow = world.groundLow;
        groundHigh = world.groundHigh;
    }
    if (model_mode >= 0 && model_mode < name_count(model_mode_names) && !scene.hasMesh(model_mode))
        scene.setMesh(model_mode, unitModelTriangles(world));
    std::vector<qel::mat4> placements;
    for (size_t i = 0; i < world.objects.size(); i++)
        placements.push_back(bodyPlacement(world, int(i)));
    scene.setBodies(model_mode, placements);
}

std::vector<float> sceneViewKey(const drawWorld& world) {
    std::vector<float> key(16);
    glGetFloatv(GL_PROJECTION_MATRIX, key.data());
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    key.insert(key.end(),
               {float(v[2]), float(v[3]), float(model_mode), world.lightDir.x, world.lightDir.y,
                world.lightDir.z, float(world.groundLow), float(world.groundHigh)});
    for (size_t i = 0; i < world.objects.size(); i++) {
        const qel::mat4 m = bodyPlacement(world, int(i));
        key.insert(key.end(), m.data(), m.data() + 16);
        const drawObject& o = world.objects[i];
        key.insert(key.end(), {float(o.color.x), float(o.color.y), float(o.color.z)});
    }
    return key;
}

namespace {

// The kept traces, the one used last at the front.
std::vector<viewTrace>& keptTraces() {
    static std::vector<viewTrace> kept;
    return kept;
}

// The depth of the current read buffer's w x h at (x, y), 0..1 as the GL's
// float read gives it: read as the integers the driver keeps (a 24-bit
// depth with stencil as GL_UNSIGNED_INT_24_8), which spares the driver a
// float conversion per pixel, into buffers made once per size.
const std::vector<float>& readDepth(int x, int y, int w, int h) {
    static std::vector<std::uint32_t> packed;
    static std::vector<float> depth;
    const size_t n = size_t(w) * size_t(h);
    packed.resize(n);
    depth.resize(n);
    GLint depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    constexpr int kPackedDepthBits = 24, kPackedStencilBits = 8, kWordBits = 32;
    // Either way the depth lies in the word's top bits, and every row is
    // whole words, so the pack alignment does not matter.
    if (depthBits == kPackedDepthBits && stencilBits == kPackedStencilBits)
        glReadPixels(x, y, w, h, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, packed.data());
    else
        glReadPixels(x, y, w, h, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, packed.data());
    oglCheck("reading the depth to trace");
    const int bits = depthBits > 0 && depthBits < kWordBits ? depthBits : kPackedDepthBits;
    const double scale = 1.0 / double((std::uint64_t(1) << bits) - 1);
    for (size_t i = 0; i < n; i++)
        depth[i] = float(double(packed[i] >> (kWordBits - bits)) * scale);
    return depth;
}

} // namespace

const viewTrace* keptTrace(const drawWorld& world, const std::vector<float>& key,
                           bool withOrigins) {
    std::vector<viewTrace>& kept = keptTraces();
    for (size_t i = 0; i < kept.size(); i++) {
        if (kept[i].key != key || (withOrigins && !kept[i].hasOrigins))
            continue;
        // The scene may have followed other bodies since.
        syncExactScene(world);
        std::rotate(kept.begin(), kept.begin() + long(i), kept.begin() + long(i) + 1);
        return &kept.front();
    }
    return nullptr;
}

const viewTrace& traceCurrentView(const drawWorld& world, bool withOrigins,
                                  const std::vector<std::uint8_t>* facing) {
    const std::vector<float> key = sceneViewKey(world);
    if (const viewTrace* found = keptTrace(world, key, withOrigins))
        return *found;
    std::vector<viewTrace>& kept = keptTraces();
    if (kept.size() < kKeptTraces)
        kept.emplace_back();
    // The last one, used longest ago, makes way: its buffers are reused.
    std::rotate(kept.begin(), kept.end() - 1, kept.end());
    viewTrace& t = kept.front();
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    traceView view;
    glGetFloatv(GL_PROJECTION_MATRIX, view.clipFromWorld.data());
    view.width = v[2];
    view.height = v[3];
    if (facing && facing->size() >= size_t(v[2]) * size_t(v[3]))
        view.facing = facing->data();
    const std::vector<float>& depth = readDepth(v[0], v[1], v[2], v[3]);
    syncExactScene(world);
    t.key = key;
    t.hasOrigins = withOrigins;
    exact_scene().trace(view, depth.data(), qel::normalize(world.lightDir), &t.truth,
                        withOrigins ? &t.origins : nullptr);
    return t;
}

void facingPixels(const drawWorld& world, std::vector<std::uint8_t>* facing) {
    static oglProgramObject* const program = oglProgramFromStrings(
        kLitVertexUnshadowed,
        (std::string("/* Fragment program-- facing the light */\n") + kLitDeclarations +
         "void main(void) {\n"
         "\tgl_FragColor=vec4(dot(normalize(normal),lightDir)>0.0 ? 1.0 : 0.0);\n}\n")
            .c_str());
    // A pixel drawn white faces the light; the test draws only white or black.
    constexpr std::uint8_t kWhiteFrom = 128;
    const GLhandleARB bound = glGetHandleARB(GL_PROGRAM_OBJECT_ARB);
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    // The same surfaces at the same depths as the picture's.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgramObjectARB(program->handle);
    glUniform3fvARB(glGetUniformLocationARB(program->handle, "lightDir"), 1, &world.lightDir.x);
    world.drawScene();
    glUseProgramObjectARB(bound);
    glPopAttrib();
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    std::vector<std::uint8_t> red(size_t(v[2]) * size_t(v[3]));
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(v[0], v[1], v[2], v[3], GL_RED, GL_UNSIGNED_BYTE, red.data());
    glPopClientAttrib();
    facing->resize(red.size());
    for (size_t i = 0; i < red.size(); i++)
        (*facing)[i] = red[i] >= kWhiteFrom;
    oglCheck("reading the pixels that face the light");
}

softReference::key softReferenceKey(const drawWorld& world) {
    softReference::key key;
    key.values = sceneViewKey(world);
    key.values.push_back(map_lab.lightSize);
    return key;
}

void exactShadows::drawSoft(const drawWorld& world) {
    const viewTrace& t = traceCurrentView(world, true, &facing);
    const std::vector<std::uint8_t>& truth = t.truth;
    soft.addFrameSamples(exact_scene(), softReferenceKey(world), truth, t.origins,
                         qel::normalize(world.lightDir), map_lab.lightSize);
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
    // Unavailable, it is the lit scene alone; the controls that choose it
    // are greyed with the reason, and the tools refuse it.
    if (!exactUnavailable().empty())
        return;
    // The pixels the lighting turns from the light are shadowed as the
    // accuracy measure counts them: by the lighting's own normal. Then the
    // lit scene again over the same depth.
    facingPixels(world, &facing);
    glPushAttrib(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LEQUAL);
    world.drawScene();
    glPopAttrib();
    beginTechniquePass(techniquePass::shadowWork);
    if (map_lab.lightSize > 0) {
        drawSoft(world);
        return;
    }
    // With the origins, which the accuracy measure asks of the same view's
    // trace: it finds this one rather than tracing the view again.
    const std::vector<std::uint8_t>& truth = traceCurrentView(world, true, &facing).truth;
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
