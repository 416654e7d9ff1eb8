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
#include "scene/world.h"
#include "shadows/depth_mesh.h"
#include "shadows/lab.h"
#include "shadows/map_params.h"
#include "shadows/map_variants.h"
#include "shadows/soft_filters.h"

#include <GL/glew.h>

namespace {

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

} // namespace

void shadowMaps::draw(const drawWorld& world) {
    set_shadow_detail_names("Show shadow map", "Show light-source view",
                            "Show shadow-map coordinates");
    shadowMapParameters view(world.lightDir, kShadowMapBox, world.groundHeight);
    if (shadow_detail3) {
        beginTechniquePass(techniquePass::darkening);
        view.renderCoords(world);
    } else {
        beginTechniquePass(techniquePass::shadowWork);
        makeShadowMap(world, view);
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
        drawLightBox(view);
}

shadowMaps::~shadowMaps() {
    for (keptShadowMap& map : kept)
        release(map);
}

keptShadowMap& shadowMaps::mapOfSize(int size) {
    keptShadowMap* slot = &kept[0];
    for (keptShadowMap& map : kept) {
        if (map.size == size)
            return map;
        if (map.lastUsed < slot->lastUsed)
            slot = &map;
    }
    // Freed here, outside any attribute push: a texture deleted while a
    // pushed binding names it would be made again, empty, by the pop.
    if (shadowTex == slot->texture)
        shadowTex = nullptr;
    release(*slot);
    slot->size = size;
    if (oglFramebuffer::available())
        slot->frame = new oglFramebuffer(size, size);
    return *slot;
}

void shadowMaps::makeShadowMap(const drawWorld& world, const shadowMapParameters& view) {
    static oglProgramObject* const shP = oglProgramFromStrings(
        "/* Vertex program */\nuniform mat4 clipFmWorld;\nvoid main(void) { \n\tvec4 "
        "world=gl_ModelViewMatrix*gl_Vertex; /* world coords */ \n\tgl_Position=clipFmWorld*world; "
        "\n}\n",
        "/* Fragment program-- all we need is depth; might as well draw purple objects! */\nvoid "
        "main(void) { gl_FragColor=vec4(1.0,0.0,1.0,1.0);}\n");
    current = &mapOfSize(view.xres);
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
    // The light pass's depths are fetched before anything else is drawn.
    const unsigned short* depth = shadow_detail1 ? lightDepth(world, *current) : nullptr;

    // Drawn in the window, the light's view covers its top-left square and
    // has to go; drawn off-screen, it left the window as the world cleared it,
    // and a second full-window clear would cost a millisecond for nothing.
    if (!current->frame)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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

    if (depth)
        drawDepthMesh(view, depth);
}
