// Timing one block of a benchmark row: warm-up frames, then timed frames,
// with a row cut off at the first frame that takes longer than a limit
// instead of waiting out the rest. The frame itself is the caller's, so the
// rule holds whatever a frame draws.
#pragma once

#include <functional>

// A frame slower than this is no longer interactive, and a row of them
// would run for many minutes.
const double kFrameLimitMs = 1000;

struct blockTiming {
    bool cutOff = false;
    double ms = 0; // cut off: the frame over the limit; else the mean timed frame
};

// Runs warmup frames, then frames timed ones, each a call of frame(), with
// between() before every frame outside the timed span. Every frame but the
// first warm-up one (which may build the technique's programs and textures)
// is held to limitMs: the first over it ends the block, cut off.
blockTiming timeBlock(const std::function<void()>& frame, const std::function<void()>& between,
                      int warmup, int frames, double limitMs);
