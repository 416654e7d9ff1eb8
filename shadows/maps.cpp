// Depth shadow maps (maps.h). The light's view of the bodies is rendered into
// an off-screen frame buffer of the map's size, so neither the window's size
// nor the control strip can spoil it; a driver without frame-buffer objects
// renders it into the top-left square of the view's viewport instead. Off
// screen the pass draws its depth straight into the shadow-map texture, in
// the window it is copied there on the GL side; only the debug mesh reads it
// into memory.
#include "shadows/maps.h"

#include "live/settings.h"
#include "ogl/framebuffer.h"
#include "ogl/program.h"
#include "ogl/readback.h"
#include "ogl/texture.h"
#include "scene/flatten.h"
#include "scene/object.h"
#include "scene/world.h"
#include "shadows/depth_mesh.h"
#include "shadows/lab.h"
#include "shadows/light_fit.h"
#include "shadows/map_params.h"
#include "shadows/map_variants.h"
#include "shadows/screen_quad.h"
#include "shadows/soft_filters.h"

#include <GL/glew.h>
#include <algorithm>
#include <limits>

fittedBoxFacts map_fit_facts;

namespace {

// The band about each split over which the pixels move from the nearer
// slice's map to the farther's, as a share of the split's depth: wide enough
// that the step in texel size spreads over a few dozen pixels of ground, thin
// enough that the slices overlap by little.
constexpr double kSplitBand = 0.1;

// The faces of a body turned away from the light in the light pass: its clip
// space keeps the world's handedness.
constexpr unsigned int kLightAwayFace = GL_BACK;

// The map from shadow-map coordinates to clip coordinates (x = 2s - 1 and so
// on), in row-vector form: the box fills the viewport, its top at the near end.
const qel::mat4 kClipFmTex = [] {
    qel::mat4 m;
    m[0] = qel::Vector4dT<float>(2, 0, 0, 0);
    m[1] = qel::Vector4dT<float>(0, 2, 0, 0);
    m[2] = qel::Vector4dT<float>(0, 0, 2, 0);
    m[3] = qel::Vector4dT<float>(-1, -1, -1, 1);
    return m;
}();

// Where the light's view is rendered: the lower-left corner of its square in
// the map's off-screen frame buffer, or in the window when frame is null.
//
// In the window the square hangs from the top-left corner of the view's
// viewport: the whole 3D viewport, whose top is the window's, or one pane of
// several. Panes are drawn row by row from the top left, so a square that
// reaches beyond its pane reaches only panes still to be drawn, and those
// clear their own area first.
struct lightTarget {
    oglFramebuffer* frame;
    int x, y;
};

struct viewCorner {
    int x, top;
};

// The top-left corner of the current viewport, window pixels from the bottom left.
viewCorner viewTopLeft() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {viewport[0], viewport[1] + viewport[3]};
}

// Where map's light view is drawn.
lightTarget targetOf(const keptShadowMap& map) {
    if (map.frame)
        return {map.frame, 0, 0};
    const viewCorner corner = viewTopLeft();
    return {nullptr, corner.x, corner.top - map.size};
}

// Gives back a kept map's texture and frame buffer and empties its slot.
void release(keptShadowMap& map) {
    if (map.texture) {
        glDeleteTextures(1, &map.texture->handle);
        delete map.texture;
    }
    delete map.frame;
    map = keptShadowMap{};
}

// The light pass's depths of map in memory, rows bottom first.
const unsigned short* lightDepth(const drawWorld& world, const keptShadowMap& map) {
    if (!map.frame)
        return reinterpret_cast<const unsigned short*>(world.readback->getData());
    const oglFramebufferBindings saved = oglFramebuffer::current();
    map.frame->bind();
    const unsigned char* data = world.readback->getData();
    oglFramebuffer::bind(saved);
    return reinterpret_cast<const unsigned short*>(data);
}

// "Show light-source view": the light pass's picture in the viewport's
// top-left square. Without a frame buffer the pass has drawn it there already.
void showLightView(const keptShadowMap& map) {
    if (map.frame) {
        const viewCorner corner = viewTopLeft();
        map.frame->blitColour(corner.x, corner.top - map.size);
    }
}

