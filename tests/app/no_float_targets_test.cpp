// The program on a driver that cannot draw into float colour textures: Mesa
// with GL_ARB_texture_float hidden (set here before the one start-up makes the
// context, so the executable needs nothing set by hand), which also reports
// GL 2.1. The moment filters are refused with one reason and
// PCSS and the hard filters are not; the "Shadow map" section greys each
// refused filter with its reason and, when one is chosen anyway, says what
// the view draws instead; the "Scenarios" section greys the scenario that
// needs one; such a frame is exactly the "Hardware linear" picture and
// keeps the frame-state contract; the snapshot tool and the benchmark
// refuse what needs a float target with one line and status 1.
#include "support/app_fixture.h"
#include "support/tool_run.h"

#include "support/section_text.h"

#include "frame/techniques.h"
#include "frame/view_setup.h"
#include "live/settings.h"
#include "sections/scenarios.h"
#include "shadows/lab.h"
#include "shadows/soft_filters.h"
#include "ui/master.h"

#include <GL/glew.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Mesa reads the override when the first context is made, at the first
// case's start-up, after static initialisation; the tools this test starts
// inherit it.
const bool kFloatTexturesHidden =
    setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_texture_float", 1) == 0;

// What this driver lacks, as every refusal here must give it.
const std::string kReason = "needs float colour textures drawn off screen (GL 3.0)";

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class NoFloatTargets : public AppTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kFloatTexturesHidden) << "MESA_EXTENSION_OVERRIDE could not be set";
        AppTest::SetUp();
        // Without the override every filter renders here, and these cases
        // would check a path the driver never takes.
        const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        ASSERT_NE(filterRefusal(kFilterVsm), "")
            << "MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_float did not take (GL " << version << ")";
        ASSERT_EQ(version.rfind("2.", 0), 0u) << "the override leaves GL 2.x: " << version;
    }
    void TearDown() override {
        strip_master.explore.open = false;
        renderFrame(1);
    }
};

TEST_F(NoFloatTargets, EveryMomentFilterIsRefusedWithOneReasonAndNoOtherFilterIs) {
    for (int filter = 0; map_filter_names[filter]; filter++) {
        SCOPED_TRACE(map_filter_names[filter]);
        const bool moments = filter == kFilterVsm || filter == kFilterEsm || filter == kFilterMsm;
        EXPECT_EQ(filterRefusal(filter), moments ? kReason : "");
        EXPECT_EQ(filterDrawn(filter), moments ? int(kFilterLinear) : filter);
    }
}

