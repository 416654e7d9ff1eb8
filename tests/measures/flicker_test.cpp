// The flicker figure in the running program, along the scripted moves: no
// figure while nothing moves; "None" never flickers; a coarse shadow map
// flickers while a technique exact at the view all but does not; a shadow
// still on the surface does not flicker while the camera slides, one whose
// texels crawl does; the figure of a light move is what a count by hand
// makes of two frames' classes; a move drawn twice gives the same figures;
// and the count itself against hand-made frames.
#include "support/app_fixture.h"

#include "support/section_text.h"

#include "frame/move_player.h"
#include "frame/moves.h"
#include "frame/techniques.h"
#include "frame/view_setup.h"
#include "measures/accuracy.h"
#include "measures/flicker.h"
#include "reference/accuracy.h"
#include "ui/master.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The steps a case follows a move over: a third of a second.
constexpr int kSteps = 20;
// The bodies this many steps of the fixed clock into their fall, some down,
// some still falling, as the benchmark scores them.
constexpr int kFallSteps = 60;
// The most a shadow still on the surface reads along the slide, percent: a
// tenth of what the fixed High map read when each screen pixel was compared
// with itself (1 %, about its wrong share). What is left are the few pixels
// at the bodies' outlines and the spheres' rims, where neighbours around a
// point see it through another slope of the surface (0.06 % measured for
// High, 0.01 % for Low, 0.04 % for stable cascades).
constexpr double kStillShadowFlicker = 0.1;

// Every frame measured, and no move left playing by a case before.
class Flicker : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        stop_move();
        accuracy_requested = true;
    }
    void TearDown() override {
        stop_move();
        accuracy_requested = false;
    }
};

viewSetup startOf(int technique, int resolution = 0) {
    viewSetup v;
    v.live.shadow_mode = technique;
    v.live.shadowmap_res = resolution;
    v.steps = kFallSteps;
    return v;
}

// Pane 0's flicker summed over the pairs of a move's first steps, every
// pair checked to be a moving one.
flickerCounts along(const viewSetup& start, const char* move, accuracyFigures* wrong = nullptr) {
    const int m = scriptedMoveNamed(move);
    EXPECT_GE(m, 0) << move;
    flickerCounts total;
    for (int step = 0; step <= kSteps; step++) {
        applyView(moveView(m, start, step));
        AppTest::renderFrame(1);
        EXPECT_EQ(pane_flicker.size(), pane_accuracy.size());
        if (pane_flicker.empty())
            return total;
        if (wrong)
            wrong->add(pane_accuracy[0].figures);
        if (step == 0)
            continue;
        EXPECT_TRUE(pane_flicker[0].moving) << move << " step " << step;
        EXPECT_EQ(pane_flicker[0].counts.facing, pane_accuracy[0].figures.facing);
        total.add(pane_flicker[0].counts);
    }
    return total;
}

// While nothing moves, or only the bodies fall, there is no figure.
TEST_F(Flicker, NoFigureWhileTheCameraAndTheLightHoldStill) {
    viewSetup still = startOf(kTechniqueMaps, 2);
    applyView(still);
    renderFrame(3);
    ASSERT_FALSE(pane_flicker.empty());
    EXPECT_FALSE(pane_flicker[0].moving);
    EXPECT_TRUE(pane_accuracy[0].measured);
    viewSetup falling = still;
    falling.live.model_anim = kAnimationFast;
    applyView(falling);
    renderFrame(3);
    EXPECT_FALSE(pane_flicker[0].moving);
    // A frame not measured breaks the pair: the next one has no figure either.
    applyView(moveView(scriptedMoveNamed("slide"), still, 1));
    accuracy_requested = false;
    renderFrame(1);
    accuracy_requested = true;
    applyView(moveView(scriptedMoveNamed("slide"), still, 2));
    renderFrame(1);
    EXPECT_FALSE(pane_flicker[0].moving);
    applyView(moveView(scriptedMoveNamed("slide"), still, 3));
    renderFrame(1);
    EXPECT_TRUE(pane_flicker[0].moving);
}