// The receivers and light as the fit sees them: the ground's square and each
// body's ball where the model ball puts it.
fitScene fitSceneOf(const drawWorld& world) {
    fitScene scene;
    scene.lightDir = fitVector(guardLightZ(world.lightDir));
    scene.groundZ = world.groundHeight;
    scene.groundLow = world.groundLow;
    scene.groundHigh = world.groundHigh;
    const double reach = modelReach(model_mode);
    for (const drawObject& o : world.objects) {
        const qel::Vector4dT<float> centre = qel::Vector3dT<float>(o.pos) * world.modelMat;
        scene.balls.push_back(
            {fitVector(centre.x, centre.y, centre.z), std::fabs(o.radius) * reach});
    }
    return scene;
}

// The current projection, camera included, as the fit reads it.
fitView currentView() {
    double m[16];
    glGetDoublev(GL_PROJECTION_MATRIX, m);
    return fitViewOf(m);
}

// The square for view depths nearDepth to farDepth: the stable one, or the
// tight one around its receivers (the stable one where it holds none). The
// tight square's size, when both are asked for, feeds the stable texels' cost.
groundSquare sliceSquare(const fitView& view, const fitScene& scene, double nearDepth,
                         double farDepth, int texels) {
    const groundSquare stable = stableSquare(view, nearDepth, farDepth, scene, texels);
    groundSquare tight;
    if (!tightSquare(view, nearDepth, farDepth, scene, &tight))
        return stable;
    map_fit_facts.stableTexelCost =
        std::max(map_fit_facts.stableTexelCost, stable.half / tight.half);
    return map_lab.stable == kStableOn ? stable : tight;
}

} // namespace

std::vector<drawnSlice> fittedSlices(const drawWorld& world) {
    const double whole = std::numeric_limits<double>::infinity();
    const shadowMapParameters middle(world.lightDir, kShadowMapBox, world.groundHeight);
    map_fit_facts = fittedBoxFacts();
    if (map_lab.covers == kCoversMiddle)
        return {{middle, 0, whole}};
    const fitView view = currentView();
    const fitScene scene = fitSceneOf(world);
    // The depths that hold a receiver; stable slices reach as far as the
    // farthest receiver may lie, whichever way the view turns.
    double nearDepth = kNearDistance, farDepth = kFarDistance;
    if (map_lab.stable == kStableOn)
        farDepth = std::min(farDepth, stableFarDepth(receiverReach(view, scene)));
    else if (!receiverDepths(view, scene, kNearDistance, kFarDistance, &nearDepth, &farDepth))
        return {{middle, 0, whole}};
    const int count = map_lab.covers == kCoversCascades ? map_lab.cascades : 1;
    const std::vector<double> splits =
        cascadeSplits(nearDepth, farDepth, count, double(map_lab.splitBlend));
    const int texels = shadowMapTexels();
    std::vector<drawnSlice> slices;
    for (int i = 0; i < count; i++) {
        // Each box holds its slice and the half of each blend band beside it.
        const double from = splits[size_t(i)] * (i > 0 ? 1 - kSplitBand / 2 : 1),
                     to = splits[size_t(i) + 1] * (i + 1 < count ? 1 + kSplitBand / 2 : 1);
        const groundSquare square = sliceSquare(view, scene, from, to, texels);
        slices.push_back(
            {shadowMapParameters(world.lightDir, square, kShadowMapBox.z, world.groundHeight),
             i > 0 ? splits[size_t(i)] : 0, i + 1 < count ? splits[size_t(i) + 1] : whole});
    }
    return slices;
}

int sliceMark(size_t slice) {
    return int(slice) + 1;
}

std::string cascadesRefusal() {
    // Without frame buffers each depth pass would draw over the window's
    // picture and stencil, which the slices' lit passes read.
    return oglFramebuffer::available() ? "" : "needs frame-buffer objects";
}

