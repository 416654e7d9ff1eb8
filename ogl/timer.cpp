// The pass timer of timer.h on GL query objects, kept and reused.
#include "ogl/timer.h"

#include <GL/glew.h>

#include <chrono>

// Query results are in nanoseconds.
static const double kMsPerNs = 1e-6;

static double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

oglPassTimer::~oglPassTimer() {
    for (const frameQueries& f : inFlight)
        recycle(f);
    recycle(current);
    for (const std::vector<unsigned int>* spare : {&spareElapsed, &spareStamps})
        if (!spare->empty())
            glDeleteQueries(GLsizei(spare->size()), spare->data());
}

bool oglPassTimer::available() {
    // The timer query's own calls come with 3.3 or ARB_timer_query; the
    // query objects it makes, begins and reads are GL 1.5's, which a driver
    // that reports an older version leaves unloaded even with the extension.
    return (GLEW_VERSION_3_3 || GLEW_ARB_timer_query) && glQueryCounter && glGetQueryObjectui64v &&
           glGenQueries && glDeleteQueries && glBeginQuery && glEndQuery && glGetQueryObjectuiv;
}

unsigned int oglPassTimer::query(std::vector<unsigned int>& spare) {
    if (spare.empty()) {
        unsigned int q = 0;
        glGenQueries(1, &q);
        return q;
    }
    unsigned int q = spare.back();
    spare.pop_back();
    return q;
}

void oglPassTimer::recycle(const frameQueries& f) {
    for (const pass& p : f.passes)
        spareStamps.push_back(p.query);
    if (f.end)
        spareStamps.push_back(f.end);
    if (f.whole)
        spareElapsed.push_back(f.whole);
}

void oglPassTimer::beginFrame() {
    timing = inFlight.size() < kMaxUnanswered;
    if (!timing)
        return;
    current = frameQueries();
    current.startSeconds = wallSeconds();
    current.whole = query(spareElapsed);
}

// The frame's query starts at its first stamp, after the same finish and in
// the same batch: a wait between the two would count in the frame and in
// none of its passes.
void oglPassTimer::settle() {
    glFinish();
    if (!current.started) {
        glBeginQuery(GL_TIME_ELAPSED, current.whole);
        current.started = true;
    }
}

// Every stamp is taken once the work before it is done (timer.h): the finish
// ends the previous pass where its own work ends, and the flush sends the
// stamp on alone, so that a driver that gathers commands until a flush and
// stamps a batch as it runs it (Mesa's llvmpipe) takes it now, not once the
// next pass's work has run too.
void oglPassTimer::mark(int slot) {
    if (!timing)
        return;
    settle();
    current.passes.push_back(pass{slot, query(spareStamps)});
    glQueryCounter(current.passes.back().query, GL_TIMESTAMP);
    glFlush();
    flushesSent++;
}

void oglPassTimer::endFrame() {
    if (!timing)
        return;
    current.end = query(spareStamps);
    settle();
    glQueryCounter(current.end, GL_TIMESTAMP);
    // In the same batch as the last stamp, so that the frame ends with it;
    // sent on, so that the answer comes whatever follows.
    glEndQuery(GL_TIME_ELAPSED);
    glFlush();
    flushesSent++;
    inFlight.push_back(current);
    current = frameQueries();
    timing = false;
}

bool oglPassTimer::answered(const frameQueries& f) const {
    // The GL answers queries in the order they were issued, but each is
    // asked anyway: a result is only ever read once it is there.
    auto ready = [](unsigned int q) {
        GLuint available = GL_FALSE;
        glGetQueryObjectuiv(q, GL_QUERY_RESULT_AVAILABLE, &available);
        return available == GL_TRUE;
    };
    if (!ready(f.whole) || !ready(f.end))
        return false;
    for (const pass& p : f.passes)
        if (!ready(p.query))
            return false;
    return true;
}

std::vector<oglPassTimer::frameResult> oglPassTimer::collect() {
    std::vector<frameResult> results;
    while (!inFlight.empty() && answered(inFlight.front())) {
        const frameQueries& f = inFlight.front();
        auto result = [](unsigned int q) {
            GLuint64 value = 0;
            glGetQueryObjectui64v(q, GL_QUERY_RESULT, &value);
            return value;
        };
        // Each stamp read once: it ends one pass and starts the next.
        std::vector<GLuint64> stamps;
        for (const pass& p : f.passes)
            stamps.push_back(result(p.query));
        stamps.push_back(result(f.end));
        frameResult r;
        for (size_t k = 0; k < f.passes.size(); k++) {
            const size_t slot = size_t(f.passes[k].slot);
            if (slot >= r.passMs.size()) {
                r.passMs.resize(slot + 1, 0.0);
                r.passMarks.resize(slot + 1, 0);
            }
            r.passMarks[slot]++;
            if (stamps[k + 1] > stamps[k])
                r.passMs[slot] += double(stamps[k + 1] - stamps[k]) * kMsPerNs;
        }
        r.frameMs = double(result(f.whole)) * kMsPerNs;
        if (r.frameMs <= (wallSeconds() - f.startSeconds) * 1000)
            results.push_back(r);
        else
            droppedFrames++;
        recycle(f);
        inFlight.pop_front();
    }
    return results;
}
