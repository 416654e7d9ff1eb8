// The accuracy figures in the running program, against the exact shadow:
// "None" is honest (no false shadow, every true shadow missed), and for rows
// of (technique, view, setting) the figures keep the bounds and orders that
// the techniques' known faults give them: a measure that swapped its two
// error classes, or counted surfaces turned from the light, breaks them.
// Also: the default frame measures nothing, the exact pane's picture
// darkens exactly its truly shadowed pixels, and every figure a scenario's
// note names, hard or soft, is what its view measures.
#include "support/app_fixture.h"

#include "support/section_text.h"

#include "app/display.h"
#include "frame/compare.h"
#include "frame/view_setup.h"
#include "measures/accuracy.h"
#include "reference/exact.h"
#include "reference/soft.h"
#include "scene/world.h"
#include "sections/scenarios.h"
#include "ui/master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

class Accuracy : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        accuracy_requested = true;
        accuracy_show_errors = 0;
    }
    void TearDown() override {
        accuracy_requested = false;
        accuracy_show_errors = 0;
        soft_samples = kSoftSamples;
        soft_samples_per_frame = kSoftSamplesPerFrame;
    }

    // The figures of the first pane of a view after one frame.
    static accuracyFigures measure(const viewSetup& view, int pane = 0) {
        applyView(view);
        renderFrame(1);
        EXPECT_GT(pane_accuracy.size(), size_t(pane));
        EXPECT_TRUE(pane_accuracy[size_t(pane)].measured);
        return pane_accuracy[size_t(pane)].figures;
    }
};

viewSetup technique(int t) {
    viewSetup v;
    v.live.shadow_mode = t;
    return v;
}

viewSetup scenarioView(const char* key) {
    return kScenarios[findScenario(key)].view;
}

// "None" shows no shadow at all: nothing it shows is a false shadow, and every
// pixel truly in shadow is missed, in every view, a fair share of them.
TEST_F(Accuracy, NoneMissesExactlyTheTrueShadows) {
    viewSetup fallen = technique(kTechniqueNone);
    fallen.steps = 300;
    viewSetup inside = scenarioView("eye-inside");
    inside.live.shadow_mode = kTechniqueNone;
    for (const viewSetup& v : {technique(kTechniqueNone), fallen, inside}) {
        const accuracyFigures f = measure(v);
        EXPECT_GT(f.facing, 10000);
        EXPECT_EQ(f.falseShadow, 0);
        EXPECT_EQ(f.missed, f.trulyShadowed);
        EXPECT_GT(f.trulyShadowedPercent(), 1.0);
    }
}

// The two error figures of a view of a technique whose picture is exact or
// nearly so, at most their bounds: each technique's small faults fall in
// one class, so a measure that swapped the classes, or counted surfaces
// turned from the light (which every technique leaves lit-looking), would
// put the other over its bound.
struct boundRow {
    const char* what;
    viewSetup view;
    double maxFalse, maxMissed; // percent
};

TEST_F(Accuracy, ExactTechniquesStayNearTheTruth) {
    const boundRow rows[] = {
        // The volumes' prisms rise from the ideal sphere's outline, the
        // rays meet its ten-by-five facets: a rim of false shadow alone.
        {"Shadow Volumes at start-up", technique(kTechniqueVolumes), 2.0, 0.1},
        // The start bias leaves a few stripes, false shadow.
        {"Shadow Maps at start-up", technique(kTechniqueMaps), 3.0, 0.2},
        // Squashed layers on the ground alone: the bodies shade no body.
        {"Projected (stencil) at start-up", technique(kTechniqueProjectedStencil), 0.3, 1.0},
    };
    for (const boundRow& r : rows) {
        SCOPED_TRACE(r.what);
        const accuracyFigures f = measure(r.view);
        EXPECT_LE(f.falsePercent(), r.maxFalse);
        EXPECT_LE(f.missedPercent(), r.maxMissed);
    }
}

// A faulty view's error of the fault's class, far above that of a sound
// view, and at least four times the faulty view's other error.
struct orderRow {
    const char* what;
    viewSetup worse, better;
    double (accuracyFigures::*fault)() const;
    double (accuracyFigures::*other)() const;
    double factor; // worse > factor * better, and worse above half a percent
};

