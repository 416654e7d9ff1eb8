// Stencil shadow volumes, the start-up technique: every body's silhouette loop
// is extruded 20 units away from the light into a closed prism, the stencil
// buffer counts per pixel how many prisms hold the visible surface, and every
// counted pixel is darkened once. Hard shadows on every surface, the bodies
// included, exact for spheres (the loop is a sphere's whatever the model
// kind), at the price of fill rate: each prism is rasterised twice
// over the whole of its screen area. Depth-pass counting fails when the eye
// sits inside a prism; depth-fail counting does not, but needs the caps.
#include "shadows/volumes.h"

#include "app/settings.h"
#include "scene/world.h"
#include "shadows/lab.h"
#include "shadows/overdraw.h"
#include "shadows/projected.h"
#include "shadows/silhouette.h"

#include <GL/glew.h>
#include <vector>

using V3f = qel::Vector3dT<float>;

// How far a prism reaches away from the light: from bodies at most about 2
// units high it reaches the ground unless the light is within some 6 degrees
// of the horizon, and it stays finite, its far cap well inside the far plane
// where depth-fail counting needs it.
static const float kExtrusion = 20.0f;

void prismOf(const drawWorld& world, const drawObject& object, const V3f& L, shadowPrism& out) {
    silhoutteAccum loop;
    object.getSilhouette(world, L, loop);
    out.rim.swap(loop.points);
    const V3f away = L * kExtrusion;
    out.extruded.clear();
    for (const V3f& p : out.rim)
        out.extruded.push_back(p - away);
}

namespace {

// The lab's line views, drawn depth-tested over the finished frame through
// the fixed-function pipeline: the loops on the bodies, or every edge of the
// prisms (both loops and the side edges between them).
void drawVolumeLines(const drawWorld& world, const V3f& L, bool loops, bool prisms) {
    glUseProgramObjectARB(0);
    shadowPrism p;
    for (const drawObject& object : world.objects) {
        prismOf(world, object, L, p);
        if (loops) {
            glColor4fv(&kLoopColour.x);
            glBegin(GL_LINE_STRIP);
            for (const V3f& q : p.rim)
                glVertex3fv(&q.x);
            glEnd();
        }
        if (prisms) {
            glColor4fv(&kPrismEdgeColour.x);
            glBegin(GL_LINES);
            for (size_t k = 0; k + 1 < p.rim.size(); k++) {
                const V3f* ends[] = {&p.rim[k],          &p.rim[k + 1], &p.extruded[k],
                                     &p.extruded[k + 1], &p.rim[k],     &p.extruded[k]};
                for (const V3f* e : ends)
                    glVertex3fv(&e->x);
            }
            glEnd();
        }
    }
}

} // namespace

void shadowVolumes::draw(const drawWorld& world) {
    set_shadow_detail_names("Show shadow volumes", "Use Carmack depth-flip", "Skip back faces");
    world.drawScene();
    beginTechniquePass(techniquePass::shadowWork);
    // The frame's start cleared the stencil with colour and depth, and
    // nothing drawn since in this view writes it: the counting can start
    // without a clear of its own, which on a packed depth-stencil buffer
    // rewrites every pixel's depth as well.
    stencilClear = true;
    drawShadows(world, world.lightDir);
    if (volume_lab.showOverdraw) {
        // The same two passes again, every rasterised face counted; what the
        // frame itself drew stays in the counts.
        const shadowVolumeCounts counted = volume_counts;
        beginOverdrawCount();
        drawSilhouettes(world, world.lightDir, GL_FRONT, true);
        drawSilhouettes(world, world.lightDir, GL_BACK, true);
        showOverdraw();
        volume_counts = counted;
    }
    if (volume_lab.showLoops || volume_lab.showPrisms)
        drawVolumeLines(world, world.lightDir, volume_lab.showLoops, volume_lab.showPrisms);
}

