// The program on drivers older than it is written for: Mesa told to report
// OpenGL 1.1, 1.3 and 1.4 (MESA_GL_VERSION_OVERRIDE, set here for each run of
// the tools), which then leaves every entry point of a later version
// unloaded while its extensions stay listed. Every view that times its
// passes (the split views, the Explore window's "Timings") draws and ends
// with status 0; what needs glWindowPos (OpenGL 1.4), the exact shadow and
// the error view, is refused below 1.4 with one line and status 1 and drawn
// at 1.4; the benchmark times all the same, with its figures against the
// exact shadow refused likewise below 1.4.
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// What the drivers below 1.4 lack, as every refusal here must give it.
const std::string kLacks = "not available here, the driver lacks glWindowPos (OpenGL 1.4)";
const char* const kVersions[] = {"1.1", "1.3", "1.4"};

toolRun runAt(const char* version, const char* tool, const std::string& args,
              const scratchDir& dir) {
    return runCommand(
        std::string("MESA_GL_VERSION_OVERRIDE=") + version + " '" + tool + "' " + args, dir.path);
}

bool below14(const char* version) {
    return std::string(version) != "1.4";
}

TEST(OldDrivers, TheBenchmarkRunsOnEachAndSaysTheVersionItGot) {
    const scratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    for (const char* version : kVersions) {
        SCOPED_TRACE(version);
        const toolRun r = runAt(version, UMBRARIUM_BENCH, "--quick --bodies 2 --size 64x64", dir);
        EXPECT_EQ(r.status, 0) << r.err;
        // The override took: the figures are of that driver.
        EXPECT_NE(r.out.find(std::string("GL version: ") + version + " "), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("| Shadow Maps"), std::string::npos) << r.out;
        // At 1.4 the figures are the whole standard run's; the views below
        // measure them there.
        if (below14(version)) {
            const toolRun accuracy = runAt(version, UMBRARIUM_BENCH, "--quick --accuracy", dir);
            EXPECT_EQ(accuracy.status, 1);
            EXPECT_EQ(accuracy.err, "umbrarium_bench: --accuracy: " + kLacks + "\n");
        }
    }
}

TEST(OldDrivers, EveryTimedViewDrawsAndWhatNeedsGlWindowPosIsRefusedBelow14) {
    const scratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string png = dir.file("out.png");
    const struct {
        std::string args;
        const char* refusedAs; // the option named in the refusal below 1.4, or none
    } views[] = {
        {"--compare side", nullptr},
        {"--compare all", nullptr},
        {"--compare all --explore Timings,Compare,Accuracy,Probe", nullptr},
        {"--technique maps --explore Timings", nullptr},
        {"--technique volumes --compare side --against maps", nullptr},
        {"--show-errors", "--show-errors"},
        {"--accuracy --compare all", "--accuracy"},
        {"--compare side --against exact", "Exact (ray traced)"},
    };
    for (const char* version : kVersions)
        for (const auto& v : views) {
            SCOPED_TRACE(std::string(version) + ": " + v.args);
            std::remove(png.c_str());
            const toolRun r = runAt(version, UMBRARIUM_SNAPSHOT, v.args + " -o '" + png + "'", dir);
            const bool refused = v.refusedAs && below14(version);
            EXPECT_EQ(r.status, refused ? 1 : 0) << r.err;
            if (refused)
                EXPECT_EQ(r.err,
                          std::string("umbrarium_snapshot: ") + v.refusedAs + ": " + kLacks + "\n");
            else
                EXPECT_EQ(r.err, "");
            EXPECT_EQ(std::ifstream(png).good(), !refused);
        }
}

} // namespace
