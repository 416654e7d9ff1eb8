// Shadow volumes from the models' own edges, and "Per body" counting, in the
// running program: every model kind's welded mesh and its open edges, every
// volume closed (each edge of its triangles met once the other way), every
// pixel's count back at zero when the depth test is left out, the figures
// against the exact shadow, the counts and line views, and "Per body"
// against depth-pass and depth-fail.
#include "shadows/volumes.h"

#include "measures/accuracy.h"
#include "frame/view_setup.h"
#include "live/camera.h"
#include "scene/capture.h"
#include "shadows/lab.h"
#include "shadows/mesh_silhouette.h"

#include "body_scene.h"

#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using bodyscene::V3d;
using V3f = qel::Vector3dT<float>;

const int kKinds[] = {kModelSphere, kModelTeapot, kModelTorus, kModelPlane};

// The views the figures are promised in: the start view, the bodies after
// 150 steps of their fall, and the light tilted 45 degrees.
struct namedView {
    const char* name;
    viewSetup view;
};
std::vector<namedView> promisedViews(int kind, int source) {
    viewSetup start;
    start.live.model_mode = kind;
    start.live.volume_lab.source = source;
    viewSetup fallen = start;
    fallen.steps = 150;
    viewSetup tilted = start;
    tilted.live.light1Mat = lightRotation(45, 0);
    return {{"start", start}, {"150 steps", fallen}, {"45 degrees", tilted}};
}

// A volume is closed and wound one way when each of its triangles' edges,
// from corner to corner, is met exactly once the other way round.
int unmatchedEdges(const volumeTriangles& volume) {
    std::map<std::array<float, 6>, int> edges;
    for (const triangleList* list : {&volume.sides, &volume.nearCap, &volume.farCap})
        for (size_t t = 0; t + 9 <= list->size(); t += 9)
            for (int k = 0; k < 3; k++) {
                const float* a = &(*list)[t + size_t(3 * k)];
                const float* b = &(*list)[t + size_t(3 * ((k + 1) % 3))];
                edges[{a[0], a[1], a[2], b[0], b[1], b[2]}]++;
            }
    int unmatched = 0;
    for (const auto& e : edges) {
        const std::array<float, 6>& k = e.first;
        const auto back = edges.find({k[3], k[4], k[5], k[0], k[1], k[2]});
        unmatched += std::abs(e.second - (back == edges.end() ? 0 : back->second));
    }
    return unmatched;
}

// After the technique's own frame, the two passes again with the depth test
// always passing and counts that wrap: front faces add 1, back faces take
// 1, so with the eye outside every volume a closed one leaves 0 at every
// pixel it covers. Also how many pixels the front faces alone cover.
class balanceCheck : public shadowVolumes {
public:
    long frontCovered = 0;
    void draw(const drawWorld& world) override {
        shadowVolumes::draw(world);
        glUseProgramObjectARB(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 0, 255);
        glDepthFunc(GL_ALWAYS);
        glDepthMask(GL_FALSE);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilOp(GL_KEEP, GL_INCR_WRAP, GL_INCR_WRAP);
        drawSilhouettes(world, world.lightDir, GL_FRONT, true);
        frontCovered = bodyscene::nonZeroStencil();
        glStencilOp(GL_KEEP, GL_DECR_WRAP, GL_DECR_WRAP);
        drawSilhouettes(world, world.lightDir, GL_BACK, true);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glDisable(GL_STENCIL_TEST);
    }
};

class OwnEdges : public AppTest {
protected:
    void TearDown() override { accuracy_requested = false; }

    // Shadow Volumes' figures against the exact shadow in a view.
    static accuracyFigures figuresOf(const viewSetup& v) {
        accuracy_requested = true;
        applyView(v);
        renderFrame();
        accuracy_requested = false;
        return pane_accuracy.at(0).figures;
    }
};

TEST_F(OwnEdges, EachKindWeldsIntoItsMeshWithTheOpenEdgesItHas) {
    renderFrame();
    struct expected {
        int kind;
        int openLeast, openMost;
    };
    // The teapot is open at the lid's rim and the spout's tip, some 144
    // edges; the square is one sheet with its four sides open.
    const expected table[] = {
        {kModelSphere, 0, 0}, {kModelTeapot, 100, 200}, {kModelTorus, 0, 0}, {kModelPlane, 4, 4}};
    for (const expected& e : table) {
        SCOPED_TRACE(model_mode_names[e.kind]);
        const triangleList& drawn = modelTriangles(*mainObject, e.kind);
        const weldedMesh mesh = weldMesh(drawn, modelIsSheet(e.kind));
        ASSERT_GT(mesh.normals.size(), 0u);
        // Welding joins the corners the triangles share: far fewer vertices.
        EXPECT_LT(mesh.vertices.size(), drawn.size() / 3);
        EXPECT_GE(mesh.openEdges, e.openLeast);
        EXPECT_LE(mesh.openEdges, e.openMost);
        EXPECT_EQ(mesh.everyTriangleCasts, e.kind == kModelPlane);
    }
}