TEST_F(NoFloatTargets, TheShadowMapSectionGreysEachRefusedFilterAndSaysWhatTheViewDraws) {
    const exploreWindow::section* found = sectionTitled(strip_master.explore, "Shadow map");
    ASSERT_NE(found, nullptr);
    const exploreWindow::section& map = *found;
    const std::string text = textOf(map);
    const struct {
        int filter;
        bool refused;
    } rows[] = {{kFilterPcss, false}, {kFilterVsm, true}, {kFilterEsm, true}, {kFilterMsm, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(map_filter_names[r.filter]);
        EXPECT_EQ(has(text, std::string(map_filter_names[r.filter]) + ": " + kReason + "\n"),
                  r.refused)
            << text;
        // Chosen anyway: the view says it draws "Hardware linear" instead,
        // and no tunable of the refused filter is offered.
        map_lab.filter = r.filter;
        const std::string chosen = textOf(map);
        const std::string instead = std::string("\"") + map_filter_names[r.filter] +
                                    "\" is not available here: the view draws \"Hardware linear\".";
        EXPECT_EQ(has(chosen, instead), r.refused) << chosen;
        EXPECT_FALSE(has(chosen, "Light-bleeding reduction")) << chosen;
        // The depth comparison view draws no filter at all.
        map_lab.showDepth = true;
        EXPECT_FALSE(has(textOf(map), instead));
        map_lab.showDepth = false;
    }
}

// The Timings section names the lab's choices its figures are of: a refused
// filter is timed as the filter drawn in its place, and named so.
TEST_F(NoFloatTargets, TheTimingsNameTheFilterDrawnNotTheRefusedOne) {
    const exploreWindow::section* timings = sectionTitled(strip_master.explore, "Timings");
    ASSERT_NE(timings, nullptr);
    for (int filter : {kFilterPcss, kFilterVsm, kFilterEsm, kFilterMsm}) {
        SCOPED_TRACE(map_filter_names[filter]);
        map_lab.filter = filter;
        const std::string text = textOf(*timings);
        EXPECT_EQ(has(text, std::string("Shadow lab: ") + map_filter_names[filter]),
                  filter == kFilterPcss)
            << text;
    }
}

TEST_F(NoFloatTargets, TheLightBleedingScenarioIsGreyedWithTheReason) {
    const exploreWindow::section* scenarios = sectionTitled(strip_master.explore, "Scenarios");
    ASSERT_NE(scenarios, nullptr);
    const std::string text = textOf(*scenarios);
    const int bleeding = findScenario("light-bleeding");
    ASSERT_GE(bleeding, 0);
    for (int i = 0; i < kScenarioCount; i++) {
        SCOPED_TRACE(kScenarios[i].key);
        const std::string expected =
            i == bleeding ? "the filter \"VSM\" is not available here, " + kReason : "";
        EXPECT_EQ(scenarioRefusal(i), expected);
        EXPECT_EQ(has(text, std::string(kScenarios[i].name) + ": "), i == bleeding) << text;
    }
    EXPECT_TRUE(
        has(text, "Light bleeding (VSM): the filter \"VSM\" is not available here, " + kReason))
        << text;
}

TEST_F(NoFloatTargets, ARefusedFilterDrawsTheHardwareLinearPictureAndKeepsTheStateContract) {
    shadow_mode = kTechniqueMaps;
    for (int outside : {kOutsideEdgeTexels, kOutsideLit}) {
        map_lab = shadowMapLab();
        map_lab.outside = outside;
        renderFrame();
        const std::vector<unsigned char> linear = viewportPixels();
        shadow_mode = kTechniqueNone;
        renderFrame();
        ASSERT_GT(differingPixels(linear, viewportPixels()), 1000) << "the view shows shadows";
        shadow_mode = kTechniqueMaps;
        for (int filter : {kFilterVsm, kFilterEsm, kFilterMsm})
            for (float lightSize : {0.0f, 3.0f}) {
                SCOPED_TRACE(std::string(map_filter_names[filter]) + " at " +
                             std::to_string(lightSize) + ", outside " + map_outside_names[outside]);
                map_lab.filter = filter;
                map_lab.lightSize = lightSize;
                renderFrame();
                EXPECT_EQ(differingPixels(viewportPixels(), linear), 0);
                EXPECT_EQ(frameStateBreaches(), "");
                EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            }
    }
    // The scenario that asks for VSM, set up all the same, draws its view
    // through "Hardware linear".
    chooseScenario(findScenario("light-bleeding"));
    renderFrame();
    const std::vector<unsigned char> scenario = viewportPixels();
    map_lab.filter = kFilterLinear;
    renderFrame();
    EXPECT_EQ(differingPixels(scenario, viewportPixels()), 0);
}

TEST_F(NoFloatTargets, TheToolsRefuseWhatNeedsAFloatTargetWithOneLine) {
    const scratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string png = dir.file("out.png");
    // Each tool under this process's driver override.
    auto run = [&](const char* tool, const std::string& args) {
        return runCommand("'" + std::string(tool) + "' " + args, dir.path);
    };
    const std::string snapshot = "umbrarium_snapshot: ", bench = "umbrarium_bench: ";
    const struct {
        const char* tool;
        std::string args, message;
    } cases[] = {
        {UMBRARIUM_SNAPSHOT, "--technique maps --filter vsm -o '" + png + "'",
         snapshot + "--filter vsm: not available here, " + kReason},
        {UMBRARIUM_SNAPSHOT, "--compare all --filter msm -o '" + png + "'",
         snapshot + "--filter msm: not available here, " + kReason},
        {UMBRARIUM_SNAPSHOT, "--scenario light-bleeding -o '" + png + "'",
         snapshot + "--scenario light-bleeding: the filter \"VSM\" is not available here, " +
             kReason},
        {UMBRARIUM_BENCH, "--map-lab",
         bench + "--map-lab: the filter \"VSM\" is not available here, " + kReason},
        {UMBRARIUM_BENCH, "--sweep",
         bench + "--sweep: the filter \"VSM\" is not available here, " + kReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        expectRefused(run(c.tool, c.args), c.message, png);
    }
    // What needs no float target still draws.
    expectWritten(run(UMBRARIUM_SNAPSHOT, "--technique maps --filter pcss -o '" + png + "'"), png);
}

} // namespace