struct flickerRow {
    const char* what;
    viewSetup start;
    const char* move;
    double atLeast, atMost; // percent over the pairs
};

// "None" never reads a pixel shadowed, so nothing of it can flicker; the
// volumes from the model's own edges are exact at the view but for the
// facets' rounding at the outlines, which the slide sweeps over a few
// pixels; the coarse map's stair steps crawl over the surface as the light
// turns.
TEST_F(Flicker, ACoarseMapFlickersWhereAnExactTechniqueDoesNot) {
    viewSetup ownEdges = startOf(kTechniqueVolumes);
    ownEdges.live.volume_lab.source = kVolumesFromMesh;
    const flickerRow rows[] = {
        {"None, slide", startOf(kTechniqueNone), "slide", 0, 0},
        {"None, light", startOf(kTechniqueNone), "light", 0, 0},
        {"volumes from the own edges, slide", ownEdges, "slide", 0, 0.15},
        {"volumes from the own edges, light", ownEdges, "light", 0, 0.15},
        {"Shadow Maps Low, light", startOf(kTechniqueMaps, kResolutionLow), "light", 0.2, 100},
    };
    std::vector<double> percents;
    for (const flickerRow& r : rows) {
        SCOPED_TRACE(r.what);
        const flickerCounts f = along(r.start, r.move);
        EXPECT_GT(f.facing, 10000 * kSteps);
        EXPECT_GE(f.percent(), r.atLeast);
        EXPECT_LE(f.percent(), r.atMost);
        percents.push_back(f.percent());
    }
    // The coarse map against the exact volumes along the light's move.
    EXPECT_GT(percents[4], 5 * percents[3]);
}

viewSetup cascades(int stable) {
    viewSetup v = startOf(kTechniqueMaps);
    v.live.map_lab.covers = kCoversCascades;
    v.live.map_lab.cascades = kMaxCascades;
    v.live.map_lab.stable = stable;
    return v;
}

// The fixed box over the middle of the ground never moves, so its shadow,
// stair steps and all, stays still on the surface while the camera slides:
// only the few pixels where a texel's edge passes between the resampled
// neighbours' readings are left. Cascades fitted to the view each frame move
// their boxes by a fraction of a texel and their edges crawl, unless stable
// texels hold the boxes to whole texels.
TEST_F(Flicker, AShadowStillOnTheSurfaceDoesNotFlickerWhileTheCameraSlides) {
    const flickerCounts fixed = along(startOf(kTechniqueMaps, kResolutionHigh), "slide");
    const flickerCounts coarse = along(startOf(kTechniqueMaps, kResolutionLow), "slide");
    const flickerCounts crawling = along(cascades(kStableOff), "slide");
    const flickerCounts stable = along(cascades(kStableOn), "slide");
    for (const flickerCounts* f : {&fixed, &coarse, &crawling, &stable})
        EXPECT_GT(f->facing, 10000 * kSteps);
    EXPECT_LE(fixed.percent(), kStillShadowFlicker);
    EXPECT_LE(coarse.percent(), kStillShadowFlicker);
    EXPECT_LE(stable.percent(), kStillShadowFlicker);
    EXPECT_GT(crawling.percent(), 3 * stable.percent());
    EXPECT_GT(crawling.percent(), kStillShadowFlicker);
}

bool readable(std::uint8_t c) {
    return c == class_lit || c == class_shadowed || c == class_false_shadow || c == class_missed;
}

