// The frame timings in the running program: frames are timed only while
// someone looks, one in a few and only as finely as shown; every pane of
// every mode gets its passes, the passes add up to the query around the
// whole frame, and no result is read before the driver has it; the moment
// maps' blur is a pass of its own, drawn by their panes alone, and holds
// the time that grows with its radius.
#include "support/app_fixture.h"
#include "support/query_spy.h"

#include "frame/compare.h"
#include "frame/frame.h"
#include "frame/techniques.h"
#include "live/settings.h"
#include "measures/timings.h"
#include "scene/world.h"
#include "shadows/lab.h"
#include "shadows/soft_filters.h"
#include "ui/master.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The rounding the passes' sum may show against the whole frame: the
// driver's timer resolution at each of some twenty pass boundaries, and the
// work between the frame's query and its first mark.
constexpr double kRoundingMs = 0.5;
constexpr double kRoundingShare = 0.1;
// Runs of frames, each averaged on its own.
constexpr int kRuns = 5;
constexpr int kFramesPerRun = 4;

} // namespace

TEST(TimingSlots, EveryPassOfEveryPaneHasASlotOfItsOwn) {
    // One pane more than any layout makes, so that a new technique's pane
    // could not run into the frame's own slots either.
    std::vector<int> slots;
    for (framePass pass : kFrameWidePasses)
        slots.push_back(frameTimings::slot(0, pass));
    for (int pane = 0; pane <= kMaxPanes; pane++)
        for (framePass pass : kPanePasses)
            slots.push_back(frameTimings::slot(pane, pass));
    std::vector<int> sorted = slots;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "two passes share a slot";
    for (int s : slots)
        EXPECT_GE(s, 0);
    // A frame-wide pass is the same whichever pane asks.
    for (framePass pass : kFrameWidePasses)
        EXPECT_EQ(frameTimings::slot(kMaxPanes, pass), frameTimings::slot(0, pass));
}

namespace {

class Timings : public AppTest {
protected:
    void TearDown() override {
        compare_mode = compare_off;
        frame_timings.forced = false;
        if (strip_master.explore.open)
            strip_master.explore.toggle();
    }

    // Frames drawn and then answered in full.
    const passAverages& timedFrames(int frames) {
        frame_timings.resetTotals();
        renderFrame(frames);
        glFinish();
        frame_timings.takeAnswered();
        return frame_timings.totals();
    }
};

} // namespace

TEST_F(Timings, FramesAreTimedOnlyWhileTheFiguresAreOnShowAndOnlyAsFinelyAsShown) {
    struct lookCase {
        const char* what;
        bool explore;
        int mode;
        bool timed, everyPass;
    };
    const lookCase cases[] = {
        {"nobody looks", false, compare_off, false, false},
        {"the Explore window is open", true, compare_off, true, true},
        {"the labels of side by side", false, compare_side_by_side, true, false},
        {"the labels of all six", false, compare_all_six, true, false},
        {"the Timings section over all six", true, compare_all_six, true, true},
    };
    shadow_mode = kTechniqueVolumes;
    for (const lookCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (strip_master.explore.open != c.explore)
            strip_master.explore.toggle();
        compare_mode = c.mode;
        renderFrame(1); // the panes of the mode, taken in by the timings
        const passAverages& t = timedFrames(5);
        EXPECT_EQ(t.frames > 0, c.timed);
        if (!c.timed)
            continue;
        // The strip's technique's pane: its lit scene, then its shadow work
        // apart only when every pass is timed (else its pane is one pass).
        int pane = 0;
        while (frame_timings.panes()[size_t(pane)] != kTechniqueVolumes)
            pane++;
        EXPECT_GT(t.slot(frameTimings::slot(pane, pass_scene)), 0);
        EXPECT_EQ(t.slot(frameTimings::slot(pane, pass_shadow_work)) > 0, c.everyPass);
        EXPECT_GT(t.slot(frameTimings::slot(0, pass_strip)), 0);
    }

    // Of the program's frames one in kSampleEvery is timed, from a new
    // view's first on (a frame the driver answers impossibly is dropped).
    strip_master.explore.toggle();
    compare_mode = compare_side_by_side;
    const int kSamples = 3;
    const int sampled = timedFrames(kSamples * frameTimings::kSampleEvery).frames;
    EXPECT_LE(sampled, kSamples);
    EXPECT_GE(sampled, kSamples - 1);
}

