// What the panes of "All six" cost, as the real driver times them: every pane
// is charged with its own work alone, so that the same lit scene reads alike
// in every pane that draws it (in the Timings section, every pass timed) and
// the "None" pane never reads dearer than a pane that draws the same scene
// and more (its label's figure); and within a pane, the moment map's blur is
// charged to its own pass, not to the depth pass before it. The figures are compared with each
// other within one run, as medians over many timed frames, so that a machine busy with other work
// weighs on every pane alike; a case that still misses is measured over more frames, pooled with
// those before, a bounded number of times before it fails. Where the system lets it, the test
// process runs ahead of other work on the machine (a raised priority that the driver's threads
// inherit), so that a busy loop on every core does not starve its threads.
//
// Mesa's llvmpipe runs here with two rasteriser threads (LP_NUM_THREADS,
// unless the environment sets it), as on a two-core machine: a stamp is taken
// when the last of the threads reaches it, and with one thread per core of a
// large machine that other work keeps busy, the wait for the slowest of many
// swamps the figures compared. How the passes are charged is the same with
// any number of threads; with two, the earlier marks that did not wait for
// the work before them still read "None" up to twice as dear as the others.
#include "frame/techniques.h"
#include "support/app_fixture.h"

#include "frame/compare.h"
#include "frame/frame.h"
#include "live/settings.h"
#include "measures/accuracy.h"
#include "measures/timings.h"
#include "scene/world.h"
#include "shadows/lab.h"
#include "shadows/map_params.h"
#include "shadows/soft_filters.h"
#include "ui/master.h"

#include <GL/glew.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Before main, so before the driver starts its threads.
const bool kTwoRasteriserThreads = setenv("LP_NUM_THREADS", "2", 0) == 0;
// Ahead of the ordinary priority (0) by enough that a busy loop on every
// core yields the cores to the test's threads: the driver's threads, started
// later, inherit it. Only a privileged process may raise its own; elsewhere
// the test runs at the ordinary priority and says so when it fails.
constexpr int kAheadOfOtherWork = -10;
const bool kRunsAhead = setpriority(PRIO_PROCESS, 0, kAheadOfOtherWork) == 0;

// The most the same pass may read apart in two panes: the larger over the
// smaller, less one. On a quiet machine they come within 0.15; a machine
// busy with other work (CI's, a two-core one running the suite beside) puts
// the first pane up to about a fifth over the others. Marks that do not wait
// for the work before them read the first pane close to twice the others.
constexpr double kAlikeShare = 0.3;
// Timed frames per measuring window, each a median's sample, and windows
// before a case fails (the frames of all a case's windows pooled).
constexpr int kTimedFrames = 25;
constexpr int kRuns = 8;

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// What a pane's figure is: its lit scene alone, or all its passes (its label).
enum class paneFigure { litScene, total };

double figureOf(const passAverages& t, int pane, paneFigure figure) {
    return figure == paneFigure::litScene ? t.slot(frameTimings::slot(pane, pass_scene))
                                          : t.pane(pane);
}

class PaneCosts : public AppTest {
protected:
    // The frames of one turn, one of them timed as the program times them,
    // answered before the next: their figures (none where the driver
    // answered impossibly, timer.h).
    static const passAverages& timedTurn() {
        frame_timings.resetTotals();
        renderFrame(frameTimings::kSampleEvery);
        glFinish();
        frame_timings.takeAnswered();
        return frame_timings.totals();
    }

    void SetUp() override {
        ASSERT_TRUE(kTwoRasteriserThreads);
        AppTest::SetUp();
        compare_mode = compare_all_six;
    }
    void TearDown() override {
        if (strip_master.explore.open)
            strip_master.explore.toggle();
        renderFrame(1);
    }

    // Each pane's figure against the "None" pane's, over kTimedFrames more
    // frames as the program times them (of every kSampleEvery frames one,
    // answered before the next), pooled with the frames of the case's
    // windows before: the median over the frames of the ratio in each
    // frame, so that a frame slowed by other work on the machine weighs on
    // every pane alike.
    struct paneSamples {
        std::vector<std::vector<double>> ratios{size_t(kMaxPanes)}, ms{size_t(kMaxPanes)};
    };
    static std::vector<double> ratiosToNone(paneFigure figure, paneSamples* pooled,
                                            std::vector<double>* medianMs) {
        std::vector<std::vector<double>>&ratios = pooled->ratios, &ms = pooled->ms;
        const size_t wanted = ratios[0].size() + size_t(kTimedFrames);
        while (ratios[0].size() < wanted) {
            const passAverages& t = timedTurn();
            // A frame the driver answers impossibly is dropped (timer.h).
            if (t.frames == 0)
                continue;
            const double none = figureOf(t, 0, figure);
            EXPECT_GT(none, 0);
            if (none <= 0)
                return {};
            for (int pane = 0; pane < kMaxPanes; pane++) {
                ms[size_t(pane)].push_back(figureOf(t, pane, figure));
                ratios[size_t(pane)].push_back(ms[size_t(pane)].back() / none);
            }
        }
        std::vector<double> medians;
        medianMs->clear();
        for (int pane = 0; pane < kMaxPanes; pane++) {
            medians.push_back(median(ratios[size_t(pane)]));
            medianMs->push_back(median(ms[size_t(pane)]));
        }
        return medians;
    }
};