// The figure of one pair of the light's move against a count by hand of
// the two frames' classes: with the camera still each pixel is compared
// with itself, and counts where both are read, the truth (shadowed or
// missed) is the same and the shown reading (shadowed or false shadow) is not.
TEST_F(Flicker, TheFigureOfALightMoveIsAHandCountOfTwoFrames) {
    const int light = scriptedMoveNamed("light");
    const viewSetup start = startOf(kTechniqueMaps, kResolutionLow);
    for (int step : {5, 12}) {
        SCOPED_TRACE(step);
        applyView(moveView(light, start, step));
        renderFrame(1);
        const flickerFrame earlier = flicker_frame(0);
        applyView(moveView(light, start, step + 1));
        renderFrame(1);
        const flickerFrame& later = flicker_frame(0);
        ASSERT_EQ(earlier.classes.size(), later.classes.size());
        ASSERT_TRUE(earlier.clipFromWorld == later.clipFromWorld);
        ASSERT_TRUE(pane_flicker[0].moving);
        long facing = 0, flickering = 0;
        for (size_t i = 0; i < later.classes.size(); i++) {
            const std::uint8_t a = earlier.classes[i], b = later.classes[i];
            if (b != class_left_out)
                facing++;
            if (!readable(a) || !readable(b))
                continue;
            const bool truthA = a == class_shadowed || a == class_missed;
            const bool truthB = b == class_shadowed || b == class_missed;
            const bool shownA = a == class_shadowed || a == class_false_shadow;
            const bool shownB = b == class_shadowed || b == class_false_shadow;
            if (truthA == truthB && shownA != shownB)
                flickering++;
        }
        EXPECT_GT(flickering, 0);
        EXPECT_EQ(pane_flicker[0].counts.flickering, flickering);
        EXPECT_EQ(pane_flicker[0].counts.facing, facing);
        EXPECT_EQ(facing, pane_accuracy[0].figures.facing);
        EXPECT_DOUBLE_EQ(pane_flicker[0].counts.percent(), 100.0 * flickering / facing);
    }
}

// A move drawn twice draws the same frames: the same figures to the pixel.
TEST_F(Flicker, AMoveDrawnTwiceGivesTheSameFigures) {
    const struct {
        const char* move;
        viewSetup start;
    } moves[] = {{"slide", cascades(kStableOff)},
                 {"light", startOf(kTechniqueMaps, kResolutionLow)}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.move);
        accuracyFigures wrongA, wrongB;
        const flickerCounts a = along(m.start, m.move, &wrongA);
        const flickerCounts b = along(m.start, m.move, &wrongB);
        EXPECT_EQ(a.flickering, b.flickering);
        EXPECT_EQ(a.facing, b.facing);
        EXPECT_EQ(wrongA.falseShadow, wrongB.falseShadow);
        EXPECT_EQ(wrongA.missed, wrongB.missed);
        EXPECT_GT(a.flickering, 0);
    }
}

std::string accuracySectionText() {
    const exploreWindow::section* s = sectionTitled(strip_master.explore, "Accuracy");
    EXPECT_NE(s, nullptr);
    return s ? textOf(*s) : std::string();
}

// A move played in the program: each frame draws its next step, the
// section shows the pair's flicker under the figures, and says there is
// none once the move is over; a held key ends a move at once.
TEST_F(Flicker, APlayedMoveShowsItsFlickerInTheSection) {
    const viewSetup still = startOf(kTechniqueMaps, 2);
    applyView(still);
    renderFrame(2);
    const std::string stillText = accuracySectionText();
    EXPECT_NE(stillText.find("Flicker: none while neither the camera nor the light moves"),
              std::string::npos)
        << stillText;
    EXPECT_EQ(stillText.find(": flicker "), std::string::npos) << stillText;
    const int slide = scriptedMoveNamed("slide");
    const viewSetup from = current_move_start();
    EXPECT_NEAR(from.yaw, still.yaw, 1e-4);
    EXPECT_NEAR(from.pitch, still.pitch, 1e-4);
    const int steps = 4;
    play_move(slide, from, steps);
    for (int step = 0; step <= steps; step++) {
        renderFrame(1);
        EXPECT_LT(qel::length(camera - moveView(slide, from, step).eye), 1e-6f) << step;
    }
    ASSERT_TRUE(pane_flicker[0].moving);
    char line[64];
    std::snprintf(line, sizeof line, "Shadow Maps: flicker %.2f %%\n",
                  pane_flicker[0].counts.percent());
    const std::string movingText = accuracySectionText();
    EXPECT_NE(movingText.find(line), std::string::npos) << movingText;
    EXPECT_EQ(movingText.find("Flicker: none"), std::string::npos) << movingText;
    renderFrame(2);
    EXPECT_EQ(move_playing(), -1);
    EXPECT_FALSE(pane_flicker[0].moving);
    EXPECT_LT(qel::length(camera - moveView(slide, from, steps).eye), 1e-6f);

    play_move(slide, from, steps);
    camera_keyboard('x', 0, 0);
    renderFrame(1);
    camera_keyboardUp('x', 0, 0);
    EXPECT_EQ(move_playing(), -1);
    // A view set-up, a scenario's click, puts its own camera in place, and
    // the light ball its light: the move leaves them there.
    play_move(slide, from, steps);
    renderFrame(2);
    applyView(still);
    renderFrame(1);
    EXPECT_EQ(move_playing(), -1);
    EXPECT_LT(qel::length(camera - still.eye), 1e-6f);
    const int light = scriptedMoveNamed("light");
    play_move(light, from, steps);
    renderFrame(2);
    const qel::mat4 turned = lightRotation(20, 90);
    light1Mat = turned;
    renderFrame(1);
    EXPECT_EQ(move_playing(), -1);
    EXPECT_EQ(light1Mat, turned);
}