// Enters in the techniques' common state and puts back what that state fixes
// (depth writes and colour on, GL_LESS, stencil test off); it leaves the
// fixed-function pipeline in force, and the current colour, stencil function
// and operations as it last set them, which nothing downstream relies on.
void shadowVolumes::drawShadows(const drawWorld& world, const V3f& L) {
    bool showVolumes = shadow_detail1 != 0;
    bool depthFail = shadow_detail2 != 0;

    volume_counts = shadowVolumeCounts();
    if (!stencilClear)
        glClear(GL_STENCIL_BUFFER_BIT);
    stencilClear = false;
    glUseProgramObjectARB(0);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 1, 255);
    if (showVolumes)
        glColor4f(1, 1, 0, 0.2f);
    else
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The incrementing pass comes first in both methods, so that GL_DECR's
    // clamp at 0 never eats a count that the other pass would have made.
    if (depthFail) {
        // Counts the prism faces behind the visible surface, so an eye
        // inside a prism counts right as well.
        glDepthFunc(GL_GREATER);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        drawSilhouettes(world, L, GL_BACK, true);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        drawSilhouettes(world, L, GL_FRONT, true);
        glDepthFunc(GL_LESS);
    } else {
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        drawSilhouettes(world, L, GL_FRONT, true);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        drawSilhouettes(world, L, GL_BACK, true);
    }

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (!showVolumes) {
        glStencilFunc(GL_NOTEQUAL, 0, 255);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        screenQuad(kShadowAlpha);
    }
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
}

// The loop runs clockwise seen from the light, so every triangle below winds
// counter-clockwise seen from outside its prism: GL's front faces are the
// ones whose outside the viewer sees. Leaves culling off, its mode as chosen.
void shadowVolumes::drawSilhouettes(const drawWorld& world, const V3f& L, unsigned int faces,
                                    bool caps) {
    bool skipBackFaces = shadow_detail3 != 0;

    glEnable(GL_CULL_FACE);
    switch (faces) {
    case GL_FRONT:
        glCullFace(GL_BACK);
        break;
    case GL_BACK:
        if (skipBackFaces) {
            glDisable(GL_CULL_FACE);
            return;
        }
        glCullFace(GL_FRONT);
        break;
    case GL_FRONT_AND_BACK:
        if (skipBackFaces)
            glCullFace(GL_BACK);
        else
            glDisable(GL_CULL_FACE);
        break;
    default:
        // Not a face selector: culling stays on with whatever mode was set.
        break;
    }

    // The first pass counts the prisms; a later one draws the same again.
    const bool firstPass = volume_counts.passes++ == 0;
    shadowPrism p;
    const std::vector<V3f>& rim = p.rim;
    const std::vector<V3f>& extruded = p.extruded;
    for (const drawObject& object : world.objects) {
        prismOf(world, object, L, p);
        if (firstPass) {
            volume_counts.prisms++;
            volume_counts.silhouettePoints += int(rim.size());
            volume_counts.triangles += int(2 * rim.size() - 2);
        }

        // The loop closes, so the strip closes the side wall.
        glBegin(GL_TRIANGLE_STRIP);
        for (size_t k = 0; k < rim.size(); k++) {
            glVertex3fv(&extruded[k].x);
            glVertex3fv(&rim[k].x);
        }
        glEnd();

        if (caps) {
            glBegin(GL_TRIANGLE_FAN);
            for (const V3f& e : extruded)
                glVertex3fv(&e.x);
            glEnd();
            // Reversed against the loop, so the near cap faces the light.
            glBegin(GL_TRIANGLES);
            for (size_t j = 0; j + 1 < rim.size(); j++) {
                glVertex3fv(&rim[0].x);
                glVertex3fv(&rim[j + 1].x);
                glVertex3fv(&rim[j].x);
            }
            glEnd();
            if (firstPass)
                volume_counts.triangles += int(extruded.size() - 2 + rim.size() - 1);
        }
    }
    glDisable(GL_CULL_FACE);
}