TEST_F(Accuracy, KnownFaultsShowInTheirFigures) {
    viewSetup depthFail = scenarioView("eye-inside");
    depthFail.live.shadow_detail2 = 1;
    viewSetup noBias = technique(kTechniqueMaps);
    noBias.live.map_lab.bias = 0;
    viewSetup low = technique(kTechniqueMaps);
    low.live.shadowmap_res = kResolutionLow;
    viewSetup outsideLit = scenarioView("outside-map");
    outsideLit.live.map_lab.outside = kOutsideLit;
    const auto falseShadow = &accuracyFigures::falsePercent;
    const auto missed = &accuracyFigures::missedPercent;
    const orderRow rows[] = {
        {"depth-pass with the eye inside the prisms misses what depth-fail counts",
         scenarioView("eye-inside"), depthFail, missed, falseShadow, 20},
        {"no constant bias: stripes of false shadow, more than at the start bias", noBias,
         technique(kTechniqueMaps), falseShadow, missed, 1.5},
        {"a Low map shadows more falsely than a High one", low, technique(kTechniqueMaps),
         falseShadow, missed, 2},
        {"outside the map, the edge texels' streak is false shadow that \"Lit\" leaves out",
         scenarioView("outside-map"), outsideLit, falseShadow, missed, 3},
    };
    for (const orderRow& r : rows) {
        SCOPED_TRACE(r.what);
        const accuracyFigures worse = measure(r.worse);
        const double better = (measure(r.better).*r.fault)();
        EXPECT_GT((worse.*r.fault)(), r.factor * better);
        EXPECT_GT((worse.*r.fault)(), 0.5);
        EXPECT_LT(4 * (worse.*r.other)(), (worse.*r.fault)());
    }
}

// The exact pane beside a technique: no pixel of it is wrong, and the
// pane's figures are those the single view of its technique has.
TEST_F(Accuracy, TheExactPaneIsTheTruth) {
    viewSetup side = technique(kTechniqueVolumes);
    side.live.compare_mode = compare_side_by_side;
    side.live.compare_against = kTechniqueExact;
    const accuracyFigures exact = measure(side, 1);
    EXPECT_GT(exact.facing, 10000);
    EXPECT_GT(exact.trulyShadowed, exact.facing / 100);
    EXPECT_EQ(exact.falseShadow, 0);
    EXPECT_EQ(exact.missed, 0);
}

// The reference traces what the program draws: every body's triangles, as
// the world draws them all through the model ball, are its kind's unit
// model placed by bodyPlacement, corner for corner; the ground is its quad.
TEST_F(Accuracy, TheReferenceHoldsTheDrawnTriangles) {
    gui_modelMat = lightRotation(40, 25); // any turn of the model ball
    mainObject->beginFrame();
    const float span = 5; // the bodies hang and lie within 4 of the origin
    for (int kind = 0; kind < name_count(model_mode_names); kind++) {
        SCOPED_TRACE(model_mode_names[kind]);
        model_mode = kind;
        const triangleList unit = unitModelTriangles(*mainObject);
        const triangleList drawn =
            drawnTriangles([](const drawWorld& w) { w.drawObjects(); }, *mainObject, span);
        ASSERT_GT(unit.size(), size_t(0));
        ASSERT_EQ(drawn.size(), unit.size() * mainObject->objects.size());
        double farthest = 0;
        for (size_t b = 0; b < mainObject->objects.size(); b++) {
            const qel::mat4 m = bodyPlacement(*mainObject, int(b));
            for (size_t i = 0; i < unit.size(); i += 3) {
                const qel::Vector4dT<float> p =
                    qel::Vector3dT<float>(unit[i], unit[i + 1], unit[i + 2]) * m;
                const float* d = &drawn[b * unit.size() + i];
                farthest = std::max({farthest, std::fabs(double(p.x - d[0])),
                                     std::fabs(double(p.y - d[1])), std::fabs(double(p.z - d[2]))});
            }
        }
        EXPECT_LT(farthest, 1e-3);
    }
    const triangleList ground = groundTriangles(*mainObject);
    ASSERT_EQ(ground.size(), size_t(2 * 9));
    for (size_t i = 0; i < ground.size(); i += 3) {
        for (int axis = 0; axis < 2; axis++)
            EXPECT_LT(std::min(std::fabs(ground[i + axis] + 20), std::fabs(ground[i + axis] - 21)),
                      1e-3);
        EXPECT_NEAR(ground[i + 2], 0, 1e-3);
    }
}

// Measuring, the error picture and the exact pane leave the GL state as a
// frame must (its techniques' contract, the matrices, bindings, viewport).
TEST_F(Accuracy, TheMeasureAndTheExactPaneLeaveTheFrameState) {
    exactShadows exact;
    drawWith(exact);
    EXPECT_EQ(techniqueContractBreaches(), "");
    for (int errors : {0, 1})
        for (int mode : {int(compare_off), int(compare_side_by_side), int(compare_all_six)}) {
            SCOPED_TRACE(::testing::Message() << "compare " << mode << ", errors " << errors);
            accuracy_show_errors = errors;
            compare_mode = mode;
            compare_against = kTechniqueExact;
            renderFrame(1);
            EXPECT_EQ(frameStateBreaches(), "");
            EXPECT_TRUE(pane_accuracy.back().measured);
        }
}

