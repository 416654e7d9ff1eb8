// The "Ground:" choice in the running program: the start ground draws every
// picture as if the large one had never been chosen; on the large ground the
// bodies land spread over it, every technique but the shadow map's fixed box
// shadows a body far out where the exact shadow falls (and the accuracy
// measure says where the box does not), and the reference's ground reaches
// the large ground's edges.
#include "support/app_fixture.h"

#include "app/display.h"
#include "frame/reset.h"
#include "frame/view_setup.h"
#include "measures/accuracy.h"
#include "measures/probe.h"
#include "measures/probe_pick.h"
#include "reference/exact.h"
#include "scene/capture.h"
#include "scene/object.h"
#include "scene/world.h"
#include "ui/master.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using V3f = qel::Vector3dT<float>;

class Ground : public AppTest {
protected:
    void TearDown() override { accuracy_requested = false; }

    // The figures of pane 0 of the frame just drawn.
    static accuracyFigures measured() {
        EXPECT_FALSE(pane_accuracy.empty());
        EXPECT_TRUE(!pane_accuracy.empty() && pane_accuracy[0].measured);
        return pane_accuracy.empty() ? accuracyFigures() : pane_accuracy[0].figures;
    }
};

// The gallery's light, tilted 30 degrees toward the back left.
viewSetup leaning(int technique) {
    viewSetup v;
    v.live.shadow_mode = technique;
    v.live.light1Mat = lightRotation(30, 120);
    return v;
}

// One large sphere resting 30 units out on the large ground, in place of
// the twenty, seen from above and in front of its shadow under the view's
// light and technique.
const V3f kFarBody(30, 4, 0.4f);
void showFarBody(viewSetup v) {
    v.live.ground_mode = kGroundLarge;
    v.eye = V3f(kFarBody.x + 0.3f, kFarBody.y - 2.5f, 2.0f);
    v.pitch = -40;
    applyView(v);
    drawObject o = mainObject->objects[0];
    o.radius = kFarBody.z;
    o.pos = qel::Vector3dT<double>(kFarBody);
    o.vel = qel::Vector3dT<double>(0, 0, 0);
    AppTest::place({o});
}

TEST_F(Ground, TheStartGroundDrawsAsIfTheLargeOneHadNeverBeenChosen) {
    // The panes' labels show their costs, new every second; only the
    // pictures are compared.
    void (*labels)() = strip_master.overlay;
    strip_master.overlay = nullptr;
    std::vector<viewSetup> views;
    for (int t = kTechniqueNone; t <= kTechniqueMaps; t++) {
        viewSetup v = leaning(t);
        v.steps = 60; // some bodies down, some still falling
        views.push_back(v);
    }
    viewSetup all = leaning(kTechniqueVolumes);
    all.live.compare_mode = compare_all_six;
    views.push_back(all);
    viewSetup exact = leaning(kTechniqueMaps);
    exact.live.compare_mode = compare_side_by_side;
    exact.live.compare_against = kTechniqueExact;
    views.push_back(exact);
    for (const viewSetup& v : views) {
        SCOPED_TRACE(std::string(shadow_mode_names[v.live.shadow_mode]) + ", compare " +
                     std::to_string(v.live.compare_mode));
        applyView(v);
        renderFrame(2);
        const std::vector<unsigned char> before = viewportPixels();
        viewSetup large = v;
        large.live.ground_mode = kGroundLarge;
        applyView(large);
        renderFrame(2);
        EXPECT_EQ(mainObject->groundHigh - mainObject->groundLow, 2 * kLargeGroundHalfWidth);
        const std::vector<unsigned char> onLarge = viewportPixels();
        applyView(v);
        renderFrame(2);
        EXPECT_EQ(mainObject->groundLow, kStartGroundLow);
        EXPECT_EQ(mainObject->groundHigh, kStartGroundHigh);
        EXPECT_EQ(mainObject->spread, kFallAreaHalfWidth);
        EXPECT_GT(differingPixels(before, onLarge), 0) << "the large ground shows another picture";
        EXPECT_EQ(differingPixels(before, viewportPixels()), 0);
    }
    strip_master.overlay = labels;
}