// A frame of width x height pixels, one class each, under a camera that
// looks down the z axis at no perspective: pixel (x, y) sees the plane z = 0
// at (x + 0.5 + shift, y + 0.5), every point at the depth kDepth (clip w),
// at which a pixel spans as much of it as in the program's view.
constexpr float kDepth = 400;
flickerFrame frameOf(const std::vector<std::uint8_t>& classes, int width, int height, float shift) {
    flickerFrame f;
    f.classes = classes;
    f.width = width;
    f.height = height;
    f.clipFromWorld[0][0] = 2 * kDepth / float(width);
    f.clipFromWorld[1][1] = 2 * kDepth / float(height);
    f.clipFromWorld[3][0] = -kDepth * (1 + 2 * shift / float(width));
    f.clipFromWorld[3][1] = -kDepth;
    f.clipFromWorld[3][3] = kDepth;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            f.points.push_back({float(x) + 0.5f + shift, float(y) + 0.5f, 0});
    return f;
}

// The counting alone, with no GL, the camera still: each pair of classes a
// pixel can have.
TEST(FlickerCount, EachPairOfClassesCountsAsItsReadingsSay) {
    const struct {
        std::uint8_t before, after;
        bool flickers;
    } pairs[] = {
        {class_lit, class_false_shadow, true}, // truly lit, shown shadowed now
        {class_shadowed, class_missed, true},  // truly shadowed, shown lit now
        {class_false_shadow, class_lit, true},
        {class_lit, class_shadowed, false}, // the truth changed too
        {class_missed, class_false_shadow, false},
        {class_lit, class_lit, false},
        {class_shadowed, class_shadowed, false},
        {class_false_shadow, class_false_shadow, false}, // wrong, but steadily
        {class_indistinct, class_false_shadow, false},
        {class_lit, class_indistinct, false},
        {class_left_out, class_false_shadow, false},
    };
    std::vector<std::uint8_t> before, after;
    long expected = 0;
    for (const auto& p : pairs) {
        before.push_back(p.before);
        after.push_back(p.after);
        expected += p.flickers;
        const flickerCounts one =
            countFlicker(frameOf({p.before}, 1, 1, 0), frameOf({p.after}, 1, 1, 0));
        EXPECT_EQ(one.flickering, p.flickers ? 1 : 0) << int(p.before) << " " << int(p.after);
        EXPECT_EQ(one.facing, p.after == class_left_out ? 0 : 1);
    }
    const int n = int(after.size());
    const flickerCounts all = countFlicker(frameOf(before, n, 1, 0), frameOf(after, n, 1, 0));
    EXPECT_EQ(all.flickering, expected);
    EXPECT_EQ(all.facing, long(n));
    // Pictures of two sizes are no pair.
    before.pop_back();
    const flickerCounts sizes = countFlicker(frameOf(before, n - 1, 1, 0), frameOf(after, n, 1, 0));
    EXPECT_EQ(sizes.flickering, 0);
    EXPECT_EQ(sizes.facing, 0);
}

