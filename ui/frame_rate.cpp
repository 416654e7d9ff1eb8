// Frame-time smoothing of frame_rate.h.
#include "ui/frame_rate.h"

#include <cmath>

// The readout follows a change of frame rate with this time constant.
static const double kSmoothingSeconds = 1.0;

void frameRateMeter::tick(double now) {
    if (lastTick >= 0) {
        double dt = now - lastTick;
        if (frameTime == 0)
            frameTime = dt;
        else
            // Weighted by the frame's own length, so the smoothing spans the
            // same time whatever the frame rate.
            frameTime += (dt - frameTime) * (1 - std::exp(-dt / kSmoothingSeconds));
    }
    lastTick = now;
}

double frameRateMeter::framesPerSecond() const {
    return frameTime > 0 ? 1 / frameTime : 0;
}