TEST_F(Ground, OnTheLargeGroundTheBodiesLandSpreadOverIt) {
    const double fallArea = kFallAreaHalfWidth;
    const struct {
        int ground;
        double spread; // ground_spread
        double half;   // the half-width the bodies are dropped over
    } cases[] = {
        {kGroundStart, kSpreadOfGround, fallArea},
        {kGroundStart, largestSpread(groundOf(kGroundStart)),
         largestSpread(groundOf(kGroundStart))},
        {kGroundLarge, kSpreadOfGround, kLargeGroundSpread},
        {kGroundLarge, 20, 20},
        {kGroundLarge, largestSpread(groundOf(kGroundLarge)),
         largestSpread(groundOf(kGroundLarge))},
    };
    // Thirty seconds on the fixed clock: every body has come to rest, or
    // all but, bouncing a hair high with no speed along the ground.
    const int restSteps = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE("ground " + std::to_string(c.ground) + ", spread " + std::to_string(c.half));
        viewSetup v;
        v.live.ground_mode = c.ground;
        v.live.ground_spread = c.spread;
        applyView(v);
        EXPECT_EQ(mainObject->spread, c.half);
        const std::vector<drawObject> start = makeBodies(drawWorld::kBodyCount);
        ASSERT_EQ(mainObject->objects.size(), start.size());
        double farthest = 0;
        int beyondFallArea = 0;
        for (size_t i = 0; i < start.size(); i++) {
            const drawObject& o = mainObject->objects[i];
            // Only the drop point moves: height, speed and everything else
            // are the body's own.
            EXPECT_EQ(o.pos.z, start[i].pos.z);
            EXPECT_EQ(o.radius, start[i].radius);
            EXPECT_EQ(o.vel.x, start[i].vel.x);
            // The body's own fall area lies within the spread.
            const double moveX = o.pos.x - start[i].pos.x, moveY = o.pos.y - start[i].pos.y;
            EXPECT_LE(std::max(std::fabs(moveX), std::fabs(moveY)), c.half - fallArea + 1e-9);
            farthest = std::max({farthest, std::fabs(o.pos.x), std::fabs(o.pos.y)});
            if (std::max(std::fabs(o.pos.x), std::fabs(o.pos.y)) > fallArea)
                beyondFallArea++;
        }
        if (c.half == fallArea) {
            EXPECT_EQ(beyondFallArea, 0);
        } else {
            // Spread over the whole square, not bunched in its middle.
            EXPECT_GT(farthest, 0.8 * c.half);
            EXPECT_GE(beyondFallArea, drawWorld::kBodyCount * 3 / 4);
        }
        advanceBodies(restSteps);
        for (const drawObject& o : mainObject->objects) {
            EXPECT_LT(std::hypot(o.vel.x, o.vel.y), 1e-3) << "at rest";
            EXPECT_LE(std::max(std::fabs(o.pos.x), std::fabs(o.pos.y)), c.half + kRollReach);
            EXPECT_GT(std::min(o.pos.x, o.pos.y), mainObject->groundLow);
            EXPECT_LT(std::max(o.pos.x, o.pos.y), mainObject->groundHigh);
        }
    }
}

TEST_F(Ground, EveryTechniqueShadowsABodyFarOutWhereTheExactShadowIs) {
    const struct {
        const char* what;
        int technique;
        int depthFlip;    // "Use Carmack depth-flip", the volumes' depth-fail counting
        double maxMissed; // share of the exact shadow's pixels the picture leaves lit
        double maxFalse;  // share of them the picture shadows where the exact shadow does not
        double minMissed; // and at least this share missed
    } rows[] = {
        // A blob of the body's size, laid along the light: near the shadow.
        {"Decal", kTechniqueDecal, 0, 0.2, 0.2, 0},
        {"Projected (no stencil)", kTechniqueProjected, 0, 0.05, 0.05, 0},
        {"Projected (stencil)", kTechniqueProjectedStencil, 0, 0.05, 0.05, 0},
        // The prism from the ideal sphere's outline, the rays against its facets.
        {"Shadow Volumes, depth-pass", kTechniqueVolumes, 0, 0.05, 0.1, 0},
        {"Shadow Volumes, depth-fail", kTechniqueVolumes, 1, 0.05, 0.1, 0},
        // The fixed box over the middle holds nothing of a body 30 units
        // out: its shadow is missed, but for the body's own side turned
        // from the light, which the lighting darkens too.
        {"Shadow Maps", kTechniqueMaps, 0, 1, 0.01, 0.95},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        viewSetup v = leaning(r.technique);
        v.live.shadow_detail2 = r.depthFlip;
        showFarBody(v);
        accuracy_requested = true;
        renderFrame(2);
        const accuracyFigures f = measured();
        ASSERT_GT(f.trulyShadowed, 4000) << "the exact shadow fills a fair part of the view";
        const double shadowed = double(f.trulyShadowed);
        EXPECT_LE(f.missed / shadowed, r.maxMissed);
        EXPECT_GE(f.missed / shadowed, r.minMissed);
        EXPECT_LE(f.falseShadow / shadowed, r.maxFalse);
    }
}

// From high above, where a near plane at kNearDistance lets the depth buffer
// step past the planar shadows' lift, the near plane moves out with the
// distance to the nearest surface and they keep their whole shadow.
TEST_F(Ground, SeenFromHighAboveThePlanarShadowsStayWhole) {
    const struct {
        int technique;
        float height;
    } rows[] = {
        {kTechniqueProjected, 60},        {kTechniqueProjected, 120},
        {kTechniqueProjectedStencil, 60}, {kTechniqueProjectedStencil, 120},
        {kTechniqueVolumes, 120},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(shadow_mode_names[r.technique]) + " from " +
                     std::to_string(r.height));
        viewSetup v = leaning(r.technique);
        v.live.ground_mode = kGroundLarge;
        v.eye = V3f(kFarBody.x, kFarBody.y, r.height);
        v.pitch = -89;
        applyView(v);
        // A body ten times the program's largest, so that its shadow still
        // covers some dozens of pixels from this high.
        drawObject o = mainObject->objects[0];
        o.radius = 2;
        o.pos = qel::Vector3dT<double>(kFarBody.x, kFarBody.y, o.radius);
        o.vel = qel::Vector3dT<double>(0, 0, 0);
        place({o});
        accuracy_requested = true;
        renderFrame(2);
        EXPECT_GT(mainObject->viewNear, kNearDistance);
        const accuracyFigures f = measured();
        ASSERT_GT(f.trulyShadowed, 50);
        EXPECT_LE(double(f.missed), 0.05 * double(f.trulyShadowed));
    }
}

