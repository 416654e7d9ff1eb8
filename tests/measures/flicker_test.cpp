// The flicker figure in the running program, along the scripted moves: no
// figure while nothing moves; "None" never flickers; a coarse shadow map
// flickers while a technique exact at the view all but does not; the figure
// is what a count by hand makes of two frames' classes; and a move drawn
// twice gives the same figures.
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
// pixels; the coarse map's stair steps flicker in both moves.
TEST_F(Flicker, ACoarseMapFlickersWhereAnExactTechniqueDoesNot) {
    viewSetup ownEdges = startOf(kTechniqueVolumes);
    ownEdges.live.volume_lab.source = kVolumesFromMesh;
    const flickerRow rows[] = {
        {"None, slide", startOf(kTechniqueNone), "slide", 0, 0},
        {"None, light", startOf(kTechniqueNone), "light", 0, 0},
        {"volumes from the own edges, slide", ownEdges, "slide", 0, 0.15},
        {"volumes from the own edges, light", ownEdges, "light", 0, 0.15},
        {"Shadow Maps Low, slide", startOf(kTechniqueMaps, 2), "slide", 0.7, 100},
        {"Shadow Maps Low, light", startOf(kTechniqueMaps, 2), "light", 0.2, 100},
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
    // The coarse map against the exact volumes, in each move.
    EXPECT_GT(percents[4], 5 * percents[2]);
    EXPECT_GT(percents[5], 5 * percents[3]);
}

bool readable(std::uint8_t c) {
    return c == class_lit || c == class_shadowed || c == class_false_shadow || c == class_missed;
}

// The figure of one pair against a count by hand of the two frames'
// classes: a pixel counts where both are read, the truth (shadowed or
// missed) is the same and the shown reading (shadowed or false shadow) is not.
TEST_F(Flicker, TheFigureIsAHandCountOfTwoFrames) {
    const int slide = scriptedMoveNamed("slide");
    const viewSetup start = startOf(kTechniqueMaps, 2);
    for (int step : {5, 12}) {
        SCOPED_TRACE(step);
        applyView(moveView(slide, start, step));
        renderFrame(1);
        const std::vector<std::uint8_t> before = flicker_classes(0);
        applyView(moveView(slide, start, step + 1));
        renderFrame(1);
        const std::vector<std::uint8_t>& after = flicker_classes(0);
        ASSERT_EQ(before.size(), after.size());
        ASSERT_TRUE(pane_flicker[0].moving);
        long facing = 0, flickering = 0;
        for (size_t i = 0; i < after.size(); i++) {
            const std::uint8_t a = before[i], b = after[i];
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
    for (const char* move : {"slide", "light"}) {
        SCOPED_TRACE(move);
        accuracyFigures wrongA, wrongB;
        const flickerCounts a = along(startOf(kTechniqueMaps, 2), move, &wrongA);
        const flickerCounts b = along(startOf(kTechniqueMaps, 2), move, &wrongB);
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

// The counting alone, with no GL: each pair of classes a pixel can have.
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
        const flickerCounts one = countFlicker({p.before}, {p.after});
        EXPECT_EQ(one.flickering, p.flickers ? 1 : 0) << int(p.before) << " " << int(p.after);
        EXPECT_EQ(one.facing, p.after == class_left_out ? 0 : 1);
    }
    const flickerCounts all = countFlicker(before, after);
    EXPECT_EQ(all.flickering, expected);
    EXPECT_EQ(all.facing, long(after.size()));
    // Pictures of two sizes are no pair.
    before.pop_back();
    EXPECT_EQ(countFlicker(before, after).flickering, 0);
    EXPECT_EQ(countFlicker(before, after).facing, 0);
}

} // namespace
