// One block of frames, timed (bench_timing.h).
#include "tools/bench_timing.h"

#include <chrono>

// Runs warm-up and timed frames through one loop, reading a monotonic clock around frame() alone,
// so between() stays out of both the limit check and the mean.
blockTiming timeBlock(const std::function<void()>& frame, const std::function<void()>& between,
                      int warmup, int frames, double limitMs) {
    using clock = std::chrono::steady_clock;
    using ms = std::chrono::duration<double, std::milli>;
    blockTiming result;
    double total = 0;
    for (int i = 0; i < warmup + frames; i++) {
        between();
        const clock::time_point start = clock::now();
        frame();
        const double took = ms(clock::now() - start).count();
        // The index counts warm-up frames too: with a warmup of 10, frames 1 to 9 can end the
        // block although their times are not summed.
        if (i > 0 && took > limitMs) {
            result.cutOff = true;
            result.ms = took;
            return result;
        }
        if (i >= warmup)
            total += took;
    }
    result.ms = frames > 0 ? total / frames : 0;
    return result;
}