// The start-up frame measures nothing: no tool asks, no section shows.
TEST_F(Accuracy, NothingIsMeasuredWhileNothingShowsIt) {
    accuracy_requested = false;
    renderFrame(2);
    ASSERT_EQ(pane_accuracy.size(), size_t(1));
    EXPECT_FALSE(pane_accuracy[0].measured);
}

// The Explore window's "Accuracy" section starts closed; drawn, it makes the
// next frame measure its panes, and then lists each pane's figures.
TEST_F(Accuracy, TheSectionListsEveryPanesFiguresOnceShown) {
    accuracy_requested = false;
    const auto& sections = strip_master.explore.sections;
    const auto found =
        std::find_if(sections.begin(), sections.end(),
                     [](const exploreWindow::section& s) { return s.title == "Accuracy"; });
    ASSERT_NE(found, sections.end());
    EXPECT_FALSE(found->startOpen);
    compare_mode = compare_side_by_side;
    renderFrame(1);
    ASSERT_FALSE(pane_accuracy[0].measured);
    EXPECT_NE(textOf(*found).find("Measuring..."), std::string::npos);
    // The reference's cost, as the section shows it, lies within the frame
    // it was spent in, by the test's own clock.
    const auto start = std::chrono::steady_clock::now();
    renderFrame(1);
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(accuracy_draw_ms, 0);
    EXPECT_GT(accuracy_trace_ms, 0);
    EXPECT_LE(accuracy_draw_ms + accuracy_trace_ms, frameMs);
    ASSERT_EQ(pane_accuracy.size(), size_t(2));
    ASSERT_TRUE(pane_accuracy[0].measured && pane_accuracy[1].measured);
    const std::string text = textOf(*found);
    for (size_t i = 0; i < 2; i++) {
        char wrong[32];
        std::snprintf(wrong, sizeof wrong, "%.2f", pane_accuracy[i].figures.wrongPercent());
        EXPECT_NE(text.find(wrong), std::string::npos) << text;
    }
    EXPECT_NE(text.find("Shadow Volumes"), std::string::npos);
    EXPECT_NE(text.find("Shadow Maps"), std::string::npos);
    char cost[32];
    std::snprintf(cost, sizeof cost, "%.1f ms", accuracy_draw_ms + accuracy_trace_ms);
    EXPECT_NE(text.find(std::string("Reference: ") + cost), std::string::npos) << text;
    // Drawn last for the frame after; not drawn since, for the one after that.
    renderFrame(2);
    EXPECT_FALSE(pane_accuracy[0].measured);
}

// "Show errors" paints the error picture over the pane: the decal's blobs,
// too big for the bodies, come out red where they stray onto lit ground.
TEST_F(Accuracy, ShowErrorsPaintsTheClasses) {
    accuracy_show_errors = 1;
    const accuracyFigures f = measure(technique(kTechniqueDecal));
    ASSERT_GT(f.falseShadow, 100);
    const std::vector<unsigned char> pixels = viewportPixels();
    long red = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
        red += pixels[i] == 255 && pixels[i + 1] == 0 && pixels[i + 2] == 0;
    EXPECT_EQ(red, f.falseShadow);
}

// A figure a scenario's note names: a percentage of the pixels facing the
// light, "N %", followed by its class ("wrong", "false" or "missed"), or by
// nothing for the class of the percentage before it; or, against the soft
// reference, "mean error E" or "rmse R" of the visibility.
struct noteFigure {
    double value;
    double (accuracyFigures::*of)() const;
};

std::vector<noteFigure> figuresNamedIn(const std::string& note) {
    static const std::regex figure(
        R"(mean error ([0-9]+\.[0-9]+)|rmse ([0-9]+\.[0-9]+)|([0-9]+(?:\.[0-9]+)?) %( (wrong|false|missed))?)");
    std::vector<noteFigure> found;
    double (accuracyFigures::*percentOf)() const = &accuracyFigures::wrongPercent;
    for (std::sregex_iterator m(note.begin(), note.end(), figure), end; m != end; ++m) {
        if ((*m)[1].matched) {
            found.push_back({std::stod((*m)[1]), &accuracyFigures::meanError});
            continue;
        }
        if ((*m)[2].matched) {
            found.push_back({std::stod((*m)[2]), &accuracyFigures::rmse});
            continue;
        }
        const std::string name = (*m)[5];
        if (name == "false")
            percentOf = &accuracyFigures::falsePercent;
        else if (name == "missed")
            percentOf = &accuracyFigures::missedPercent;
        else if (name == "wrong")
            percentOf = &accuracyFigures::wrongPercent;
        found.push_back({std::stod((*m)[3]), percentOf});
    }
    return found;
}

