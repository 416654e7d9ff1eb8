// The shadow lab's soft filters through the real program: a light size of 0
// leaves every filter's picture as without it, and PCSS then is PCF 3 x 3;
// the disc filters' noise stays still;
// every soft filter keeps the techniques' state contract; PCSS's penumbra
// is narrow at a resting body's contact and wide under a high body, where
// PCF's is the same for both; in the light-bleeding scenario VSM lights
// ground that the soft reference finds shadowed, and the reduction darkens it.
#include "shadows/soft_filters.h"

#include "frame/view_setup.h"
#include "measures/accuracy.h"
#include "reference/soft.h"
#include "sections/scenarios.h"
#include "shadows/lab.h"

#include "body_scene.h"

#include <GL/glew.h>
#include <string>
#include <vector>

namespace {

using bodyscene::kPi;
using bodyscene::lightTowardX;
using bodyscene::V3d;

class SoftFilters : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        shadow_mode = kTechniqueMaps;
        light1Mat = lightTowardX(kPi / 6);
    }
    void TearDown() override {
        accuracy_requested = false;
        soft_samples = kSoftSamples;
        soft_samples_per_frame = kSoftSamplesPerFrame;
    }

    std::vector<unsigned char> frame(int filter, float lightSize) {
        map_lab.filter = filter;
        map_lab.lightSize = lightSize;
        renderFrame();
        return viewportPixels();
    }

    // The twenty start bodies 0.6 s into their fall: on the ground, with
    // shadow edges near their contacts and farther off.
    void letTheBodiesFall() {
        for (int i = 0; i < 60; i++)
            for (drawObject& o : mainObject->objects)
                o.animate(mainObject->groundHeight, 0.01);
    }
};

TEST_F(SoftFilters, ALightSizeOfZeroLeavesEveryFilterAsWithoutIt) {
    letTheBodiesFall();
    // The light's size reaches the picture only through the soft filters:
    // the hard ones draw the same at any size; PCSS at 0 is PCF 3 x 3.
    const struct {
        int filter, sameAs;
        float size;
    } cases[] = {
        {kFilterLinear, kFilterLinear, kMaxLightSize},
        {kFilterNearest, kFilterNearest, 5},
        {kFilterPcf3, kFilterPcf3, kMaxLightSize},
        {kFilterPcf5, kFilterPcf5, 5},
        {kFilterPcss, kFilterPcf3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(map_filter_names[c.filter]) + " at " + std::to_string(c.size));
        const std::vector<unsigned char> expected = frame(c.sameAs, 0);
        EXPECT_EQ(differingPixels(frame(c.filter, c.size), expected), 0);
    }
    // And the soft filters do soften with a size.
    for (int filter : {kFilterPcss, kFilterVsm, kFilterEsm, kFilterMsm}) {
        SCOPED_TRACE(map_filter_names[filter]);
        ASSERT_EQ(filterRefusal(filter), "") << "this driver renders every filter";
        EXPECT_GT(differingPixels(frame(filter, 3), frame(filter, 0)), 1000);
    }
}

