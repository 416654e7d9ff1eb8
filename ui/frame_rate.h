// The strip's frame-rate readout: the time between frames, smoothed
// exponentially over about a second so the numbers stay readable while a
// single slow frame still shows. Free of GL and of any clock: the caller
// hands in the time of each frame.
#pragma once

class frameRateMeter {
public:
    double frameTime = 0; // smoothed seconds per frame; 0 until two frames were seen

    // A frame was shown at now (seconds, any steadily increasing clock).
    void tick(double now);
    // Smoothed frames per second; 0 until two frames were seen.
    double framesPerSecond() const;

private:
    double lastTick = -1;
};
