// The strip's frame-rate readout (ui/frame_rate.h): exact for a steady rate,
// and following a change over about a second whatever the frame rate; the
// work time leaves out the waits for the display.
#include "ui/frame_rate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(FrameRate, ShowsNothingUntilTwoFramesWereSeen) {
    frameRateMeter meter;
    EXPECT_EQ(meter.framesPerSecond(), 0);
    meter.tick(10.0);
    EXPECT_EQ(meter.framesPerSecond(), 0);
    EXPECT_EQ(meter.frameTime, 0);
    meter.tick(10.02);
    EXPECT_NEAR(meter.frameTime, 0.02, 1e-12);
    EXPECT_NEAR(meter.framesPerSecond(), 50, 1e-9);
}

TEST(FrameRate, ASteadyRateReadsExactly) {
    for (double rate : {20.0, 60.0, 144.0}) {
        frameRateMeter meter;
        for (int i = 0; i <= 3 * rate; i++)
            meter.tick(i / rate);
        EXPECT_NEAR(meter.framesPerSecond(), rate, 1e-6 * rate);
    }
}

TEST(FrameRate, FollowsAChangeOverAboutASecondWhateverTheRate) {
    // From 100 fps to a new rate: every frame keeps e^(-dt) of the gap in
    // frame time, so after T seconds of the new rate 1 - e^(-T) of it is
    // closed, however many frames those seconds held.
    for (double rate : {25.0, 50.0, 400.0}) {
        frameRateMeter meter;
        double t = 0;
        for (int i = 0; i <= 200; i++)
            meter.tick(t = i / 100.0);
        for (double seconds : {1.0, 5.0}) {
            frameRateMeter m = meter;
            for (int i = 1; i <= seconds * rate; i++)
                m.tick(t + i / rate);
            double closed = (m.frameTime - 0.01) / (1 / rate - 0.01);
            EXPECT_NEAR(closed, 1 - std::exp(-seconds), 1e-9)
                << rate << " fps, " << seconds << " s";
        }
    }
}

TEST(FrameRate, TheWorkLeavesOutTheWaitsOfEachFrameAlone) {
    // Frames 1/60 s apart; each one's waits, in one piece or several, come
    // off its own work time and not off the next frame's.
    struct frameCase {
        const char* what;
        std::vector<double> waits; // of every frame, seconds
        double work;               // the steady work time, seconds
    };
    const double period = 1 / 60.0;
    const frameCase cases[] = {
        {"no waits: the work is the frame", {}, period},
        {"one wait a frame", {0.012}, period - 0.012},
        {"a wait in three pieces", {0.004, 0.004, 0.004}, period - 0.012},
    };
    for (const frameCase& c : cases) {
        frameRateMeter meter;
        for (int i = 0; i <= 180; i++) {
            for (double w : c.waits)
                meter.waited(w);
            meter.tick(i * period);
        }
        EXPECT_NEAR(meter.framesPerSecond(), 60, 1e-6) << c.what;
        EXPECT_NEAR(meter.workTime, c.work, 1e-9) << c.what;
    }
    // A wait before the first frame belongs to no frame; one long wait shows
    // for its own frame and fades like any other change.
    frameRateMeter meter;
    meter.waited(5);
    meter.tick(0);
    meter.tick(period);
    EXPECT_NEAR(meter.workTime, period, 1e-12);
    meter.waited(period / 2);
    meter.tick(2 * period);
    const double weight = 1 - std::exp(-period);
    EXPECT_NEAR(meter.workTime, period - period / 2 * weight, 1e-12);
}