std::string listed(const std::vector<double>& ms) {
    std::string out;
    for (size_t i = 0; i < ms.size(); i++)
        out += std::string(i ? ", " : "") + shadow_mode_names[i] + " " + std::to_string(ms[i]);
    return out;
}

// How the figures of a failed case were measured.
std::string measuredHow() {
    return std::string(kRunsAhead ? "" : "at the ordinary priority (not allowed to raise it), ") +
           "over " + std::to_string(kRuns * kTimedFrames) + " timed frames";
}

// The start view's shadow map, as the "Shadow Maps" pane draws it (the
// world's light is set by a frame).
shadowMapParameters startMapView() {
    AppTest::renderFrame(1);
    return shadowMapParameters(mainObject->lightDir, kShadowMapBox, mainObject->groundHeight);
}

// The model kinds timed: the cheapest scene, and the one bound by triangle
// set-up on the program's own thread.
const int kModels[] = {kModelSphere, kModelTeapot};

} // namespace

TEST_F(PaneCosts, TheSameLitSceneReadsAlikeInEveryPaneThatDrawsIt) {
    strip_master.explore.toggle();
    for (int model : kModels) {
        SCOPED_TRACE(model_mode_names[model]);
        model_mode = model;
        renderFrame(2); // the new scene's first frames, untimed views of it
        ASSERT_EQ(frame_timings.panes().size(), size_t(kMaxPanes));
        ASSERT_EQ(frame_timings.panes()[0], kTechniqueNone);
        double spread = 0;
        std::vector<double> ratios, ms;
        paneSamples pooled;
        for (int run = 0; run < kRuns; run++) {
            ratios = ratiosToNone(paneFigure::litScene, &pooled, &ms);
            ASSERT_EQ(ratios.size(), size_t(kMaxPanes));
            // "Shadow Maps" draws its scene only in its lit pass, which reads
            // the map: every other pane draws the lit scene first, the same.
            std::vector<double> lit;
            for (int pane = 0; pane < kMaxPanes; pane++)
                if (frame_timings.panes()[size_t(pane)] != kTechniqueMaps)
                    lit.push_back(ratios[size_t(pane)]);
            const auto extremes = std::minmax_element(lit.begin(), lit.end());
            spread = *extremes.second / *extremes.first - 1;
            if (spread <= kAlikeShare)
                break;
        }
        EXPECT_LE(spread, kAlikeShare)
            << "lit scene by pane, median ms: " << listed(ms) << "; to None's: " << listed(ratios)
            << "; " << measuredHow();
    }
}

TEST_F(PaneCosts, NoneNeverReadsDearerThanAPaneThatDrawsTheSameSceneAndMore) {
    for (int model : kModels) {
        SCOPED_TRACE(model_mode_names[model]);
        model_mode = model;
        renderFrame(2);
        ASSERT_EQ(frame_timings.panes().size(), size_t(kMaxPanes));
        ASSERT_EQ(frame_timings.panes()[0], kTechniqueNone);
        std::vector<double> ratios, ms;
        paneSamples pooled;
        bool cheapest = false;
        for (int run = 0; run < kRuns && !cheapest; run++) {
            ratios = ratiosToNone(paneFigure::total, &pooled, &ms);
            ASSERT_EQ(ratios.size(), size_t(kMaxPanes));
            // Every other technique draws the lit scene and its shadows on it.
            cheapest = *std::min_element(ratios.begin(), ratios.end()) >= 1;
        }
        EXPECT_TRUE(cheapest) << "pane labels, median ms: " << listed(ms)
                              << "; to None's: " << listed(ratios) << "; " << measuredHow();
    }
}

