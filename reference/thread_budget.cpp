// The ray tracer's thread budget of thread_budget.h.
#include "reference/thread_budget.h"

#include <tbb/global_control.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Starts up to extra threads that wait until all are counted, so that each
// holds its place under the limit meanwhile; how many started.
int startableThreads(int extra) {
    std::mutex lock;
    std::condition_variable counted;
    bool done = false;
    std::vector<std::thread> started;
    try {
        for (int i = 0; i < extra; i++)
            started.emplace_back([&] {
                std::unique_lock<std::mutex> hold(lock);
                counted.wait(hold, [&] { return done; });
            });
    } catch (const std::system_error&) {
        // The limit is reached: the ones started are the budget.
    }
    {
        std::lock_guard<std::mutex> hold(lock);
        done = true;
    }
    counted.notify_all();
    for (std::thread& t : started)
        t.join();
    return int(started.size());
}

} // namespace

int rayTracerThreads() {
    static const int threads = [] {
        const int wanted = int(std::max(1u, std::thread::hardware_concurrency()));
        return 1 + startableThreads(wanted - 1);
    }();
    // Made once and held to the process's end, so that the limit holds for
    // every parallel loop that runs.
    static const tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                           size_t(threads));
    return threads;
}
