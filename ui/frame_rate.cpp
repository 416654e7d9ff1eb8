// Frame-time smoothing of frame_rate.h.
#include "ui/frame_rate.h"

#include <cmath>

// The readout follows a change of frame rate with this time constant.
static const double kSmoothingSeconds = 1.0;

void frameRateMeter::tick(double now) {
    if (lastTick >= 0) {
        double dt = now - lastTick;
        double work = dt - waiting;
        if (frameTime == 0) {
            frameTime = dt;
            workTime = work;
        } else {
            // Weighted by the frame's own length, so the smoothing spans the
            // same time whatever the frame rate.
            double weight = 1 - std::exp(-dt / kSmoothingSeconds);
            frameTime += (dt - frameTime) * weight;
            workTime += (work - workTime) * weight;
        }
    }
    lastTick = now;
    waiting = 0;
}

void frameRateMeter::waited(double seconds) {
    waiting += seconds;
}

double frameRateMeter::framesPerSecond() const {
    return frameTime > 0 ? 1 / frameTime : 0;
}