TEST_F(OwnEdges, EveryVolumeIsClosedForEveryKindAndLight) {
    renderFrame();
    const V3f lights[] = {{0, 0, 1},
                          {0.6f, 0, 0.8f},
                          {-0.3f, 0.5f, -0.81f},
                          {1, 0, 0},
                          {0.0f, 0.70710677f, 0.70710677f}};
    for (int kind : kKinds) {
        const weldedMesh mesh = weldMesh(modelTriangles(*mainObject, kind), modelIsSheet(kind));
        for (const V3f& L : lights) {
            SCOPED_TRACE(std::string(model_mode_names[kind]) + ", light " + std::to_string(L.x) +
                         " " + std::to_string(L.y) + " " + std::to_string(L.z));
            meshSilhouette silhouette;
            findSilhouette(mesh, L, silhouette);
            volumeTriangles volume;
            appendVolume(mesh, silhouette, qel::mat4::identity(), L, 20, volume);
            EXPECT_GT(volume.sides.size(), 0u);
            EXPECT_EQ(volume.nearCap.size(), volume.farCap.size());
            EXPECT_GT(volume.nearCap.size(), 0u);
            EXPECT_EQ(unmatchedEdges(volume), 0);
        }
    }
}

TEST_F(OwnEdges, EveryPixelsCountReturnsToZeroOnEveryModelKind) {
    balanceCheck check;
    for (int kind : kKinds)
        for (const namedView& nv : promisedViews(kind, kVolumesFromMesh)) {
            SCOPED_TRACE(std::string(model_mode_names[kind]) + ", " + nv.name);
            applyView(nv.view);
            drawWith(check);
            EXPECT_GT(check.frontCovered, 10000) << "the volumes are in view";
            EXPECT_EQ(bodyscene::nonZeroStencil(), 0);
        }
}

TEST_F(OwnEdges, EveryModelKindCastsItsOwnShadowWithinHalfAPercent) {
    for (int kind : kKinds)
        for (const namedView& nv : promisedViews(kind, kVolumesFromMesh)) {
            SCOPED_TRACE(std::string(model_mode_names[kind]) + ", " + nv.name);
            for (int passes : {kPassesDepthPass, kPassesDepthFail, kPassesPerBody}) {
                SCOPED_TRACE(stencil_pass_names[passes]);
                viewSetup v = nv.view;
                chooseStencilPasses(passes, v.live.volume_lab, v.live.shadow_detail2);
                const accuracyFigures f = figuresOf(v);
                EXPECT_GT(f.facing, 100000);
                EXPECT_LE(f.wrongPercent(), 0.5);
            }
        }
    // The bounding spheres miss the teapot's spout and handle and fill the
    // torus's hole: their own edges are what makes the difference.
    for (int kind : {kModelTeapot, kModelTorus}) {
        SCOPED_TRACE(model_mode_names[kind]);
        EXPECT_GT(figuresOf(promisedViews(kind, kVolumesFromSphere)[0].view).wrongPercent(), 2.0);
    }
}

TEST_F(OwnEdges, TheCountsAndTheLineViewsShowTheOwnEdges) {
    // One torus under an overhead light: its outline toward the light is
    // two rings, the outer and the hole's, where the sphere's is one loop;
    // seen from above, both show.
    viewSetup above;
    above.eye = {0.3f, -0.5f, 3.0f};
    above.pitch = -60;
    applyView(above);
    place({bodyscene::body(V3d(0.3, 1.0, 1.2), 0.5)});
    light1Mat = qel::mat4::identity();
    model_mode = kModelTorus;
    shadow_mode = kTechniqueVolumes;
    volume_lab.showLoops = true;
    const auto loopPixels = [] {
        const std::vector<unsigned char> px = viewportPixels();
        std::vector<bool> loop(px.size() / 4);
        for (size_t i = 0; i < loop.size(); i++)
            loop[i] = px[4 * i] > 230 && px[4 * i + 1] < 70 && px[4 * i + 2] < 70;
        return loop;
    };
    renderFrame();
    const shadowVolumeCounts sphere = volume_counts;
    const std::vector<bool> sphereLoop = loopPixels();
    volume_lab.source = kVolumesFromMesh;
    renderFrame();
    const shadowVolumeCounts own = volume_counts;
    const std::vector<bool> ownLoops = loopPixels();
    EXPECT_EQ(sphere.silhouettePoints, 17);
    int sphereOnly = 0, ownOnly = 0;
    for (size_t i = 0; i < ownLoops.size(); i++) {
        sphereOnly += sphereLoop[i] && !ownLoops[i];
        ownOnly += ownLoops[i] && !sphereLoop[i];
    }
    // The sphere's loop hangs round the torus; the own edges lie on it.
    EXPECT_GT(sphereOnly, 100);
    EXPECT_GT(ownOnly, 200);

    // Independently: the torus's triangles facing the light, each a cap at
    // both ends, and every silhouette edge a wall of two triangles and two points.
    const triangleList& drawn = modelTriangles(*mainObject, kModelTorus);
    const qel::mat4 placement = bodyPlacement(*mainObject, 0);
    int facing = 0;
    for (size_t t = 0; t + 9 <= drawn.size(); t += 9) {
        V3f c[3];
        for (int k = 0; k < 3; k++) {
            const qel::Vector4dT<float> w =
                V3f(drawn[t + 3 * k], drawn[t + 3 * k + 1], drawn[t + 3 * k + 2]) * placement;
            c[k] = V3f(w.x, w.y, w.z);
        }
        facing += qel::dot(qel::cross(c[1] - c[0], c[2] - c[0]), mainObject->lightDir) > 0;
    }
    EXPECT_EQ(own.prisms, 1);
    EXPECT_EQ(own.passes, 2);
    EXPECT_GT(own.silhouettePoints, 2 * 60) << "at least the two rings' 60 segments";
    EXPECT_EQ(own.triangles, 2 * facing + own.silhouettePoints);
}

