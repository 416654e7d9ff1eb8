// The accuracy measure keeps "None"'s picture, the truth and the classes
// while nothing that changes them moves: a still view's later frames give the
// very figures and the very error picture of its first, and a view reached
// by any change (the light, the camera, the bodies, the model kind, the
// window, a pane's technique or its settings, the light's size) measures as that view
// measured with nothing kept, after more other views than are kept.
#include "support/app_fixture.h"

#include "measures/accuracy.h"
#include "frame/compare.h"
#include "frame/techniques.h"
#include "frame/view_setup.h"
#include "reference/exact.h"
#include "reference/soft.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class KeptMeasure : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        measureEverything(true);
    }
    void TearDown() override { measureEverything(false); }
    // Every frame measured with its error picture, and every soft reference
    // whole in its first frame, so that a first frame and a later one are
    // alike; or the program's start values.
    static void measureEverything(bool on) {
        accuracy_requested = on;
        accuracy_show_errors = on;
        soft_samples = kSoftSamples;
        soft_samples_per_frame = on ? kSoftSamples : kSoftSamplesPerFrame;
    }

    // Every pane's figures and the view's pixels after a frame.
    struct measured {
        std::vector<accuracyFigures> panes;
        std::vector<texelRatio> texels;
        std::vector<unsigned char> pixels;
    };
    static measured frame() {
        renderFrame(1);
        measured m;
        for (const paneAccuracy& p : pane_accuracy) {
            EXPECT_TRUE(p.measured);
            m.panes.push_back(p.figures);
            m.texels.push_back(p.texels);
        }
        m.pixels = viewportPixels();
        return m;
    }
    // Frames of more views than the measure keeps, each pane of them a view
    // of its own, a shadow map's among them: nothing kept before is left.
    static void forgetAll() {
        for (size_t i = 0; i <= kKeptTraces; i++) {
            viewSetup v;
            v.live.shadow_mode = kTechniqueMaps;
            v.live.compare_mode = compare_side_by_side;
            v.live.light1Mat = lightRotation(40, 10.0 * double(i));
            applyView(v);
            renderFrame(1);
        }
    }
};

// The pane labels' timing text is the one part of a split view that changes
// from frame to frame: these rows at the top of every pane are left out.
constexpr int kLabelRows = 24;

::testing::AssertionResult same(const std::vector<accuracyFigures>& a,
                                const std::vector<accuracyFigures>& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " panes against " << b.size();
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].facing != b[i].facing || a[i].falseShadow != b[i].falseShadow ||
            a[i].missed != b[i].missed || a[i].trulyShadowed != b[i].trulyShadowed ||
            a[i].scored != b[i].scored || a[i].absError != b[i].absError ||
            a[i].squaredError != b[i].squaredError || a[i].tooLight != b[i].tooLight)
            return ::testing::AssertionFailure()
                   << "pane " << i << ": wrong " << a[i].wrongPercent() << " % against "
                   << b[i].wrongPercent() << " %, mean error " << a[i].meanError() << " against "
                   << b[i].meanError();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameTexels(const std::vector<texelRatio>& a,
                                      const std::vector<texelRatio>& b) {
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " panes against " << b.size();
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].largest != b[i].largest || a[i].percentile != b[i].percentile ||
            a[i].pixels != b[i].pixels)
            return ::testing::AssertionFailure()
                   << "pane " << i << ": a texel spans " << a[i].percentile << " pixels against "
                   << b[i].percentile << " at the 95th percentile, over " << a[i].pixels
                   << " pixels against " << b[i].pixels;
    return ::testing::AssertionSuccess();
}

// Pixels of the view apart, outside the panes' label rows.
long pixelsApart(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    const std::array<GLint, 4> box = AppTest::viewportBox();
    if (a.size() != b.size() || a.size() != size_t(box[2]) * size_t(box[3]) * 4)
        return -1;
    long n = 0;
    for (int row = 0; row < box[3]; row++)
        for (int column = 0; column < box[2]; column++) {
            const int x = box[0] + column, y = box[1] + row;
            bool label = false;
            for (const viewPane& p : frame_panes)
                label = label || (x >= p.x && x < p.x + p.width && y < p.y + p.height &&
                                  y >= p.y + p.height - kLabelRows);
            const size_t i = (size_t(row) * size_t(box[2]) + size_t(column)) * 4;
            n += !label && (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]);
        }
    return n;
}

