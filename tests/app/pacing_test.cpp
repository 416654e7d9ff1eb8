// The program's window at the display's pace (app/pacing.h), in a process of
// its own: once paced, every later frame of the process is. Where the GLX
// offers no swap interval (this Xvfb), frames come at most 60 a second, the
// wait comes before the frame's clear, and the strip's readout shows the
// frame's own work without the wait.
#include "support/app_fixture.h"

#include "app/pacing.h"
#include "app/settings.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <chrono>

namespace {

using testClock = std::chrono::steady_clock;

double secondsSince(testClock::time_point start) {
    return std::chrono::duration<double>(testClock::now() - start).count();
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
    // and the readout shows the work, not the turn.
    if (unpacedFrame < 0.5 / kPacedRate) {
        EXPECT_LT(meter.workTime, 0.75 / kPacedRate)
            << unpacedFrame * 1000 << " ms unpaced, " << meter.frameTime * 1000 << " ms a frame";
    }
}