// Pixels of a view where a volume's wall passes at the depth of the
// surface drawn, so that depth-pass and depth-fail may count them apart.
constexpr int kGrazedPixels = 10;

TEST_F(OwnEdges, PerBodyMissesNothingInsideAVolumeAndDrawsDepthPassAwayFromThem) {
    for (int source : {kVolumesFromSphere, kVolumesFromMesh}) {
        SCOPED_TRACE(volume_source_names[source]);
        // The eye-inside scenario's view: some bodies' volumes reach the
        // eye, the others not.
        viewSetup inside;
        inside.eye = {0.41f, 0.41f, 0.6f};
        inside.pitch = -70;
        inside.live.volume_lab.source = source;
        std::vector<std::vector<unsigned char>> stencil;
        std::vector<shadowVolumeCounts> counts;
        std::vector<accuracyFigures> figures;
        for (int passes : {kPassesDepthFail, kPassesPerBody}) {
            viewSetup v = inside;
            chooseStencilPasses(passes, v.live.volume_lab, v.live.shadow_detail2);
            figures.push_back(figuresOf(v));
            renderFrame();
            stencil.push_back(bodyscene::viewportStencil());
            counts.push_back(volume_counts);
        }
        int reaching = 0;
        for (size_t i = 0; i < mainObject->objects.size(); i++)
            reaching += volumeMayReachTheEye(*mainObject, int(i), mainObject->lightDir, camera,
                                             viewportAspect());
        EXPECT_GT(reaching, 0);
        EXPECT_LT(reaching, int(mainObject->objects.size()));
        int countsDiffer = 0, masksDiffer = 0;
        for (size_t i = 0; i < stencil[0].size(); i++) {
            countsDiffer += stencil[0][i] != stencil[1][i];
            masksDiffer += (stencil[0][i] != 0) != (stencil[1][i] != 0);
        }
        // Every pixel counts as with depth-fail, but for the odd one where
        // a wall grazes a body at the very depth drawn, which neither depth
        // test counts for the one body and both do for the other.
        EXPECT_LE(masksDiffer, kGrazedPixels);
        EXPECT_LE(countsDiffer, kGrazedPixels);
        if (source == kVolumesFromMesh) {
            EXPECT_EQ(figures[1].missed, 0);
        }
        EXPECT_EQ(figures[1].missed, figures[0].missed);
        // Each body's prism once, in as many passes: no more than depth-fail draws.
        EXPECT_EQ(counts[1].triangles, counts[0].triangles);
        EXPECT_EQ(counts[1].passes, counts[0].passes);

        // Away from the volumes "Per body" is depth-pass, pixel for pixel.
        for (const namedView& nv : promisedViews(kModelTeapot, source)) {
            SCOPED_TRACE(nv.name);
            viewSetup v = nv.view;
            applyView(v);
            renderFrame();
            const std::vector<unsigned char> depthPass = viewportPixels();
            v.live.volume_lab.passes = kPassesPerBody;
            applyView(v);
            renderFrame();
            EXPECT_EQ(differingPixels(viewportPixels(), depthPass), 0);
        }
    }
}

TEST_F(OwnEdges, TheStartDrawsTheBoundingSpheresWithTheStripsCounting) {
    const shadowVolumeLab start;
    EXPECT_EQ(start.source, kVolumesFromSphere);
    EXPECT_EQ(start.passes, kPassesFromTheBox);
    EXPECT_EQ(stencilPassesShown(start, shadow_detail2), kPassesDepthPass);
    // The own edges change the picture, and going back restores it exactly.
    model_mode = kModelTorus;
    renderFrame();
    const std::vector<unsigned char> before = viewportPixels();
    volume_lab.source = kVolumesFromMesh;
    renderFrame();
    EXPECT_GT(differingPixels(viewportPixels(), before), 1000);
    volume_lab.source = kVolumesFromSphere;
    renderFrame();
    EXPECT_EQ(differingPixels(viewportPixels(), before), 0);
}

} // namespace