// The gallery's scene, in a view of its own.
viewSetup scene(int compare, int against = kStartAgainst) {
    viewSetup v;
    v.live.light1Mat = lightRotation(30, 120);
    v.steps = 60;
    v.live.compare_mode = compare;
    v.live.compare_against = against;
    return v;
}

viewSetup soft(viewSetup v) {
    v.live.shadow_mode = kTechniqueMaps;
    v.live.map_lab.lightSize = 3;
    return v;
}

TEST_F(KeptMeasure, AStillViewsLaterFramesMeasureAsItsFirst) {
    const struct {
        const char* what;
        viewSetup view;
    } views[] = {
        {"single view", scene(compare_off)},
        {"beside the exact pane", scene(compare_side_by_side, kTechniqueExact)},
        {"All six", scene(compare_all_six)},
        {"soft, beside the exact pane", soft(scene(compare_side_by_side, kTechniqueExact))},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.what);
        applyView(v.view);
        const measured first = frame();
        frame();
        const measured later = frame();
        EXPECT_TRUE(same(first.panes, later.panes));
        EXPECT_TRUE(sameTexels(first.texels, later.texels));
        EXPECT_EQ(pixelsApart(first.pixels, later.pixels), 0);
    }
}

TEST_F(KeptMeasure, AChangedViewMeasuresAsWithNothingKept) {
    const viewSetup start = scene(compare_side_by_side, kTechniqueExact);
    const viewSetup softStart = soft(start);
    struct change {
        const char* what;
        viewSetup from, to;
    };
    std::vector<change> changes;
    auto add = [&](const char* what, const viewSetup& from, auto edit) {
        viewSetup to = from;
        edit(to);
        changes.push_back({what, from, to});
    };
    add("the light turned", start, [](viewSetup& v) { v.live.light1Mat = lightRotation(30, 140); });
    add("the camera moved", start, [](viewSetup& v) { v.eye.x += 0.1f; });
    add("the bodies fell on", start, [](viewSetup& v) { v.steps += 5; });
    add("another model", start, [](viewSetup& v) { v.live.model_mode = kModelTorus; });
    add("one pane in place of two", start, [](viewSetup& v) { v.live.compare_mode = compare_off; });
    viewSetup maps = start, projected = start;
    maps.live.shadow_mode = kTechniqueMaps;
    projected.live.shadow_mode = kTechniqueProjected;
    add("the shadow map's bias", maps, [](viewSetup& v) { v.live.map_lab.bias = 0; });
    add("a detail switch", projected, [](viewSetup& v) { v.live.shadow_detail3 = 1; });
    add("the camera moved over the map", maps, [](viewSetup& v) { v.eye.x += 0.1f; });
    add("the map's cover", maps, [](viewSetup& v) { v.live.map_lab.covers = kCoversCascades; });
    add("the map's resolution", maps, [](viewSetup& v) { v.live.shadowmap_res = kResolutionLow; });
    add("the left pane's technique", softStart,
        [](viewSetup& v) { v.live.shadow_mode = kTechniqueNone; });
    add("a larger light", softStart, [](viewSetup& v) { v.live.map_lab.lightSize = 5; });
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        applyView(c.from);
        frame();
        frame();
        applyView(c.to);
        const measured after = frame();
        forgetAll();
        applyView(c.to);
        const measured fresh = frame();
        EXPECT_TRUE(same(after.panes, fresh.panes));
        EXPECT_TRUE(sameTexels(after.texels, fresh.texels));
        EXPECT_EQ(pixelsApart(after.pixels, fresh.pixels), 0);
    }
}

// A window of another size measures as a view of that size from the start.
TEST_F(KeptMeasure, AResizedWindowMeasuresAsWithNothingKept) {
    const viewSetup view = scene(compare_side_by_side, kTechniqueExact);
    applyView(view);
    frame();
    resizeWindow(800, 700);
    applyView(view);
    const measured after = frame();
    forgetAll();
    applyView(view);
    const measured fresh = frame();
    EXPECT_TRUE(same(after.panes, fresh.panes));
    EXPECT_EQ(pixelsApart(after.pixels, fresh.pixels), 0);
}

} // namespace
