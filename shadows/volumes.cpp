// Stencil shadow volumes, the start-up technique: every body's silhouette
// is extruded 20 units away from the light into a closed prism, the stencil
// buffer counts per pixel how many prisms hold the visible surface, and every
// counted pixel is darkened once. Hard shadows on every surface, the bodies
// included, at the price of fill rate: each prism is rasterised twice over
// the whole of its screen area. The silhouette is the bounding sphere's loop
// (exact for spheres only) or the model's own edges (exact for every model).
// Depth-pass counting fails when the eye sits inside a prism; depth-fail
// counting does not, but needs the caps; "Per body" takes depth-fail only
// for the bodies whose volume may reach the eye.
#include "shadows/volumes.h"

#include "live/camera.h"
#include "live/settings.h"
#include "scene/world.h"
#include "shadows/lab.h"
#include "shadows/mesh_silhouette.h"
#include "shadows/overdraw.h"
#include "shadows/projected.h"
#include "shadows/silhouette.h"

#include <GL/glew.h>
#include <cmath>
#include <vector>

using V3f = qel::Vector3dT<float>;

// How far a prism reaches away from the light: from bodies at most about 2
// units high it reaches the ground unless the light is within some 6 degrees
// of the horizon, and it stays finite, its far cap well inside the far plane
// where depth-fail counting needs it.
static const float kExtrusion = 20.0f;

// The own edges' caps lie on the lit faces the scene drew, through another
// transform (the bodies' through the modelview, the caps' here); pushed
// this far behind them in depth, in polygon-offset factor and units, a cap
// never shadows the face it lies on: one unit of the depth buffer's step
// beyond the transforms' rounding, a factor of one for faces seen at a
// slant. Only the caps move: the walls, which make every edge of a shadow
// on the ground, stay where they are.
constexpr float kCapOffsetFactor = 1.0f;
constexpr float kCapOffsetUnits = 2.0f;

// How far the own edges' lines come forward in the depth buffer's range: a
// surface seen in the scene changes its depth by some 3e-5 from one pixel to
// the next at a few units from the eye.
constexpr double kEdgeLineLift = 1e-4;

void prismOf(const drawWorld& world, const drawObject& object, const V3f& L, shadowPrism& out) {
    silhoutteAccum loop;
    object.getSilhouette(world, L, loop);
    out.rim.swap(loop.points);
    const V3f away = L * kExtrusion;
    out.extruded.clear();
    for (const V3f& p : out.rim)
        out.extruded.push_back(p - away);
}

// A kind's welded mesh, made at its first use from the triangles captured.
static const weldedMesh& ownMesh(const drawWorld& world, int kind) {
    static weldedMesh meshes[kModelKinds];
    static bool welded[kModelKinds] = {};
    if (!welded[kind]) {
        meshes[kind] = weldMesh(modelTriangles(world, kind), modelIsSheet(kind));
        welded[kind] = true;
    }
    return meshes[kind];
}

void buildMeshVolumes(const drawWorld& world, const V3f& L, meshVolumes& out) {
    out.triangles.sides.clear();
    out.triangles.nearCap.clear();
    out.triangles.farCap.clear();
    out.sideStart.assign(1, 0);
    out.capStart.assign(1, 0);
    const bool kind = model_mode >= 0 && model_mode < kModelKinds;
    static meshSilhouette silhouette;
    for (size_t i = 0; i < world.objects.size(); i++) {
        if (kind) {
            const weldedMesh& mesh = ownMesh(world, model_mode);
            const qel::mat4 placement = bodyPlacement(world, int(i));
            findSilhouette(mesh, lightInModel(placement, L), silhouette);
            appendVolume(mesh, silhouette, placement, L, kExtrusion, out.triangles);
        }
        out.sideStart.push_back(out.triangles.sides.size() / 9);
        out.capStart.push_back(out.triangles.nearCap.size() / 9);
    }
}

bool volumeMayReachTheEye(const drawWorld& world, int body, const V3f& L, const V3f& eye,
                          double aspect) {
    const drawObject& o = world.objects[size_t(body)];
    const qel::Vector4dT<float> placed = V3f(o.pos) * world.modelMat;
    const V3f c(placed.x, placed.y, placed.z);
    // The sphere's loop lies on the radius; the own edges within the model's reach.
    const double reach = volume_lab.source == kVolumesFromMesh
                             ? std::fabs(o.radius) * modelReach(model_mode)
                             : std::fabs(o.radius);
    // The eye's distance from the segment c .. c - kExtrusion L, the axis
    // of the swept ball that holds the volume.
    const V3f toEye = eye - c;
    float along = -qel::dot(toEye, L);
    along = along < 0 ? 0 : along > kExtrusion ? kExtrusion : along;
    const V3f apart = toEye + L * along;
    const double clearance = reach + nearCornerDistance(aspect, world.viewNear);
    return double(qel::dot(apart, apart)) <= clearance * clearance;
}

