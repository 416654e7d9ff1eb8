// The strip's frame-rate readout: the time between frames, and the part of
// it that the frame itself took (less any wait for the display's pace),
// smoothed exponentially over about a second so the numbers stay readable
// while a single slow frame still shows. Free of GL and of any clock: the
// caller hands in the time of each frame and of each wait.
#pragma once

class frameRateMeter {
public:
    double frameTime = 0; // smoothed seconds per frame; 0 until two frames were seen
    double workTime = 0;  // the same less the waits for the display's pace

    // A frame was shown at now (seconds, any steadily increasing clock).
    void tick(double now);
    // The frame being made spent this many seconds waiting for its turn.
    void waited(double seconds);
    // Smoothed frames per second; 0 until two frames were seen.
    double framesPerSecond() const;

private:
    double lastTick = -1;
    double waiting = 0; // waits since the last tick
};
