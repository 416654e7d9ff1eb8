// GL timer queries (ARB_timer_query) for the passes of a frame. A frame is
// cut into passes by marks, each a GL_TIMESTAMP query: a pass lasts from its
// mark to the next. The whole frame is timed apart from them, by one
// GL_TIME_ELAPSED query from its first mark to its end. The GL answers a
// frame or two later; collect() reads only frames whose every query reports
// its result available, so the program never waits for the GL. While too
// many frames are still unanswered, new frames go untimed instead.
//
// A timed frame settles at every mark: the GL first finishes all the work
// sent before it (glFinish), then takes the stamp at once. Mesa's llvmpipe
// takes a stamp when its rasteriser threads reach it, not when it was sent,
// and runs a pass while the program's thread is already sending the next; a
// pass's stamps would then bracket whatever the threads happen to run
// meanwhile: the first pane of a split view would be charged with work of
// the ones after it, and identical passes would read over four times apart.
// Settled, a pass costs its own work alone, sent and run, and identical
// passes read alike. Only timed frames pay for it (the program's and the
// driver's threads no longer overlap there), so the caller times few of them.
//
// Mesa's llvmpipe now and then answers a time-elapsed query with the clock's
// reading itself (minutes) when a frame is cut into many flushed batches;
// a frame whose answer is longer than the wall-clock time from its start to
// its reading cannot be right, and the frame is dropped, counted in dropped().
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

class oglPassTimer {
public:
    // One answered frame: the GL time of every pass, in milliseconds, by the
    // slot its mark named (0 for a slot without a pass; a slot marked twice
    // adds up), how often each slot was marked, and the frame's GL time.
    struct frameResult {
        std::vector<double> passMs;
        std::vector<int> passMarks;
        double frameMs = 0;
    };

    // Frames the GL may owe answers for before new frames go untimed: the GL
    // answers within a frame or two, and a stall must not pile queries up.
    static constexpr size_t kMaxUnanswered = 4;

    oglPassTimer() = default;
    ~oglPassTimer();
    oglPassTimer(const oglPassTimer&) = delete;
    oglPassTimer& operator=(const oglPassTimer&) = delete;

    // True when the driver offers timer queries.
    static bool available();

    // Starts timing a frame (unless too many are unanswered); its first
    // pass starts with the first mark.
    void beginFrame();
    // Ends the running pass, if any, and starts the pass of slot (>= 0):
    // from here on the GL's work counts toward it. In a timed frame it waits
    // for the GL to finish the work sent so far.
    void mark(int slot);
    // Ends the running pass (waiting for its work, as mark) and the frame.
    void endFrame();
    // The frames answered since the last call, oldest first, without waiting.
    std::vector<frameResult> collect();
    // Frames ended but not yet answered.
    size_t unanswered() const { return inFlight.size(); }
    // Frames answered but dropped for an impossible answer, since construction.
    int dropped() const { return droppedFrames; }
    // The flushes the marks and frame ends have sent, since construction:
    // each costs the driver a batch of its own, which is part of what the
    // passes around it are timed at.
    long flushes() const { return flushesSent; }

private:
    // Waits for the work sent so far; before the frame's first stamp, also
    // starts its elapsed query.
    void settle();

    struct pass {
        int slot;
        unsigned int query; // the timestamp of its start
    };
    struct frameQueries {
        std::vector<pass> passes;
        unsigned int end = 0;    // the timestamp after the last pass
        unsigned int whole = 0;  // the time elapsed over the frame
        double startSeconds = 0; // wall clock at beginFrame
        bool started = false;    // the elapsed query has begun (at the first stamp)
    };

    std::deque<frameQueries> inFlight;
    frameQueries current;
    bool timing = false; // between beginFrame and endFrame of a timed frame
    int droppedFrames = 0;
    long flushesSent = 0;
    // Query objects for reuse, by kind: a query object keeps the target it
    // was first used with.
    std::vector<unsigned int> spareElapsed, spareStamps;

    static unsigned int query(std::vector<unsigned int>& spare);
    bool answered(const frameQueries& f) const;
    void recycle(const frameQueries& f);
};