TEST_F(SoftFilters, EverySoftFilterKeepsTheStateContract) {
    letTheBodiesFall();
    for (int filter : {kFilterPcss, kFilterVsm, kFilterEsm, kFilterMsm})
        for (int outside : {kOutsideEdgeTexels, kOutsideLit}) {
            SCOPED_TRACE(std::string(map_filter_names[filter]) + ", outside " +
                         map_outside_names[outside]);
            map_lab.outside = outside;
            frame(filter, kMaxLightSize);
            EXPECT_EQ(frameStateBreaches(), "");
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
}

// The disc filters turn their taps by each pixel's own angle: a still view
// draws the same noise in every frame (nothing crawls), the tap count
// changes it, and the disc's edges are not PCF 5 x 5's grid steps.
TEST_F(SoftFilters, TheDiscsNoiseStaysStillWhileNothingMoves) {
    letTheBodiesFall();
    const struct {
        int filter;
        float size;
        int grid; // the grid filter of the same reach
    } cases[] = {{kFilterPcfDisc, 0, kFilterPcf5}, {kFilterPcss, 3, kFilterPcf5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(map_filter_names[c.filter]);
        const std::vector<unsigned char> first = frame(c.filter, c.size);
        EXPECT_EQ(differingPixels(frame(c.filter, c.size), first), 0);
        EXPECT_GT(differingPixels(first, frame(c.grid, c.size)), 1000);
    }
    map_lab.discTaps = kMinDiscTaps;
    const std::vector<unsigned char> few = frame(kFilterPcfDisc, 0);
    map_lab.discTaps = kMaxDiscTaps;
    EXPECT_GT(differingPixels(frame(kFilterPcfDisc, 0), few), 1000);
}

// A body resting on the ground and one hanging high, under a light tilted
// 45 degrees toward +x, 6 degrees across: across each shadow (along y,
// through its middle) the ground's grey from 10 % to 90 % of the way from
// shadow to lit. PCSS's blocker search finds the resting body just above
// the ground, so its edge is a few texels wide; the high body's is several
// times that. PCF 5 x 5 blurs both over the same two texels each way.
TEST_F(SoftFilters, PcssIsNarrowAtTheContactAndWideUnderAHighBody) {
    const double tilt = kPi / 4, radius = 0.25;
    light1Mat = lightTowardX(tilt);
    const V3d resting(0.8, 0.6, radius), high(0.6, -0.5, 1.2);
    place({bodyscene::body(resting, radius), bodyscene::body(high, radius)});
    placeCamera(qel::Vector3dT<float>(0, -1.5f, 4.5f),
                cameraFrame{{1, 0, 0}, {0, 0.866f, 0.5f}, {0, -0.5f, 0.866f}});
    const double lit = bodyscene::groundGrey(tilt), shadow = 0.6 * 0.1 * 255;
    // The width along y from each shadow's middle, in scene units.
    auto edgeWidth = [&](const V3d& body) {
        const double x = body.x - body.z * std::tan(tilt), step = 0.002;
        double from = -1, to = -1;
        for (double y = 0; y < 0.6 && to < 0; y += step) {
            const double share = (greyAt(V3d(x, body.y + y, 0)) - shadow) / (lit - shadow);
            if (from < 0 && share > 0.1)
                from = y;
            if (share > 0.9)
                to = y;
        }
        EXPECT_GT(from, 0.1) << "the line starts inside the shadow";
        EXPECT_GT(to, from) << "and leaves it";
        return to - from;
    };
    frame(kFilterPcss, 6);
    const double pcssNear = edgeWidth(resting), pcssFar = edgeWidth(high);
    frame(kFilterPcf5, 6);
    const double pcfNear = edgeWidth(resting), pcfFar = edgeWidth(high);
    EXPECT_GT(pcssFar, 2.5 * pcssNear) << "PCSS near " << pcssNear << ", far " << pcssFar;
    EXPECT_LT(pcfFar, 1.5 * pcfNear) << "PCF near " << pcfNear << ", far " << pcfFar;
    // The high body's penumbra spans about three fifths of the light's
    // angle over its distance along the light, as the true one does.
    const double full = high.z / std::cos(tilt) * 2 * std::tan(3 * kPi / 180);
    EXPECT_GT(pcssFar, 0.3 * full);
    EXPECT_LT(pcssFar, 1.2 * full);
}

// The light-bleeding scenario against the soft reference: VSM with no
// reduction shows ground lit that the rays find mostly shadowed (missed
// shadow, at visibility 0.5) and lets light through beyond the reference's;
// raising the reduction darkens it.
TEST_F(SoftFilters, VsmLeaksLightInTheBleedingScenarioAndTheReductionLowersIt) {
    const int index = findScenario("light-bleeding");
    ASSERT_GE(index, 0);
    viewSetup view = kScenarios[index].view;
    ASSERT_EQ(view.live.map_lab.filter, kFilterVsm);
    accuracy_requested = true;
    soft_samples = soft_samples_per_frame = kSoftSamples;
    auto figures = [&](float reduction) {
        view.live.map_lab.bleedingReduction = reduction;
        applyView(view);
        renderFrame();
        EXPECT_TRUE(pane_accuracy[0].measured);
        EXPECT_EQ(pane_accuracy[0].softSamples, kSoftSamples);
        return pane_accuracy[0].figures;
    };
    const accuracyFigures leaking = figures(0);
    const accuracyFigures reduced = figures(kMaxBleedingReduction);
    ASSERT_GT(leaking.scored, 10000);
    // Measured: 270 pixels missed and 0.0013 too light on average with no
    // reduction, none and 6e-7 at the largest.
    EXPECT_GT(leaking.missed, 100) << "VSM leaks with no reduction";
    EXPECT_LT(reduced.missed, leaking.missed / 3) << "the reduction darkens the leaks";
    EXPECT_LT(reduced.meanTooLight(), leaking.meanTooLight() / 10);
}

} // namespace