// The near plane stays at kNearDistance within kNearDistance * kNearRatio of
// the ground or a body, and lies farther at that share of the distance to
// the nearest of them beyond it.
TEST_F(Ground, TheNearPlaneMovesOutOnlyFarFromEverything) {
    drawObject o = mainObject->objects[0];
    o.radius = 0.2;
    o.pos = qel::Vector3dT<double>(0, 0, 0.2);
    place({o});
    const double reach = o.radius * modelReach(model_mode);
    const double threshold = kNearDistance * kNearRatio;
    const struct {
        const char* what;
        V3f eye;
        double expected;
    } cases[] = {
        {"the start-up eye", kStartEye, kNearDistance},
        {"just within reach of the ground", V3f(50, 50, float(threshold) - 0.5f), kNearDistance},
        {"high above the ground, far from the body", V3f(50, 50, 80), 80 / kNearRatio},
        {"below the ground", V3f(50, 50, -40), 40 / kNearRatio},
        {"straight over the body, nearer it than the ground", V3f(0, 0, 60),
         (60 - 0.2 - reach) / kNearRatio},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(mainObject->nearDistance(c.eye), c.expected, 1e-6);
    }
}

TEST_F(Ground, TheProbeFindsTheExactShadowOfABodyFarOut) {
    showFarBody(leaning(kTechniqueVolumes));
    renderFrame(2);
    const V3f at = kFarBody;
    // Where the line from the body's centre along the light meets the ground.
    const V3f L = mainObject->lightDir;
    const qel::Vector3dT<double> shadow(at.x - L.x * at.z / L.z, at.y - L.y * at.z / L.z, 0);
    int x = 0, y = 0;
    windowPixel(shadow, x, y);
    probe_pick(x, glutGet(GLUT_WINDOW_HEIGHT) - 1 - y);
    renderFrame(1);
    const probeFacts* f = probe_facts();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->surface, probe_ground);
    EXPECT_TRUE(f->shadowed) << "the exact shadow";
    EXPECT_EQ(f->occluder, 0);
    EXPECT_NEAR(f->point.x, shadow.x, 0.05);
    EXPECT_NEAR(f->point.y, shadow.y, 0.05);
    probe_clear();
}

TEST_F(Ground, TheReferenceGroundCoversTheWholeLargeGround) {
    if (!rayTracerUnavailable().empty())
        FAIL() << "the ray tracer does not start here: " << rayTracerUnavailable();
    const struct {
        int ground;
        double low, high;
    } cases[] = {
        {kGroundLarge, -kLargeGroundHalfWidth, kLargeGroundHalfWidth},
        {kGroundStart, kStartGroundLow, kStartGroundHigh}, // and back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ground " + std::to_string(c.ground));
        viewSetup v;
        v.live.ground_mode = c.ground;
        applyView(v);
        place({});
        renderFrame(1);
        syncExactScene(*mainObject);
        // Straight down, just inside each corner and just outside each edge.
        const float inside = 0.05f;
        for (double x : {c.low, c.high})
            for (double y : {c.low, c.high}) {
                const float sx = x < 0 ? 1.0f : -1.0f, sy = y < 0 ? 1.0f : -1.0f;
                exactScene::surface hit;
                EXPECT_TRUE(exact_scene().nearest(
                    V3f(float(x) + sx * inside, float(y) + sy * inside, 1), V3f(0, 0, -1), &hit))
                    << "inside the corner at " << x << ", " << y;
                EXPECT_EQ(hit.body, exactScene::kHitGround);
                EXPECT_NEAR(hit.distance, 1, 1e-4);
                EXPECT_FALSE(exact_scene().nearest(V3f(float(x) - sx * inside, float(y) + sy, 1),
                                                   V3f(0, 0, -1), &hit))
                    << "beyond the edge at x " << x;
            }
    }
}

TEST_F(Ground, PickingAGroundPutsTheCameraAndTheBodiesOnIt) {
    for (int g = kGroundKinds - 1; g >= 0; g--) {
        SCOPED_TRACE("ground " + std::to_string(g));
        ground_mode = g;
        resetScene();
        renderFrame(1);
        const groundShape& shape = groundOf(g);
        for (int i = 0; i < 3; i++)
            EXPECT_EQ(camera[i], shape.eye[i]);
        EXPECT_EQ(mainObject->groundLow, shape.low);
        EXPECT_EQ(mainObject->groundHigh, shape.high);
        EXPECT_EQ(mainObject->spread, shape.spread);
    }
}

} // namespace
