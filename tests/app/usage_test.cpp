// The command line: "--help" anywhere prints the usage line and ends with
// status 0 before any window opens (the program is run with no display, so
// a window would fail); every other argument still reaches GLUT, and a
// -geometry is read for its size and its place, either alone.
#include "app/usage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace {

struct ProgramRun {
    int status; // the exit status, or -1 when the program did not exit
    std::string output;
};

// Runs the built program with arguments (already quoted for the shell) and
// no display, its standard output and standard error together.
ProgramRun runWithoutDisplay(const std::string& arguments) {
    const std::string command = "env -u DISPLAY " UMBRARIUM_PROGRAM " " + arguments + " 2>&1";
    ProgramRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "could not run " << command;
        return run;
    }
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    if (WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

TEST(Usage, HelpPrintsTheUsageLineAndEndsWithoutAWindow) {
    for (const char* arguments : {"--help", "-geometry 300x200 --help"}) {
        const ProgramRun run = runWithoutDisplay(arguments);
        EXPECT_EQ(run.status, 0) << arguments;
        EXPECT_EQ(run.output, std::string(kUsageLine) + "\n") << arguments;
    }
}

TEST(Usage, AnyOtherArgumentGoesToGlut) {
    // GLUT opens the display the argument names, and says which it failed to open.
    const ProgramRun run = runWithoutDisplay("-display :no-such-display");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(":no-such-display"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(kUsageLine), std::string::npos);
}

TEST(Usage, OnlyTheExactArgumentAsksForIt) {
    struct Case {
        std::vector<const char*> argv;
        bool asks;
    };
    const Case cases[] = {
        {{"umbrarium"}, false},
        {{"umbrarium", "--help"}, true},
        {{"umbrarium", "-display", ":1", "--help"}, true},
        {{"umbrarium", "-help"}, false},
        {{"umbrarium", "--helpful"}, false},
        {{"--help"}, false}, // the program's own name is no argument
    };
    for (const Case& c : cases)
        EXPECT_EQ(asksForUsage(int(c.argv.size()), c.argv.data()), c.asks)
            << c.argv.size() << " arguments, the last " << c.argv.back();
}

TEST(Usage, AGeometryIsReadForItsSizeAndItsPlace) {
    struct Case {
        std::vector<const char*> argv;
        windowGeometry expected;
    };
    const windowGeometry none;
    const Case cases[] = {
        {{"umbrarium"}, none},
        {{"umbrarium", "-geometry", "+10+20"}, {false, 0, 0, true, false, false, 10, 20}},
        {{"umbrarium", "-geometry", "-10-0"}, {false, 0, 0, true, true, true, 10, 0}},
        {{"umbrarium", "-geometry", "640x480"}, {true, 640, 480, false, false, false, 0, 0}},
        {{"umbrarium", "-geometry", "=300X200-5+6"}, {true, 300, 200, true, true, false, 5, 6}},
        {{"umbrarium", "-geometry", "640x480", "-geometry", "+1+2"},
         {false, 0, 0, true, false, false, 1, 2}}, // the last one counts, as in GLUT
        {{"umbrarium", "-geometry", "0x0"}, none}, // no size at all
        {{"umbrarium", "-geometry", "640x"}, none},
        {{"umbrarium", "-geometry", "+10"}, none},
        {{"umbrarium", "-geometry", "640x480+1+2junk"}, none},
        {{"umbrarium", "-geometry"}, none}, // nothing follows it
        {{"umbrarium", "-display", "640x480"}, none},
    };
    for (const Case& c : cases) {
        const windowGeometry g = geometryArgument(int(c.argv.size()), c.argv.data());
        const windowGeometry& e = c.expected;
        EXPECT_TRUE(g.sized == e.sized && g.width == e.width && g.height == e.height &&
                    g.placed == e.placed && g.fromRight == e.fromRight &&
                    g.fromBottom == e.fromBottom && g.x == e.x && g.y == e.y)
            << c.argv.back() << " read as " << g.width << "x" << g.height << " (sized " << g.sized
            << ") at " << (g.fromRight ? "-" : "+") << g.x << (g.fromBottom ? "-" : "+") << g.y
            << " (placed " << g.placed << ")";
    }
}

} // namespace