TEST_F(Timings, EveryPaneHasItsPassesAndTheyAddUpToTheWholeFrame) {
    frame_timings.forced = true;
    struct modeCase {
        int mode, strip;
        size_t panes;
    };
    const modeCase cases[] = {
        {compare_off, kTechniqueNone, 1},
        {compare_off, kTechniqueMaps, 1},
        {compare_side_by_side, kTechniqueVolumes, 2},
        {compare_all_six, kTechniqueVolumes, 6},
    };
    for (const modeCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", strip " + std::to_string(c.strip));
        compare_mode = c.mode;
        shadow_mode = c.strip;
        renderFrame(1);
        queryReadSpy spy;
        // A machine busy with other work may hold the driver's threads back
        // now and then, so the typical run of frames is judged: the median
        // of the runs' gaps between the passes' sum and the whole frame.
        std::vector<double> gaps;
        for (int run = 0; run < kRuns; run++) {
            const passAverages& t = timedFrames(kFramesPerRun);
            ASSERT_GT(t.frames, 0);
            ASSERT_EQ(frame_timings.panes().size(), c.panes);
            double sum = 0;
            for (size_t pane = 0; pane < c.panes; pane++) {
                const int technique = frame_timings.panes()[pane];
                EXPECT_GT(t.slot(frameTimings::slot(int(pane), pass_scene)), 0) << "pane " << pane;
                // "None" has no shadow work; every other technique has.
                EXPECT_EQ(t.slot(frameTimings::slot(int(pane), pass_shadow_work)) > 0,
                          technique != kTechniqueNone)
                    << "pane " << pane;
                for (framePass pass : kPanePasses)
                    sum += t.slot(frameTimings::slot(int(pane), pass));
            }
            for (framePass pass : kFrameWidePasses)
                sum += t.slot(frameTimings::slot(0, pass));
            EXPECT_GT(t.slot(frameTimings::slot(0, pass_strip)), 0);
            // One mark a frame for every pane's lit scene and for the strip.
            EXPECT_DOUBLE_EQ(t.marks(pass_scene, int(c.panes)), double(c.panes));
            EXPECT_DOUBLE_EQ(t.marks(pass_strip, int(c.panes)), 1.0);
            gaps.push_back(std::abs(sum - t.frame()) - kRoundingShare * t.frame());
        }
        std::nth_element(gaps.begin(), gaps.begin() + kRuns / 2, gaps.end());
        EXPECT_LE(gaps[kRuns / 2], kRoundingMs) << "the passes add up to the whole frame";
        EXPECT_EQ(spy.prematureReads, 0) << "no frame waits for the GL";
    }
}