void shadowMaps::draw(const drawWorld& world) {
    set_shadow_detail_names("Show shadow map", "Show light-source view",
                            "Show shadow-map coordinates");
    slices = fittedSlices(world);
    const shadowMapParameters& view = slices.front().view;
    if (slices.size() > 1 && !shadow_detail2 && cascadesRefusal().empty()) {
        drawCascades(world);
    } else if (shadow_detail3) {
        beginTechniquePass(techniquePass::darkening);
        slices.front().view.renderCoords(world);
    } else {
        // The nearest slice alone where cascades cannot be drawn, and in the
        // light-source view, which shows the nearest slice's map.
        beginTechniquePass(techniquePass::shadowWork);
        makeShadowMap(world, view, 0);
        slices.front().texture = shadowTex;
        // The blur is a pass of its own only where there is one, so that
        // every other filter's frame has no blur mark at all.
        if (momentMapInUse(map_lab)) {
            beginTechniquePass(techniquePass::blur);
            makeMomentMap(map_lab, shadowTex->handle, view);
        }
        beginTechniquePass(techniquePass::darkening);
        if (shadow_detail2)
            showLightView(*current);
        else
            drawWithShadows(world, view);
    }
    if (map_lab.showBox)
        for (const drawnSlice& slice : slices)
            drawLightBox(slice.view);
}

shadowMaps::~shadowMaps() {
    for (keptSize& row : kept)
        for (keptShadowMap& map : row)
            release(map);
}

keptShadowMap& shadowMaps::mapOfSize(int size, int slice) {
    // A size's row was last used when the latest of its slices was.
    auto used = [](const keptSize& row) {
        unsigned long last = 0;
        for (const keptShadowMap& map : row)
            last = std::max(last, map.lastUsed);
        return last;
    };
    keptSize* row = &kept[0];
    for (keptSize& r : kept) {
        if (r[0].size == size) {
            row = &r;
            break;
        }
        if (used(r) < used(*row))
            row = &r;
    }
    if ((*row)[0].size != size)
        for (keptShadowMap& map : *row) {
            // Freed here, outside any attribute push: a texture deleted while
            // a pushed binding names it would be made again, empty, by the pop.
            if (shadowTex == map.texture)
                shadowTex = nullptr;
            release(map);
            map.size = size;
        }
    keptShadowMap& map = (*row)[slice];
    if (!map.frame && oglFramebuffer::available())
        map.frame = new oglFramebuffer(size, size);
    return map;
}

