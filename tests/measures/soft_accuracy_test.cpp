// The accuracy measure against the soft reference in the running program:
// the rays add up frame by frame while nothing moves, as the section says,
// and start again when the light turns, and a still view given the time takes
// more a frame to the very figures of the same samples taken fewer at a
// time; "Exact (ray traced)" draws the soft
// reference, and its picture read back through "None" and its full
// darkening scores against the reference within the pictures' rounding;
// "None", lighter than any shadow, is never too dark on the error ramp.
#include "support/app_fixture.h"

#include "support/section_text.h"

#include "app/display.h"
#include "frame/compare.h"
#include "frame/view_setup.h"
#include "measures/accuracy.h"
#include "reference/soft.h"
#include "shadows/lab.h"
#include "ui/master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// The light's size of these views: the gallery's.
constexpr float kLightSize = 3;

class SoftAccuracy : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        accuracy_requested = true;
    }
    void TearDown() override {
        accuracy_requested = false;
        accuracy_show_errors = 0;
        soft_samples = kSoftSamples;
        soft_samples_per_frame = kSoftSamplesPerFrame;
        soft_frame_budget_ms = kSoftFrameBudgetMs;
    }

    // The gallery's still view, side by side against the exact pane.
    static viewSetup besideExact(int technique) {
        viewSetup v;
        v.live.shadow_mode = technique;
        v.live.compare_mode = compare_side_by_side;
        v.live.compare_against = kTechniqueExact;
        v.live.light1Mat = lightRotation(30, 120);
        v.steps = 60;
        v.live.map_lab.lightSize = kLightSize;
        return v;
    }

    static std::string sectionText() {
        const auto& sections = strip_master.explore.sections;
        const auto found =
            std::find_if(sections.begin(), sections.end(),
                         [](const exploreWindow::section& s) { return s.title == "Accuracy"; });
        EXPECT_NE(found, sections.end());
        return found == sections.end() ? "" : textOf(*found);
    }
};

TEST_F(SoftAccuracy, TheRaysAddUpWhileNothingMovesAndStartAgainWhenTheLightTurns) {
    // A frame's samples counted: no more than the first of each frame.
    soft_frame_budget_ms = 0;
    applyView(besideExact(kTechniqueMaps));
    for (int frame = 1; frame <= 3; frame++) {
        renderFrame(1);
        for (const paneAccuracy& pane : pane_accuracy)
            EXPECT_EQ(pane.softSamples, frame * kSoftSamplesPerFrame) << "frame " << frame;
    }
    EXPECT_TRUE(pane_accuracy[0].figures.soft);
    EXPECT_GT(pane_accuracy[0].figures.scored, 10000);
    const std::string text = sectionText();
    const std::string count = "Soft reference: " + std::to_string(3 * kSoftSamplesPerFrame) +
                              " of " + std::to_string(kSoftSamples) + " samples a pixel";
    EXPECT_NE(text.find(count), std::string::npos) << text;
    EXPECT_NE(text.find("mean error"), std::string::npos) << text;
    // The light turned a little: the reference starts again.
    viewSetup turned = besideExact(kTechniqueMaps);
    turned.live.light1Mat = lightRotation(30, 125);
    applyView(turned);
    renderFrame(1);
    EXPECT_EQ(pane_accuracy[0].softSamples, kSoftSamplesPerFrame);
    // It stops at the whole count.
    soft_samples_per_frame = kSoftSamples;
    renderFrame(2);
    EXPECT_EQ(pane_accuracy[0].softSamples, kSoftSamples);
}

