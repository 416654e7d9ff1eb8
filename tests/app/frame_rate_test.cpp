// The strip's frame-rate readout (ui/frame_rate.h): exact for a steady rate,
// and following a change over about a second whatever the frame rate.
#include "ui/frame_rate.h"

#include <gtest/gtest.h>

#include <cmath>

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