// How far a measured figure may lie from the note's before the note counts
// as wrong: a quarter of the figure, or a point of percentage or a unit of
// the third decimal of a visibility, where that is more; a real change to a
// technique or to the measure moves a figure further.
constexpr double kNoteRelativeTolerance = 0.25, kNoteTolerancePoints = 1.0,
                 kNoteToleranceVisibility = 0.001;

bool isVisibilityFigure(const noteFigure& f) {
    return f.of == &accuracyFigures::meanError || f.of == &accuracyFigures::rmse;
}

// Where the note's next figures are measured: the scenario's view after a
// change (what the note says to flip, or none), the pane, and how many of
// the note's figures in a row that view has.
struct figureView {
    std::function<void(viewSetup&)> change;
    int pane;
    size_t figures = 1;
};

TEST_F(Accuracy, EveryScenarioNoteNamesTheFiguresItsViewsHave) {
    using change = std::function<void(viewSetup&)>;
    const change asChosen = [](viewSetup&) {};
    const change volumes = [](viewSetup& v) { v.live.shadow_mode = kTechniqueVolumes; };
    const change raisedReduction = [](viewSetup& v) { v.live.map_lab.bleedingReduction = 0.5f; };
    const change pcf5 = [](viewSetup& v) { v.live.map_lab.filter = kFilterPcf5; };
    // The soft reference converged in the one frame measured, as the
    // snapshot tool's --accuracy has it.
    soft_samples = soft_samples_per_frame = kSoftSamples;
    // Per scenario, the views of its note's figures, in the note's order.
    const struct {
        const char* key;
        std::vector<figureView> views;
    } rows[] = {
        {"eye-inside", {{asChosen, 0}, {[](viewSetup& v) { v.live.shadow_detail2 = 1; }, 0}}},
        {"grazing-light",
         {{asChosen, 0},
          {[](viewSetup& v) { v.live.map_lab.outside = kOutsideLit; }, 0},
          {volumes, 0}}},
        {"low-map", {{asChosen, 0}, {asChosen, 1}}},
        {"outside-map", {{asChosen, 0}, {volumes, 0}}},
        {"planar-layers",
         {{asChosen, 0},
          {[](viewSetup& v) { v.live.shadow_mode = kTechniqueProjectedStencil; }, 0}}},
        {"decal-high", {{asChosen, 0}, {asChosen, 1}}},
        {"light-bleeding", {{asChosen, 0, 3}, {raisedReduction, 0, 4}}},
        {"contact-hardening", {{asChosen, 0, 2}, {pcf5, 0, 2}}},
        {"acne",
         {{asChosen, 0},
          {[](viewSetup& v) {
               v.live.map_lab.normalOffset = kAdvisedNormalOffset;
               v.live.map_lab.slopeBias = kAdvisedSlopeBias;
           },
           0}}},
    };
    for (int i = 0; i < kScenarioCount; i++) {
        SCOPED_TRACE(kScenarios[i].key);
        const std::vector<noteFigure> named = figuresNamedIn(kScenarios[i].note);
        const auto row = std::find_if(std::begin(rows), std::end(rows),
                                      [i](const auto& r) { return findScenario(r.key) == i; });
        if (row == std::end(rows)) {
            EXPECT_TRUE(named.empty()) << "a note naming figures has its views here";
            continue;
        }
        size_t viewed = 0;
        for (const figureView& v : row->views)
            viewed += v.figures;
        ASSERT_EQ(named.size(), viewed) << "a view for every figure the note names";
        size_t f = 0;
        for (const figureView& v : row->views) {
            viewSetup view = kScenarios[i].view;
            v.change(view);
            const accuracyFigures measured = measure(view, v.pane);
            for (size_t end = f + v.figures; f < end; f++) {
                SCOPED_TRACE("figure " + std::to_string(f + 1));
                EXPECT_NEAR((measured.*named[f].of)(), named[f].value,
                            std::max(kNoteRelativeTolerance * named[f].value,
                                     isVisibilityFigure(named[f]) ? kNoteToleranceVisibility
                                                                  : kNoteTolerancePoints));
            }
        }
    }
}

} // namespace