TEST_F(Timings, OnlyAShadowMapPaneWithAMomentFilterDrawsTheBlur) {
    frame_timings.forced = true;
    struct blurCase {
        const char* what;
        int mode, strip, filter;
        float lightSize;
        bool depthView;
    };
    const blurCase cases[] = {
        {"maps, hardware linear", compare_off, kTechniqueMaps, kFilterLinear, 0, false},
        {"maps, PCF 3 x 3", compare_off, kTechniqueMaps, kFilterPcf3, 0, false},
        {"maps, PCSS", compare_off, kTechniqueMaps, kFilterPcss, 3, false},
        {"maps, VSM", compare_off, kTechniqueMaps, kFilterVsm, 3, false},
        {"maps, ESM", compare_off, kTechniqueMaps, kFilterEsm, 0, false},
        {"maps, Moment (4)", compare_off, kTechniqueMaps, kFilterMsm, 3, false},
        {"maps, Moment (4) under the depth comparison", compare_off, kTechniqueMaps, kFilterMsm, 3,
         true},
        {"volumes, VSM chosen", compare_off, kTechniqueVolumes, kFilterVsm, 3, false},
        {"volumes beside maps, VSM", compare_side_by_side, kTechniqueVolumes, kFilterVsm, 3, false},
        {"maps beside maps, ESM", compare_side_by_side, kTechniqueMaps, kFilterEsm, 0, false},
        {"maps beside maps, PCF 5 x 5", compare_side_by_side, kTechniqueMaps, kFilterPcf5, 0,
         false},
        {"all six, Moment (4)", compare_all_six, kTechniqueVolumes, kFilterMsm, 3, false},
        {"all six, PCSS", compare_all_six, kTechniqueVolumes, kFilterPcss, 3, false},
    };
    for (const blurCase& c : cases) {
        SCOPED_TRACE(c.what);
        compare_mode = c.mode;
        compare_against = kTechniqueMaps;
        shadow_mode = c.strip;
        map_lab.filter = c.filter;
        map_lab.lightSize = c.lightSize;
        map_lab.showDepth = c.depthView;
        renderFrame(1);
        const passAverages& t = timedFrames(kFramesPerRun);
        ASSERT_GT(t.frames, 0);
        const std::vector<int>& panes = frame_timings.panes();
        bool anyBlur = false;
        for (size_t pane = 0; pane < panes.size(); pane++) {
            SCOPED_TRACE("pane " + std::to_string(pane));
            const bool blurred =
                panes[pane] == kTechniqueMaps && isMomentFilter(c.filter) && !c.depthView;
            anyBlur = anyBlur || blurred;
            const int blur = frameTimings::slot(int(pane), pass_blur);
            if (blurred) {
                EXPECT_GE(t.slotMarksPerFrame(blur), 1.0);
                EXPECT_GT(t.slot(blur), 0);
            } else {
                EXPECT_EQ(t.slotMarksPerFrame(blur), 0.0);
                EXPECT_EQ(t.slot(blur), 0.0);
            }
            // The pane's label: every one of its passes, the blur too.
            const double passes = t.slot(frameTimings::slot(int(pane), pass_scene)) +
                                  t.slot(frameTimings::slot(int(pane), pass_shadow_work)) +
                                  t.slot(blur) +
                                  t.slot(frameTimings::slot(int(pane), pass_darkening));
            EXPECT_NEAR(t.pane(int(pane)), passes, 1e-9);
        }
        EXPECT_EQ(t.marks(pass_blur, int(panes.size())) > 0, anyBlur);
    }
}

// Completed early (as the benchmark does), the running average is what the
// Timings section shows, and it holds still until its next second is
// complete: the docked panel, Timings open, is put back meanwhile.
TEST_F(Timings, ACompletedAverageIsShownAndHoldsStill) {
    frame_timings.forced = true;
    strip_master.explore.toggle();
    strip_master.explore.openOnly({"Timings"});
    renderFrame(2);
    glFinish();
    frame_timings.takeAnswered();
    const int running = frame_timings.shown().frames;
    ASSERT_GT(running, 0);
    frame_timings.completeAverage();
    const passAverages held = frame_timings.shown();
    EXPECT_EQ(held.frames, running) << "the running frames, now the shown average";
    renderFrame(1); // paints the held figures
    for (int i = 0; i < 4; i++) {
        renderFrame(1);
        EXPECT_EQ(frame_timings.shown().frames, held.frames);
        EXPECT_EQ(frame_timings.shown().frame(), held.frame());
        EXPECT_TRUE(strip_master.explore.cache.putBackLast) << "frame " << i;
    }
}
