// The program where Embree cannot start (its device is not made: this
// executable links a stand-in rtcNewDevice that fails, and preloads it into
// the tools). The program keeps running: the exact shadow and the figures
// are refused with the reason, the "Accuracy" section and the probe say it,
// greyed, a frame that would measure or draw the exact shadow draws without
// it, and the snapshot tool and the benchmark refuse what needs it with one
// line and status 1, while what does not still draws.
#include "support/app_fixture.h"
#include "support/section_text.h"
#include "support/tool_run.h"

#include "frame/compare.h"
#include "frame/techniques.h"
#include "live/settings.h"
#include "measures/accuracy.h"
#include "reference/exact.h"
#include "ui/master.h"

#include <GL/glew.h>

#include <string>

namespace {

// Why, as every refusal here must give it.
const std::string kReason = "the ray tracer (Embree) could not start: it gave no reason";

class NoRayTracer : public AppTest {
protected:
    void TearDown() override {
        accuracy_show_errors = 0;
        compare_mode = compare_off;
        strip_master.explore.open = false;
        renderFrame(1);
    }
};

TEST_F(NoRayTracer, TheExactShadowAndTheProbeAreRefusedWithTheReason) {
    EXPECT_EQ(rayTracerUnavailable(), kReason);
    EXPECT_EQ(exactUnavailable(), kReason);
}

TEST_F(NoRayTracer, TheAccuracyAndProbeSectionsAreGreyedWithTheReason) {
    const exploreWindow::section* accuracy = sectionTitled(strip_master.explore, "Accuracy");
    const exploreWindow::section* probe = sectionTitled(strip_master.explore, "Probe");
    ASSERT_NE(accuracy, nullptr);
    ASSERT_NE(probe, nullptr);
    const std::string text = textOf(*accuracy);
    EXPECT_NE(text.find("No figures: " + kReason + "."), std::string::npos) << text;
    EXPECT_EQ(text.find("Measuring..."), std::string::npos) << text;
    const std::string probeText = textOf(*probe);
    EXPECT_NE(probeText.find("The probe needs the ray tracer: " + kReason + "."), std::string::npos)
        << probeText;
}

TEST_F(NoRayTracer, FramesThatWouldMeasureOrDrawTheExactShadowDrawWithoutIt) {
    renderFrame();
    const std::vector<unsigned char> single = viewportPixels();
    // "Show errors" set anyway: nothing is measured and the view is as it was.
    accuracy_show_errors = 1;
    renderFrame(2);
    ASSERT_FALSE(pane_accuracy.empty());
    EXPECT_FALSE(pane_accuracy[0].measured);
    EXPECT_EQ(differingPixels(single, viewportPixels()), 0);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    accuracy_show_errors = 0;
    // "Exact (ray traced)" set anyway as the right pane: the lit scene, no
    // darkening, and no error.
    compare_mode = compare_side_by_side;
    compare_against = kTechniqueExact;
    renderFrame(2);
    EXPECT_EQ(frameStateBreaches(), "");
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(NoRayTracer, TheToolsRefuseWhatNeedsItWithOneLine) {
    const scratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string png = dir.file("out.png");
    // Each tool with the failing rtcNewDevice before Embree's own (the
    // sanitizers' runtime then is not the first library, which they allow).
    auto run = [&](const char* tool, const std::string& args) {
        return runCommand("ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 "
                          "LD_PRELOAD='" UMBRARIUM_DEVICE_FAILS "' '" +
                              std::string(tool) + "' " + args,
                          dir.path);
    };
    const std::string snapshot = "umbrarium_snapshot: ", bench = "umbrarium_bench: ";
    const struct {
        const char* tool;
        std::string args, message;
    } cases[] = {
        {UMBRARIUM_SNAPSHOT, "--accuracy -o '" + png + "'",
         snapshot + "--accuracy: not available here, " + kReason},
        {UMBRARIUM_SNAPSHOT, "--show-errors -o '" + png + "'",
         snapshot + "--show-errors: not available here, " + kReason},
        {UMBRARIUM_SNAPSHOT, "--compare side --against exact -o '" + png + "'",
         snapshot + "Exact (ray traced): not available here, " + kReason},
        {UMBRARIUM_SNAPSHOT, "--probe 450,300 -o '" + png + "'",
         snapshot + "--probe: not available here, " + kReason},
        {UMBRARIUM_BENCH, "--quick --accuracy",
         bench + "--accuracy: not available here, " + kReason},
        {UMBRARIUM_BENCH, "--sweep", bench + "--sweep: not available here, " + kReason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        expectRefused(run(c.tool, c.args), c.message, png);
    }
    // What needs no ray tracer still draws.
    expectWritten(run(UMBRARIUM_SNAPSHOT, "-o '" + png + "'"), png);
}

} // namespace