// How far a pane's label may read apart with the accuracy measure on and
// off: the measure's own work (several times a pane's) is charged to a pass
// of its own.
constexpr double kMeasureShare = 0.25;
// Turns of each, taken in turn, a median's samples.
constexpr int kMeasureTurns = 7;

TEST_F(PaneCosts, ThePaneLabelsReadTheTechniquesOwnCostWithTheMeasureOnOrOff) {
    renderFrame(2);
    ASSERT_EQ(frame_timings.panes().size(), size_t(kMaxPanes));
    std::string misses;
    for (int run = 0; run < kRuns; run++) {
        std::vector<std::vector<double>> ms[2]; // by measure off, on; by pane
        for (auto& m : ms)
            m.resize(kMaxPanes);
        for (int turn = 0; turn < kMeasureTurns; turn++)
            for (int on = 0; on < 2; on++) {
                accuracy_requested = on != 0;
                const passAverages& t = timedTurn();
                if (t.frames == 0)
                    continue;
                for (int pane = 0; pane < kMaxPanes; pane++)
                    ms[on][size_t(pane)].push_back(t.pane(pane));
            }
        accuracy_requested = false;
        misses.clear();
        for (int pane = 0; pane < kMaxPanes; pane++) {
            ASSERT_FALSE(ms[0][size_t(pane)].empty() || ms[1][size_t(pane)].empty());
            const double off = median(ms[0][size_t(pane)]), on = median(ms[1][size_t(pane)]);
            if (std::fabs(on / off - 1) > kMeasureShare)
                misses += std::string(shadow_mode_names[pane]) + ": " + std::to_string(off) +
                          " ms off, " + std::to_string(on) + " ms on; ";
        }
        if (misses.empty())
            break;
    }
    EXPECT_EQ(misses, "");
    // The measure's work shows on its own line.
    accuracy_requested = true;
    const double measureMs = timedTurn().pass(pass_measure, kMaxPanes);
    accuracy_requested = false;
    EXPECT_GT(measureMs, 0);
}

// At the largest light size the blur runs its widest box (kMaxMomentBlur
// texels each side) instead of the narrowest, so its pass gains the time of
// the extra taps and of its pass up, while the depth pass before it draws the same map and
// gains nothing but noise. The two light sizes take turns, a median over
// the turns each.
TEST_F(PaneCosts, TheBlursTimeGrowsWithItsRadiusAndTheDepthPasssDoesNot) {
    ASSERT_EQ(momentBlurRadius(0, startMapView()), kMinMomentBlur);
    ASSERT_EQ(momentBlurRadius(kMaxLightSize, startMapView()), kMaxMomentBlur);
    compare_mode = compare_off;
    shadow_mode = kTechniqueMaps;
    map_lab.filter = kFilterVsm;
    frame_timings.forced = true;
    // The share of the narrow blur's time the wide one adds at the least
    // (across, it reads 5 taps of 4 x 4 depths a texel of a quarter-size
    // moment map, then 3 reads up, where the narrow one reads one 2 x 2
    // block a texel of a half-size map and draws no pass up), and how many
    // times the depth pass's change the blur's gain is at the least.
    constexpr double kLeastGainShare = 0.3;
    constexpr double kGainOverShadowWork = 3;
    constexpr int kTurns = 9;
    const float kSizes[] = {0, kMaxLightSize};
    double narrowBlur = 0, blurGain = 0, shadowChange = 0;
    for (int run = 0; run < kRuns; run++) {
        std::vector<double> blurMs[2], shadowMs[2];
        for (int turn = 0; turn < kTurns; turn++)
            for (int i = 0; i < 2; i++) {
                map_lab.lightSize = kSizes[i];
                renderFrame(1);
                frame_timings.resetTotals();
                renderFrame(4);
                glFinish();
                frame_timings.takeAnswered();
                const passAverages& t = frame_timings.totals();
                ASSERT_GT(t.frames, 0);
                blurMs[i].push_back(t.slot(frameTimings::slot(0, pass_blur)));
                shadowMs[i].push_back(t.slot(frameTimings::slot(0, pass_shadow_work)));
            }
        narrowBlur = median(blurMs[0]);
        blurGain = median(blurMs[1]) - narrowBlur;
        shadowChange = std::abs(median(shadowMs[1]) - median(shadowMs[0]));
        if (blurGain > kLeastGainShare * narrowBlur &&
            blurGain > kGainOverShadowWork * shadowChange)
            break;
    }
    frame_timings.forced = false;
    EXPECT_GT(blurGain, kLeastGainShare * narrowBlur);
    EXPECT_GT(blurGain, kGainOverShadowWork * shadowChange);
}