// Given the time, a still view takes more samples a frame than the first:
// here all of them on its second frame, the first after a change taking the
// first samples alone, or as many packets as a few milliseconds hold. Its
// figures are those of the same samples taken a frame's first samples at a
// time, and of all of them taken at once.
TEST_F(SoftAccuracy, AStillViewTakesMoreSamplesAFrameToTheSameFigures) {
    struct run {
        const char* what;
        double budgetMs;
        int perFrame, frames;
    };
    const run runs[] = {
        {"a frame's first samples at a time", 0, kSoftSamplesPerFrame,
         kSoftSamples / kSoftSamplesPerFrame},
        {"all the time they need", 1e9, kSoftSamplesPerFrame, 2},
        // Whatever packets a frame's few milliseconds hold, at most the
        // first samples' frames.
        {"a few milliseconds a frame", 4, kSoftSamplesPerFrame,
         kSoftSamples / kSoftSamplesPerFrame},
        {"all at once", 0, kSoftSamples, 1},
    };
    std::vector<std::vector<accuracyFigures>> figures;
    for (const run& r : runs) {
        SCOPED_TRACE(r.what);
        soft_frame_budget_ms = r.budgetMs;
        soft_samples_per_frame = r.perFrame;
        // A turn of the light starts every reference again.
        viewSetup turned = besideExact(kTechniqueMaps);
        turned.live.light1Mat = lightRotation(30, 130);
        applyView(turned);
        renderFrame(1);
        applyView(besideExact(kTechniqueMaps));
        renderFrame(1);
        EXPECT_EQ(pane_accuracy[0].softSamples, std::min(r.perFrame, kSoftSamples));
        auto gathering = [] {
            return std::any_of(pane_accuracy.begin(), pane_accuracy.end(),
                               [](const paneAccuracy& p) { return p.softSamples < kSoftSamples; });
        };
        for (int frame = 1; frame < r.frames && gathering(); frame++)
            renderFrame(1);
        figures.emplace_back();
        for (const paneAccuracy& pane : pane_accuracy) {
            EXPECT_EQ(pane.softSamples, kSoftSamples);
            figures.back().push_back(pane.figures);
        }
    }
    for (size_t r = 1; r < figures.size(); r++) {
        ASSERT_EQ(figures[r].size(), figures[0].size());
        for (size_t pane = 0; pane < figures[0].size(); pane++) {
            SCOPED_TRACE(runs[r].what);
            const accuracyFigures &a = figures[0][pane], &b = figures[r][pane];
            EXPECT_GT(a.scored, 10000);
            EXPECT_EQ(a.scored, b.scored);
            EXPECT_EQ(a.facing, b.facing);
            EXPECT_EQ(a.falseShadow, b.falseShadow);
            EXPECT_EQ(a.missed, b.missed);
            EXPECT_EQ(a.absError, b.absError);
            EXPECT_EQ(a.squaredError, b.squaredError);
        }
    }
}

// The exact pane darkens every pixel by the quad's share times the hidden
// part of the light; read back from the picture, its visibility is the
// reference's to within the 8-bit rounding (a channel step of a shadow's
// 0.8 darkening is about 1/150 of a visibility); the shadow map's filtered
// edges, stripes and bias stay well off it.
TEST_F(SoftAccuracy, TheExactPaneScoresAsTheSoftReference) {
    soft_samples = soft_samples_per_frame = kSoftSamples;
    applyView(besideExact(kTechniqueMaps));
    renderFrame(1);
    const accuracyFigures& maps = pane_accuracy[0].figures;
    const accuracyFigures& exact = pane_accuracy[1].figures;
    EXPECT_GT(exact.scored, 10000);
    EXPECT_LT(exact.meanError(), 0.005);
    EXPECT_LT(exact.wrongPercent(), 0.1);
    EXPECT_GT(maps.meanError(), 4 * exact.meanError());
}

// "None" shows every pixel lit, so it is right or too light, never too
// dark: no pixel of its error picture leans to the ramp's red end, and those
// in the reference's penumbrae and shadows lean to its blue end.
TEST_F(SoftAccuracy, NoneIsNeverTooDarkOnTheErrorRamp) {
    soft_samples = soft_samples_per_frame = kSoftSamples;
    accuracy_show_errors = 1;
    viewSetup none = besideExact(kTechniqueNone);
    none.live.compare_mode = compare_off;
    applyView(none);
    renderFrame(1);
    const accuracyFigures& f = pane_accuracy[0].figures;
    ASSERT_GT(f.trulyShadowed, 1000);
    const std::vector<unsigned char> pixels = viewportPixels();
    long reddish = 0, bluish = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        reddish += pixels[i] > pixels[i + 2] + 40;
        bluish += pixels[i + 2] > pixels[i] + 40;
    }
    EXPECT_EQ(reddish, 0);
    EXPECT_GE(bluish, f.trulyShadowed);
    // All of its error is light let through, but for a pixel or two that
    // the window and the off-screen "None" round apart.
    EXPECT_NEAR(f.meanError(), f.meanTooLight(), 1e-4);
}

} // namespace
