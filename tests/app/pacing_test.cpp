// The program's window at the display's pace (app/pacing.h), in a process of
// its own: once paced, every later frame of the process is. Where the GLX
// offers no swap interval (this Xvfb), frames come at most 60 a second, the
// wait comes before the frame's clear, and the strip's readout shows the
// frame's own work without the wait, as the Timings section's frame time does.
#include "support/app_fixture.h"

#include "support/section_text.h"

#include "app/pacing.h"
#include "live/settings.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using testClock = std::chrono::steady_clock;

double secondsSince(testClock::time_point start) {
    return std::chrono::duration<double>(testClock::now() - start).count();
}

// The figure on the Timings section's "Frame time" line, in ms; -1 without one.
double timingsFrameMs() {
    for (const exploreWindow::section& s : strip_master.explore.sections) {
        if (s.title != "Timings")
            continue;
        const std::string text = textOf(s);
        const size_t line = text.find("Frame time");
        const size_t colon = text.find(':', line);
        double ms = -1;
        if (line != std::string::npos && colon != std::string::npos)
            std::sscanf(text.c_str() + colon + 1, "%lf", &ms);
        return ms;
    }
    return -1;
}

// The pace with no swap interval, frames a second.
const double kPacedRate = 60;
// Frames timed at that pace: half a second.
const int kPacedFrames = 30;
// Paced frames drawn before those, for the readout to settle. Its first
// figure is one interval between two frames' strips, which carries the
// difference of the two frames' work (on a busy machine, milliseconds either
// way), and it follows later intervals with a time constant of a second: after
// four seconds under 2% of that first figure's error is left, where half a
// second would leave 60% of it.
const int kSettlingFrames = 4 * int(kPacedRate);

} // namespace

class Pacing : public AppTest {};

TEST_F(Pacing, FramesKeepTheDisplaysPaceAndTheReadoutLeavesTheWaitOut) {
    shadow_mode = kTechniqueNone;
    // Unpaced first, as the tools draw: the frame's own cost here.
    renderFrame(3);
    testClock::time_point start = testClock::now();
    renderFrame(kPacedFrames);
    const double unpacedFrame = secondsSince(start) / kPacedFrames;

    pace_to_display();
    if (!paced_by_sleep())
        GTEST_SKIP() << "the display paces the swap here, at its own rate";
    // The readout anew, so that the slower frames of start-up are not in it.
    strip_master.panel->meter = frameRateMeter();
    renderFrame(kSettlingFrames);
    start = testClock::now();
    renderFrame(kPacedFrames);
    const double elapsed = secondsSince(start);
    // Each frame waits for its turn, 1/60 s after the one before; a late
    // frame only ever makes the run longer.
    EXPECT_GE(elapsed, (kPacedFrames - 1) / kPacedRate) << unpacedFrame * 1000 << " ms unpaced";

    const frameRateMeter& meter = strip_master.panel->meter;
    EXPECT_LE(meter.framesPerSecond(), kPacedRate * 1.01);
    EXPECT_LE(meter.workTime, meter.frameTime);
    // Frames whose work takes well under their turn spend the rest waiting,
    // and the readout shows the work, not the turn. The run must have kept
    // its pace: on a machine busy enough to slow frames past their turn
    // meanwhile, there is no wait to leave out.
    const bool keptPace = elapsed <= 1.05 * kPacedFrames / kPacedRate;
    if (keptPace && unpacedFrame < 0.5 / kPacedRate) {
        EXPECT_LT(meter.workTime, 0.75 / kPacedRate)
            << unpacedFrame * 1000 << " ms unpaced, " << meter.frameTime * 1000 << " ms a frame";
    }
    // The Timings section's frame time is the readout's figure, the wait
    // left out too (to the hundredth of a ms it shows).
    EXPECT_NEAR(timingsFrameMs(), meter.workTime * 1000, 0.005)
        << meter.frameTime * 1000 << " ms a frame with the wait";
}
