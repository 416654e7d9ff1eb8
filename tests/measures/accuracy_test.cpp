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
#include "measures/timings.h"
#include "sections/compare_section.h"
#include "sections/scenarios.h"
#include "shadows/soft_filters.h"
#include "ui/master.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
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
// pixel truly in shadow is missed, in every view, a fair share of them, but
// for the few it draws too dim to read (the lighting all but turned away).
TEST_F(Accuracy, NoneMissesExactlyTheTrueShadows) {
    viewSetup fallen = technique(kTechniqueNone);
    fallen.steps = 300;
    viewSetup inside = scenarioView("eye-inside");
    inside.live.shadow_mode = kTechniqueNone;
    for (const viewSetup& v : {technique(kTechniqueNone), fallen, inside}) {
        const accuracyFigures f = measure(v);
        EXPECT_GT(f.facing, 10000);
        EXPECT_EQ(f.falseShadow, 0);
        EXPECT_LE(f.missed, f.trulyShadowed);
        EXPECT_GE(f.missed + f.indistinct, f.trulyShadowed);
        EXPECT_LT(f.indistinctPercent(), 0.5);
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
        // rays meet its ten-by-five facets: false shadow on the facets
        // inside the prism; missed where a facet turns from the light while
        // the lighting's smooth normal still faces it (the facet's own body
        // hides the light), outside the prism.
        {"Shadow Volumes at start-up", technique(kTechniqueVolumes), 2.0, 1.0},
        // The start bias leaves a few stripes, false shadow.
        {"Shadow Maps at start-up", technique(kTechniqueMaps), 3.0, 0.2},
        // Squashed layers on the ground alone: the bodies shade no body,
        // nor themselves on the facets past their terminators.
        {"Projected (stencil) at start-up", technique(kTechniqueProjectedStencil), 0.3, 2.0},
    };
    for (const boundRow& r : rows) {
        SCOPED_TRACE(r.what);
        const accuracyFigures f = measure(r.view);
        EXPECT_LE(f.falsePercent(), r.maxFalse);
        EXPECT_LE(f.missedPercent(), r.maxMissed);
    }
}

// A faulty view's error of the fault's class, far above that of a sound
// view, and at least four times the faulty view's other error where the
// fault errs one way.
struct orderRow {
    const char* what;
    viewSetup worse, better;
    double (accuracyFigures::*fault)() const;
    double (accuracyFigures::*other)() const; // nullptr: the fault errs both ways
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
        // Its texels' steps cut into the shadow's outline and out of it alike.
        {"a Low map is more wrong than a High one", low, technique(kTechniqueMaps),
         &accuracyFigures::wrongPercent, nullptr, 2},
        {"outside the map, the edge texels' streak is false shadow that \"Lit\" leaves out",
         scenarioView("outside-map"), outsideLit, falseShadow, missed, 3},
    };
    for (const orderRow& r : rows) {
        SCOPED_TRACE(r.what);
        const accuracyFigures worse = measure(r.worse);
        const double better = (measure(r.better).*r.fault)();
        EXPECT_GT((worse.*r.fault)(), r.factor * better);
        EXPECT_GT((worse.*r.fault)(), 0.5);
        if (r.other) {
            EXPECT_LT(4 * (worse.*r.other)(), (worse.*r.fault)());
        }
    }
}

// The gallery's view: the light leaning 30 degrees, the bodies 0.6 s into
// their fall.
viewSetup galleryView(int t) {
    viewSetup v = technique(t);
    v.live.light1Mat = lightRotation(30, 120);
    v.steps = 60;
    return v;
}

// One picture, one reading: a practically hard light (a hundredth of a
// degree), scored against the soft reference, gives the hard figures the
// light of no size gives against the exact shadow, over the same pixels.
TEST_F(Accuracy, OnePictureReadsAlikeAtLightSizeZeroAndAHundredthOfADegree) {
    soft_samples = soft_samples_per_frame = kSoftSamples;
    viewSetup pcf5 = galleryView(kTechniqueMaps);
    pcf5.live.map_lab.filter = kFilterPcf5;
    const struct {
        const char* what;
        viewSetup view;
    } rows[] = {
        {"Shadow Maps", galleryView(kTechniqueMaps)},
        {"Shadow Maps, PCF 5 x 5", pcf5},
        {"Shadow Volumes", galleryView(kTechniqueVolumes)},
        {"Decal", galleryView(kTechniqueDecal)},
    };
    constexpr double kTenthOfAPoint = 0.1;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const accuracyFigures hard = measure(r.view);
        viewSetup practicallyHard = r.view;
        practicallyHard.live.map_lab.lightSize = 0.01f;
        const accuracyFigures soft = measure(practicallyHard);
        EXPECT_TRUE(soft.soft);
        EXPECT_EQ(soft.facing, hard.facing);
        EXPECT_EQ(soft.indistinct, hard.indistinct);
        EXPECT_NEAR(soft.falsePercent(), hard.falsePercent(), kTenthOfAPoint);
        EXPECT_NEAR(soft.missedPercent(), hard.missedPercent(), kTenthOfAPoint);
        EXPECT_NEAR(soft.wrongPercent(), hard.wrongPercent(), kTenthOfAPoint);
        EXPECT_GT(hard.wrongPercent(), kTenthOfAPoint) << "a view with errors to compare";
    }
}