// One row of pixels' classes, by where their points lie on the plane: the
// shown shadow left of shownEdge, the true one left of truthEdge.
std::vector<std::uint8_t> edgeRow(int width, int height, float shift, float shownEdge,
                                  float truthEdge) {
    std::vector<std::uint8_t> classes;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            const float at = float(x) + 0.5f + shift;
            const bool shown = at < shownEdge, truly = at < truthEdge;
            classes.push_back(shown ? (truly ? class_shadowed : class_false_shadow)
                                    : (truly ? class_missed : class_lit));
        }
    return classes;
}

// The count with the camera moved, against frames made by hand: the later
// pixels' points go back into the earlier frame's pixels, and a pixel
// counts only where every earlier reading around its point differs.
TEST(FlickerCount, AMovedCameraComparesTheSamePointOfTheSurface) {
    constexpr int kWidth = 12, kHeight = 3;
    constexpr float kNoTruth = -100; // truly lit everywhere
    const struct {
        const char* what;
        float shiftBefore, shiftAfter; // the camera, in pixels
        float shownBefore, shownAfter; // the shown shadow's edge on the plane
        float truthBefore, truthAfter;
        float nearer; // the earlier frame's points this much nearer the eye
        long flickering;
    } cases[] = {
        {"a still wrong edge, a third of a pixel on", 0, 0.3f, 6, 6, kNoTruth, kNoTruth, 0, 0},
        {"a still wrong edge, two thirds of a pixel back", 0.2f, -0.45f, 6, 6, kNoTruth, kNoTruth,
         0, 0},
        {"a still right edge, half a pixel on", 0, 0.5f, 6, 6, 6, 6, 0, 0},
        {"a still edge, three whole pixels on", 0, 3, 6, 6, kNoTruth, kNoTruth, 0, 0},
        // Centres 4.8 and 5.8 shadowed now, each of their earlier readings
        // (4.5, 5.5 and 6.5) lit.
        {"a wrong edge crawling two units", 0, 0.3f, 4, 6, kNoTruth, kNoTruth, 0, 2 * kHeight},
        {"a wrong edge crawling back, the camera sliding back", 0, -0.3f, 6, 4, kNoTruth, kNoTruth,
         0, 2 * kHeight},
        // The shown shadow follows the true one: the scene's change.
        {"a true edge moving with the shadow", 0, 0.3f, 4, 6, 4, 6, 0, 0},
        // A third of a unit of crawl against a third of a pixel of slide:
        // each new point has one earlier neighbour on its own side.
        {"an edge crawling less than a pixel", 0, 0.3f, 6, 6.3f, kNoTruth, kNoTruth, 0, 0},
        // The earlier frame saw something else in front: no earlier reading.
        {"disoccluded", 0, 0.3f, 4, 6, kNoTruth, kNoTruth, 0.1f * kDepth, 0},
        // Eight pixels on: of the eight the edge crawled over (10.5 to 17.5
        // on the plane) the two whose points were on screen before count.
        {"a crawl mostly off screen before", 0, 8, 10, 18, kNoTruth, kNoTruth, 0, 2 * kHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        flickerFrame before =
            frameOf(edgeRow(kWidth, kHeight, c.shiftBefore, c.shownBefore, c.truthBefore), kWidth,
                    kHeight, c.shiftBefore);
        for (qel::Vector3dT<float>& p : before.points)
            p.z += c.nearer;
        const flickerFrame after =
            frameOf(edgeRow(kWidth, kHeight, c.shiftAfter, c.shownAfter, c.truthAfter), kWidth,
                    kHeight, c.shiftAfter);
        const flickerCounts f = countFlicker(before, after);
        EXPECT_EQ(f.facing, long(kWidth * kHeight));
        EXPECT_EQ(f.flickering, c.flickering);
    }
}

} // namespace
