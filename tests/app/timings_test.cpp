// The frame timings in the running program: frames are timed only while
// someone looks, one in a few and only as finely as shown; every pane of
// every mode gets its passes, the passes add up to the query around the
// whole frame, and no result is read before the driver has it.
#include "support/app_fixture.h"
#include "support/query_spy.h"

#include "app/compare.h"
#include "app/settings.h"
#include "app/timings.h"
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