void shadowMaps::makeShadowMap(const drawWorld& world, const shadowMapParameters& view, int slice) {
    static oglProgramObject* const shP = oglProgramFromStrings(
        "/* Vertex program */\nuniform mat4 clipFmWorld;\nvoid main(void) { \n\tvec4 "
        "world=gl_ModelViewMatrix*gl_Vertex; /* world coords */ \n\tgl_Position=clipFmWorld*world; "
        "\n}\n",
        "/* Fragment program-- all we need is depth; might as well draw purple objects! */\nvoid "
        "main(void) { gl_FragColor=vec4(1.0,0.0,1.0,1.0);}\n");
    current = &mapOfSize(view.xres, slice);
    current->lastUsed = ++uses;
    const lightTarget target = targetOf(*current);

    // The frame-buffer bindings are not on the attribute stack. They change
    // before the push so that the pop puts back the off-screen buffer's own
    // draw and read buffers, not the window's.
    oglFramebufferBindings saved{0, 0};
    if (target.frame) {
        saved = oglFramebuffer::current();
        target.frame->bind();
    }
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // The whole square, whatever part of the window the view is confined to.
    glDisable(GL_SCISSOR_TEST);
    glViewport(target.x, target.y, view.xres, view.yres);

    // The depth's rectangle, for the texture made to fit it and for the
    // debug mesh's read into memory.
    world.readback->read(target.x, target.y, view.xres, view.yres, oglReadback::depthbuf);
    if (!current->texture)
        current->texture = world.readback->makeTex();
    shadowTex = current->texture;
    // Off screen the pass draws into the 16-bit texture itself, so each depth
    // is rounded once, where the copy out of a 24-bit depth buffer rounded it
    // twice. A measured trade-off: in 10 of 576 shadow-map views (every model,
    // resolution, light angles, camera poses, the lab's filters and zero
    // bias, the debug views) 1 or 2 pixels differ from the copy's picture,
    // for a copy of the whole map saved every frame.
    if (target.frame)
        target.frame->useDepthTexture(shadowTex->handle);

    // The pass's colours are seen only in the light-source view, and where
    // the pass draws in the window; otherwise only its depth is wanted.
    const bool colour = shadow_detail2 || !target.frame;
    if (!colour)
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glClear(colour ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    labSlopeBias(map_lab);

    glUseProgramObjectARB(shP->handle);
    const qel::mat4 clipFmWorld = view.texFmWorld * kClipFmTex;
    glUniformMatrix4fvARB(glGetUniformLocationARB(shP->handle, "clipFmWorld"), 1, GL_FALSE,
                          clipFmWorld.data());
    // The nearest surface of a closed body faces the light: its far side
    // changes no depth and is left out. Not under a slope bias, which can
    // push a steep near side at the rim behind the far side there. A measured
    // trade-off: against the pass with every face, leaving the far side out
    // moved 1 pixel in 1 of the same 576 views as the rounding above, for
    // half the pass's triangles.
    if (map_lab.slopeBias == 0)
        world.drawObjectsCulled(kLightAwayFace);
    else
        world.drawObjects();
    glUseProgramObjectARB(0);

    // Off screen the depth is in the texture already; in the window it is copied.
    if (!target.frame)
        world.readback->readTex(shadowTex);

    glPopAttrib();
    if (target.frame)
        oglFramebuffer::bind(saved);
}

void shadowMaps::drawWithShadows(const drawWorld& world, const shadowMapParameters& view) {
    // The light pass's depths are fetched before anything else is drawn.
    const unsigned short* depth = shadow_detail1 ? lightDepth(world, *current) : nullptr;

    // Drawn in the window, the light's view covers its top-left square and
    // has to go; drawn off-screen, it left the window as the world cleared it,
    // and a second full-window clear would cost a millisecond for nothing.
    if (!current->frame)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    litScene(world, view);
    if (depth)
        drawDepthMesh(view, depth);
}

void shadowMaps::litScene(const drawWorld& world, const shadowMapParameters& view) {
    static const char* const litVertex =
        "/* Vertex program */\nuniform mat4 texFmWorld;\nvarying vec4 shadowCoords, "
        "color;\nvarying vec3 normal;\nvoid main(void) { \n\tvec4 "
        "world=gl_ModelViewMatrix*gl_Vertex; /* world coords */ "
        "\n\tgl_Position=gl_ProjectionMatrix*world; \n\tshadowCoords = "
        "texFmWorld*world;\n\tcolor=gl_Color;\n\tnormal=normalize(gl_NormalMatrix*gl_Normal);\n}\n";
    static oglProgramObject* const camP = oglProgramFromStrings(
        litVertex,
        "/* Fragment program-- use shadow map to determine shadowed points */\nvarying vec4 "
        "shadowCoords, color;\nvarying vec3 normal;\nuniform vec3 lightDir;\nuniform "
        "sampler2DShadow shadowMap;\nvoid main(void) { \n\tfloat "
        "shadow=shadow2D(shadowMap,vec3(shadowCoords)).x;\n// usual per-pixel lighting\n\tvec3 "
        "N=normalize(normal);\n\tfloat "
        "dotNL=clamp(dot(N,lightDir),0.0,1.0);\n\tgl_FragColor=color*(0.1+0.8*shadow*dotNL);"
        "\n\tgl_FragColor.a=1.0;\n}\n");
    oglProgramObject* const variant = labLitProgram(map_lab);
    const oglProgramObject& lit = variant ? *variant : *camP;
    glUseProgramObjectARB(lit.handle);
    glUniform3fvARB(glGetUniformLocationARB(lit.handle, "lightDir"), 1, &world.lightDir.x);
    qel::mat4 biased = view.texFmWorld;
    biased.data()[14] -= map_lab.bias; // the constant term of r
    glUniformMatrix4fvARB(glGetUniformLocationARB(lit.handle, "texFmWorld"), 1, GL_FALSE,
                          biased.data());
    glUniform1iARB(glGetUniformLocationARB(lit.handle, "shadowMap"), 0);
    labLitUniforms(map_lab, lit, view);
    glBindTexture(GL_TEXTURE_2D, litMapTexture(map_lab, shadowTex->handle));
    labMapSampling(map_lab);
    world.drawScene();
    glUseProgramObjectARB(0);
}

void shadowMaps::drawCascades(const drawWorld& world) {
    // Each slice's pixels first take its mark in the stencil: every
    // marking pass writes its mark wherever the pixel's view depth, moved
    // by the pixel's dither across the band about the split, lies past the
    // slice's start, so the last to pass is the slice's own. The dither
    // reads the pixel's place in its viewport, not the window, so that panes
    // of one view side by side draw the same bands pixel for pixel.
    static oglProgramObject* const markP = oglProgramFromStrings(
        "/* Vertex program */\nvarying float viewDepth;\nvoid main(void) {\n\tvec4 "
        "world=gl_ModelViewMatrix*gl_Vertex; /* world coords */\n\tgl_Position="
        "gl_ProjectionMatrix*world;\n\tviewDepth=gl_Position.w;\n}\n",
        "/* Fragment program-- the pixels past a split */\nvarying float viewDepth;\nuniform "
        "float split;\nuniform float band;\nuniform vec2 origin;\nvoid main(void) {\n\t// an even "
        "spread of thresholds from pixel to pixel\n\tfloat dither=fract(52.9829189*fract(dot("
        "gl_FragCoord.xy-origin,vec2(0.06711056,0.00583715))));\n\t"
        "if (viewDepth<split*(1.0+(dither-0.5)*band)) discard;\n\tgl_FragColor=vec4(0.0);\n}"
        "\n");
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ENABLE_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(~0u);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    beginTechniquePass(techniquePass::shadowWork);
    glUseProgramObjectARB(markP->handle);
    glUniform1fARB(glGetUniformLocationARB(markP->handle, "band"), float(kSplitBand));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUniform2fARB(glGetUniformLocationARB(markP->handle, "origin"), float(viewport[0]),
                   float(viewport[1]));
    for (size_t i = 0; i < slices.size(); i++) {
        // The first pass lays the depth down; the rest match it.
        glDepthMask(i == 0 ? GL_TRUE : GL_FALSE);
        glDepthFunc(i == 0 ? GL_LESS : GL_LEQUAL);
        glStencilFunc(GL_ALWAYS, sliceMark(i), ~0u);
        glUniform1fARB(glGetUniformLocationARB(markP->handle, "split"), float(slices[i].nearDepth));
        world.drawScene();
    }
    glUseProgramObjectARB(0);
    // The depth passes clear and write their maps' depth.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    for (size_t i = 0; i < slices.size(); i++) {
        // The depth pass and the blur draw off screen as they do for one map.
        glDisable(GL_STENCIL_TEST);
        glDepthFunc(GL_LESS);
        beginTechniquePass(techniquePass::shadowWork);
        makeShadowMap(world, slices[i].view, int(i));
        slices[i].texture = shadowTex;
        if (momentMapInUse(map_lab)) {
            beginTechniquePass(techniquePass::blur);
            makeMomentMap(map_lab, shadowTex->handle, slices[i].view);
        }
        beginTechniquePass(techniquePass::darkening);
        glEnable(GL_STENCIL_TEST);
        glDepthFunc(GL_LEQUAL);
        glStencilFunc(GL_EQUAL, sliceMark(i), ~0u);
        if (shadow_detail3)
            slices[i].view.renderCoords(world);
        else
            litScene(world, slices[i].view);
        if (map_lab.showCascades) {
            // The slice's tint multiplies what its pixels show.
            glEnable(GL_BLEND);
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            screenQuad(kCascadeTints[i]);
            glDisable(GL_BLEND);
        }
    }
    glPopAttrib();
    if (shadow_detail1 && !shadow_detail3)
        drawDepthMesh(slices.back().view, lightDepth(world, *current));
}