namespace {

// Every vertex of a run of triangles, as GL_LINES: each wall's pair of
// triangles (far to, near to, far from), (far from, near to, near from)
// gives its edge on the body, its swept copy, or the two sweeps between.
enum wallLine { kWallSilhouette, kWallSwept, kWallSides };
void wallLines(const meshVolumes& v, size_t body, wallLine which) {
    for (size_t t = v.sideStart[body]; t < v.sideStart[body + 1]; t += 2) {
        const float* w = &v.triangles.sides[t * 9];
        // Corners: 0 far to, 1 near to, 2 far from, 5 near from.
        const int ends[3][4] = {{5, 1, -1, -1}, {2, 0, -1, -1}, {5, 2, 1, 0}};
        for (int k : ends[which])
            if (k >= 0)
                glVertex3fv(w + 3 * k);
    }
}

// The lab's line views, drawn depth-tested over the finished frame through
// the fixed-function pipeline: the loops on the bodies, or every edge of the
// prisms (both loops and the side edges between them); with the own edges,
// the silhouette edges, and their sweeps.
void drawVolumeLines(const drawWorld& world, const V3f& L, const meshVolumes& own, bool loops,
                     bool prisms) {
    glUseProgramObjectARB(0);
    if (volume_lab.source == kVolumesFromMesh) {
        // The own edges lie on the surfaces drawn: lifted toward the eye
        // by a few pixels' change of depth, they show where they are in
        // front and stay hidden behind the bodies.
        glDepthRange(0, 1 - kEdgeLineLift);
        for (size_t i = 0; i + 1 < own.sideStart.size(); i++) {
            glBegin(GL_LINES);
            if (loops) {
                glColor4fv(&kLoopColour.x);
                wallLines(own, i, kWallSilhouette);
            }
            if (prisms) {
                glColor4fv(&kPrismEdgeColour.x);
                if (!loops)
                    wallLines(own, i, kWallSilhouette);
                wallLines(own, i, kWallSwept);
                wallLines(own, i, kWallSides);
            }
            glEnd();
        }
        glDepthRange(0, 1);
        return;
    }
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

// Triangles first to one past last of a list, as a vertex array.
void drawRun(const triangleList& list, size_t first, size_t last) {
    if (last <= first)
        return;
    glVertexPointer(3, GL_FLOAT, 0, list.data());
    glDrawArrays(GL_TRIANGLES, GLint(first * 3), GLsizei((last - first) * 3));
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
        // What depth-pass counting drew, as it drew it.
        nearCapsHidden = volume_lab.source == kVolumesFromMesh &&
                         stencilPassesShown(volume_lab, shadow_detail2) == kPassesDepthPass;
        drawSilhouettes(world, world.lightDir, GL_FRONT, true);
        drawSilhouettes(world, world.lightDir, GL_BACK, true);
        nearCapsHidden = false;
        showOverdraw();
        volume_counts = counted;
    }
    if (volume_lab.showLoops || volume_lab.showPrisms)
        drawVolumeLines(world, world.lightDir, own, volume_lab.showLoops, volume_lab.showPrisms);
}

// Enters in the techniques' common state and puts back what that state fixes
// (depth writes and colour on, GL_LESS, stencil test off); it leaves the
// fixed-function pipeline in force, and the current colour, stencil function
// and operations as it last set them, which nothing downstream relies on.
void shadowVolumes::drawShadows(const drawWorld& world, const V3f& L) {
    bool showVolumes = shadow_detail1 != 0;
    const int passes = stencilPassesShown(volume_lab, shadow_detail2);
    const bool perBody = passes == kPassesPerBody;
    bool depthFail = passes == kPassesDepthFail;

    volume_counts = shadowVolumeCounts();
    counted.assign(world.objects.size(), 0);
    if (volume_lab.source == kVolumesFromMesh)
        buildMeshVolumes(world, L, own);
    // "Per body": the bodies that may reach the eye count depth-fail, the
    // others depth-pass; each body's count is its own, so the two sums add.
    size_t nearCount = 0;
    if (perBody) {
        nearBodies.assign(world.objects.size(), 0);
        const double aspect = viewportAspect();
        for (size_t i = 0; i < world.objects.size(); i++) {
            nearBodies[i] = volumeMayReachTheEye(world, int(i), L, camera, aspect);
            nearCount += size_t(nearBodies[i]);
        }
        depthFail = nearCount == world.objects.size() && nearCount > 0;
    }
    const bool mixed = perBody && nearCount > 0 && !depthFail;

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
    auto depthFailPasses = [&] {
        // Counts the prism faces behind the visible surface, so an eye
        // inside a prism counts right as well.
        glDepthFunc(GL_GREATER);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        drawSilhouettes(world, L, GL_BACK, true);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        drawSilhouettes(world, L, GL_FRONT, true);
        glDepthFunc(GL_LESS);
    };
    auto depthPassPasses = [&] {
        nearCapsHidden = volume_lab.source == kVolumesFromMesh;
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        drawSilhouettes(world, L, GL_FRONT, true);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        drawSilhouettes(world, L, GL_BACK, true);
        nearCapsHidden = false;
    };
    if (mixed) {
        // Each group's count ends at or above 0 on its own, so neither
        // group's clamp at 0 eats the other's.
        selected.assign(nearBodies.size(), 0);
        for (size_t i = 0; i < nearBodies.size(); i++)
            selected[i] = !nearBodies[i];
        depthPassPasses();
        selected.swap(nearBodies);
        depthFailPasses();
        selected.clear();
        // Each body was counted by one group's passes.
        volume_counts.passes /= 2;
    } else if (depthFail) {
        depthFailPasses();
    } else {
        depthPassPasses();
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

    volume_counts.passes++;
    if (counted.size() != world.objects.size())
        counted.assign(world.objects.size(), 0);
    if (volume_lab.source == kVolumesFromMesh) {
        drawMeshVolumes(world, caps);
        glDisable(GL_CULL_FACE);
        return;
    }
    shadowPrism p;
    const std::vector<V3f>& rim = p.rim;
    const std::vector<V3f>& extruded = p.extruded;
    for (size_t i = 0; i < world.objects.size(); i++) {
        if (!selected.empty() && !selected[i])
            continue;
        prismOf(world, world.objects[i], L, p);
        // Every pass draws the same prism; the counts hold it once.
        const bool first = !counted[i];
        counted[i] = 1;
        if (first) {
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
            if (first)
                volume_counts.triangles += int(extruded.size() - 2 + rim.size() - 1);
        }
    }
    glDisable(GL_CULL_FACE);
}

// The own edges' volumes of this frame (drawShadows built them), with the
// culling the caller set. The caps go behind the faces they lie on
// (kCapOffsetFactor); depth clamping keeps a far cap that would lie beyond
// the far plane from being clipped away, which would open the volume for
// depth-fail, and changes nothing else of the frame: the projection, and so
// every depth the scene wrote, stays as it is. Puts back the client state,
// the offset and the clamping.
void shadowVolumes::drawMeshVolumes(const drawWorld& world, bool caps) {
    const bool clamp = GLEW_ARB_depth_clamp || GLEW_VERSION_3_2;
    if (clamp)
        glEnable(GL_DEPTH_CLAMP);
    glEnableClientState(GL_VERTEX_ARRAY);
    const size_t bodies = own.sideStart.size() - 1;
    for (size_t i = 0; i < bodies && i < world.objects.size(); i++) {
        if (!selected.empty() && !selected[i])
            continue;
        const bool first = !counted[i];
        counted[i] = 1;
        if (first) {
            const size_t sides = own.sideStart[i + 1] - own.sideStart[i];
            volume_counts.prisms++;
            volume_counts.silhouettePoints += int(sides); // two triangles, two ends a wall
            volume_counts.triangles += int(sides + 2 * (own.capStart[i + 1] - own.capStart[i]));
        }
        const volumeTriangles& t = own.triangles;
        drawRun(t.sides, own.sideStart[i], own.sideStart[i + 1]);
        if (caps) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(kCapOffsetFactor, kCapOffsetUnits);
            if (!nearCapsHidden)
                drawRun(t.nearCap, own.capStart[i], own.capStart[i + 1]);
            drawRun(t.farCap, own.capStart[i], own.capStart[i + 1]);
            glPolygonOffset(0, 0);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    if (clamp)
        glDisable(GL_DEPTH_CLAMP);
}