// A filter that softens the map's edges evenly to both sides reads no worse
// for it than the nearest texel's hard steps: far better on a coarse map,
// and alike on a fine one.
TEST_F(Accuracy, AnEvenlySofteningFilterReadsNoWorseThanTheHardEdge) {
    for (int resolution : {kResolutionLow, kResolutionHigh}) {
        SCOPED_TRACE(shadowmap_res_names[resolution]);
        viewSetup nearest = galleryView(kTechniqueMaps);
        nearest.live.shadowmap_res = resolution;
        nearest.live.map_lab.filter = kFilterNearest;
        viewSetup pcf5 = nearest;
        pcf5.live.map_lab.filter = kFilterPcf5;
        const double hardEdge = measure(nearest).wrongPercent();
        const double softened = measure(pcf5).wrongPercent();
        if (resolution == kResolutionLow) {
            EXPECT_LT(softened, 0.8 * hardEdge);
        } else {
            EXPECT_LT(softened, hardEdge + 0.1);
        }
    }
}

// A debug view or a shadow-lab view changes the picture, not the technique:
// such a pane is not scored, and says why; a switch that changes how the
// technique works (depth-fail counting, depth writes) is scored.
TEST_F(Accuracy, ADebugViewIsNotScoredAsItsTechnique) {
    viewSetup lightView = technique(kTechniqueMaps);
    lightView.live.shadow_detail2 = 1; // "Show light-source view"
    viewSetup depthView = technique(kTechniqueMaps);
    depthView.live.map_lab.showDepth = true;
    viewSetup prisms = technique(kTechniqueVolumes);
    prisms.live.shadow_detail1 = 1; // the prisms drawn in yellow
    viewSetup overdraw = technique(kTechniqueProjectedStencil);
    overdraw.live.volume_lab.showOverdraw = true;
    viewSetup depthFail = technique(kTechniqueVolumes);
    depthFail.live.shadow_detail2 = 1;
    viewSetup depthWrites = technique(kTechniqueProjected);
    depthWrites.live.shadow_detail3 = 1;
    const struct {
        const char* what;
        viewSetup view;
        bool scored;
    } rows[] = {
        {"the light-source view", lightView, false}, {"the depth view", depthView, false},
        {"the yellow prisms", prisms, false},        {"the overdraw view", overdraw, false},
        {"depth-fail counting", depthFail, true},    {"depth writes", depthWrites, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const accuracyFigures f = measure(r.view);
        EXPECT_EQ(pane_accuracy[0].notScored == nullptr, r.scored);
        EXPECT_EQ(f.facing > 0, r.scored);
    }
    // Beside the exact pane, the section greys the pane and says why.
    viewSetup side = lightView;
    side.live.compare_mode = compare_side_by_side;
    side.live.compare_against = kTechniqueExact;
    measure(side);
    EXPECT_TRUE(pane_accuracy[1].measured && !pane_accuracy[1].notScored);
    const auto& sections = strip_master.explore.sections;
    const auto found =
        std::find_if(sections.begin(), sections.end(),
                     [](const exploreWindow::section& s) { return s.title == "Accuracy"; });
    ASSERT_NE(found, sections.end());
    const std::string text = textOf(*found);
    EXPECT_NE(text.find("Shadow Maps: not scored, a debug view is on"), std::string::npos) << text;
}

// In "All six" beside the docked Explore window, at the start window, the
// panes' labels must shorten: each keeps how wrong its pane is, its cost
// going first.
TEST_F(Accuracy, AShortenedPaneLabelKeepsHowWrongItIs) {
    strip_master.explore.open = true;
    viewSetup all = technique(kTechniqueVolumes);
    all.live.compare_mode = compare_all_six;
    measure(all);
    renderFrame(frameTimings::kSampleEvery * 2); // the panes' costs measured
    // Measured with the font of the ImGui frame the program keeps open
    // between its frames.
    int shortened = 0;
    for (size_t i = 0; i < frame_panes.size(); i++) {
        SCOPED_TRACE(pane_technique_name(frame_panes[i].technique));
        const std::string label = shown_pane_label(i);
        EXPECT_NE(label.find("% wrong"), std::string::npos) << label;
        shortened += label.find(" ms") == std::string::npos;
    }
    EXPECT_GT(shortened, 0) << "a pane whose label had to shorten";
    strip_master.explore.open = false;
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
    // Both panes over the same pixels, their count printed once.
    EXPECT_EQ(pane_accuracy[0].figures.facing, pane_accuracy[1].figures.facing);
    const std::string count = std::to_string(pane_accuracy[0].figures.facing) + " pixels";
    EXPECT_NE(text.find(count), std::string::npos) << text;
    EXPECT_EQ(text.find(count), text.rfind(count)) << text;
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

// Each pane of "Lab variants" is scored with its own lab: the acne
// scenario's bias-0 pane and its cured pane read what "Side by side" of the
// same technique reads with the shared lab set to each in turn, and a
// variant with a light size is scored against the soft reference beside a
// hard one.
TEST_F(Accuracy, EachLabVariantsPaneIsScoredWithItsOwnLab) {
    const viewSetup acne = scenarioView("acne");
    ASSERT_EQ(acne.live.compare_mode, compare_lab_variants);
    ASSERT_EQ(acne.live.lab_variants.size(), 2u);
    ASSERT_TRUE(acne.live.lab_variants[1].lab.has_value());
    const shadowMapLab cured = *acne.live.lab_variants[1].lab;
    const accuracyFigures atZero = measure(acne, 0), curedFigures = measure(acne, 1);
    EXPECT_GT(atZero.falseShadow, curedFigures.falseShadow) << "the acne is false shadow";
    viewSetup sideBySide = acne;
    sideBySide.live.compare_mode = compare_side_by_side;
    sideBySide.live.compare_against = kTechniqueMaps;
    const struct {
        shadowMapLab lab;
        int pane;
        accuracyFigures expected;
    } cases[] = {{acne.live.map_lab, 0, atZero}, {cured, 1, curedFigures}};
    for (const auto& c : cases) {
        SCOPED_TRACE("pane " + std::to_string(c.pane));
        sideBySide.live.map_lab = c.lab;
        const accuracyFigures f = measure(sideBySide, c.pane);
        EXPECT_EQ(f.facing, c.expected.facing);
        EXPECT_EQ(f.falseShadow, c.expected.falseShadow);
        EXPECT_EQ(f.missed, c.expected.missed);
    }
    viewSetup soft = acne;
    soft.live.lab_variants[1].lab->lightSize = 3;
    EXPECT_FALSE(measure(soft, 0).soft) << "the shared lab's point-like light";
    EXPECT_TRUE(measure(soft, 1).soft) << "the variant's light with a size";
}

// Every scenario's note says which way its figure moves when the user
// flips what it names: on the docked view (the Explore window open beside
// it, as a scenario is chosen), the flip moves the named pane's figure that
// way, by more than a steady figure's wobble, and the section shows the
// figure of the view as it is, the flip's too.
TEST_F(Accuracy, EveryScenarioFlipMovesItsFigureTheWayItsNoteSays) {
    accuracy_requested = false;
    strip_master.explore.open = true;
    // The soft reference converged in each frame measured.
    soft_samples = soft_samples_per_frame = kSoftSamples;
    const auto& sections = strip_master.explore.sections;
    const auto found =
        std::find_if(sections.begin(), sections.end(),
                     [](const exploreWindow::section& s) { return s.title == "Scenarios"; });
    ASSERT_NE(found, sections.end());
    // The figure of the pane the flip names, as the running section shows
    // and measures it.
    const auto shownFigure = [&](const scenario& s, const viewSetup& view) {
        applyView(view);
        renderFrame(2);
        EXPECT_TRUE(pane_accuracy.size() > size_t(s.flip.pane) &&
                    pane_accuracy[size_t(s.flip.pane)].measured);
        const accuracyFigures& f = pane_accuracy[size_t(s.flip.pane)].figures;
        const std::string text = textOf(*found);
        EXPECT_NE(text.find(noteFigureText(s.flip.figure, f)), std::string::npos) << text;
        return noteFigureValue(s.flip.figure, f);
    };
    for (int i = 0; i < kScenarioCount; i++) {
        const scenario& s = kScenarios[i];
        SCOPED_TRACE(s.key);
        chooseScenario(i);
        const double before = shownFigure(s, s.view);
        viewSetup flipped = s.view;
        s.flip.apply(flipped);
        const double after = shownFigure(s, flipped);
        const double margin =
            s.flip.figure == noteFigure::wrong || s.flip.figure == noteFigure::missed
                ? kSteadyPoints
                : std::max(0.1 * before, 0.001);
        if (s.flip.direction < 0) {
            EXPECT_LT(after, before - margin);
        } else if (s.flip.direction > 0) {
            EXPECT_GT(after, before + margin);
        } else {
            EXPECT_NEAR(after, before, kSteadyPoints);
        }
    }
    strip_master.explore.open = false;
}

} // namespace
