// Projected planar shadows: every body drawn a second time through the
// flattening matrix, squashed onto the ground along the light. Exact for a
// flat ground and nothing else: only the ground receives shadows. Without the
// stencil buffer the black layers are blended straight in, cheap but darker
// wherever layers overlap (both sides of a closed body, neighbouring bodies);
// with it the layers are only counted, and every counted pixel is darkened
// once by a quad over the squashed bodies' box on the screen, at the price of
// a second pass.
#include "shadows/projected.h"

#include "live/settings.h"
#include "ogl/program.h"
#include "scene/object.h"
#include "scene/world.h"
#include "shadows/lab.h"
#include "shadows/overdraw.h"

#include <GL/glew.h>

#include <string>

void projectedShadows::draw(const drawWorld& world) {
    set_shadow_detail_names("", "", "Enable depth writes");
    world.drawScene();
    beginTechniquePass(techniquePass::shadowWork);
    squishAndDraw(world, world.flatten);
}

void projectedShadows::squishAndDraw(const drawWorld& world, const qel::mat4& m) {
    // The camera times the flattening: what is drawn in world coordinates lands flat.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMultMatrixf(m.data());
    glMatrixMode(GL_MODELVIEW);

    static oglProgramObject* p = oglProgramFromStrings(
        "/* Vertex program */\nvoid main(void) { "
        "gl_Position=gl_ProjectionMatrix*(gl_ModelViewMatrix*gl_Vertex); }\n",
        ("/* Fragment program */\nvoid main(void) { gl_FragColor=vec4(0.0,0.0,0.0," +
         std::to_string(kLayerAlpha) + ");}\n")
            .c_str());
    glUseProgramObjectARB(p->handle);

    // Without depth writes every layer that passes the depth test is blended
    // in; with them a later layer at the plane's depth fails GL_LESS, so
    // mostly only the first one on each pixel is.
    bool depthWrites = shadow_detail3 != 0;
    if (!depthWrites)
        glDepthMask(GL_FALSE);
    world.drawObjects();
    if (!depthWrites)
        glDepthMask(GL_TRUE);

    glUseProgramObjectARB(0);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void projectedStencilShadows::draw(const drawWorld& world) {
    set_shadow_detail_names("Show double-shadow locations", "Show stencil buffer",
                            "Enable depth writes");
    world.drawScene();
    beginTechniquePass(techniquePass::shadowWork);
    // The frame's start cleared the stencil with colour and depth, and
    // nothing drawn since in this view writes it: the count can start without
    // a clear of its own, which on a packed depth-stencil buffer rewrites
    // every pixel's depth as well.
    stencilClear = true;
    stencilSquish(world, world.flatten);
}

void projectedStencilShadows::stencilSquish(const drawWorld& world, const qel::mat4& m) {
    if (!stencilClear) {
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
    }
    stencilClear = false;

    // Count the squashed layers that pass the depth test, touching no colour.
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 255);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    squishAndDraw(world, m);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    if (!shadow_detail2) {
        // Darken every counted pixel once; or, to show where exactly two
        // layers met, everything but those.
        glStencilFunc(GL_NOTEQUAL, shadow_detail1 ? 2 : 0, 255);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        screenQuad(kShadowAlpha);
    }
    glDisable(GL_STENCIL_TEST);

    if (volume_lab.showOverdraw) {
        // Every squashed layer rasterised, whether or not it passed the depth test.
        beginOverdrawCount();
        squishAndDraw(world, m);
        showOverdraw();
    }
}
