// The frame timings of timings.h: slots, the one-second averages and the
// link to the techniques' own pass changes.
#include "measures/timings.h"

#include "shadows/method.h"

#include <chrono>
#include <iterator>

const char* frame_pass_names[] = {
    "Clear", "Lit scene",      "Shadow work", "Blur", "Darkening or lit pass", "Accuracy measure",
    "Strip", "Explore window", nullptr};
const char* frame_pass_short_names[] = {"clear",   "scene", "shadow",  "blur", "darken",
                                        "measure", "strip", "explore", nullptr};

// A name, and a short one, for every pass.
static_assert(std::size(frame_pass_names) == kFramePassCount + 1);
static_assert(std::size(frame_pass_short_names) == kFramePassCount + 1);

frameTimings frame_timings;

// The span each shown average covers.
static const double kAverageSeconds = 1.0;

static double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void passAverages::add(const oglPassTimer::frameResult& r) {
    if (slotMs.size() < r.passMs.size()) {
        slotMs.resize(r.passMs.size(), 0.0);
        slotMarks.resize(r.passMs.size(), 0);
    }
    for (size_t i = 0; i < r.passMs.size(); i++) {
        slotMs[i] += r.passMs[i];
        slotMarks[i] += r.passMarks[i];
    }
    frameMs += r.frameMs;
    frames++;
}

double passAverages::slot(int s) const {
    return frames && size_t(s) < slotMs.size() ? slotMs[size_t(s)] / frames : 0.0;
}

// A pass's figure summed over the slots it has in the first panes panes
// (a frame-wide pass: its own slot).
template <typename SlotFigure> static double overPanes(framePass p, int panes, SlotFigure figure) {
    for (framePass framewide : kFrameWidePasses)
        if (p == framewide)
            return figure(frameTimings::slot(0, p));
    double sum = 0;
    for (int pane = 0; pane < panes; pane++)
        sum += figure(frameTimings::slot(pane, p));
    return sum;
}

double passAverages::pass(framePass p, int panes) const {
    return overPanes(p, panes, [this](int s) { return slot(s); });
}

double passAverages::slotMarksPerFrame(int s) const {
    return frames && size_t(s) < slotMarks.size() ? double(slotMarks[size_t(s)]) / frames : 0.0;
}

double passAverages::marks(framePass p, int panes) const {
    return overPanes(p, panes, [this](int s) { return slotMarksPerFrame(s); });
}

double passAverages::pane(int pane) const {
    double ms = 0;
    for (framePass p : kPanePasses)
        ms += slot(frameTimings::slot(pane, p));
    return ms;
}

double passAverages::frame() const {
    return frames ? frameMs / frames : 0.0;
}

int frameTimings::slot(int pane, framePass pass) {
    int n = 0;
    for (framePass p : kFrameWidePasses) {
        if (p == pass)
            return n;
        n++;
    }
    for (framePass p : kPanePasses) {
        if (p == pass)
            return n + pane * int(std::size(kPanePasses));
        n++;
    }
    return n;
}

// A technique's passes are the pane's passes, one for one and in order.
static_assert(std::size(kPanePasses) == size_t(kTechniquePassCount));
static_assert(kPanePasses[int(techniquePass::scene)] == pass_scene);
static_assert(kPanePasses[int(techniquePass::shadowWork)] == pass_shadow_work);
static_assert(kPanePasses[int(techniquePass::blur)] == pass_blur);
static_assert(kPanePasses[int(techniquePass::darkening)] == pass_darkening);

static void techniquePassChanged(techniquePass pass) {
    frame_timings.beginPanePass(kPanePasses[int(pass)]);
}

void frameTimings::takeAnswered() {
    for (const oglPassTimer::frameResult& r : timer.collect()) {
        running.add(r);
        total.add(r);
    }
    const double now = nowSeconds();
    if (runningSince < 0)
        runningSince = now;
    if (now - runningSince >= kAverageSeconds && running.frames > 0) {
        last = running;
        running = passAverages();
        runningSince = now;
    }
}

void frameTimings::completeAverage() {
    takeAnswered();
    if (running.frames == 0)
        return;
    last = running;
    running = passAverages();
    runningSince = nowSeconds();
}

void frameTimings::beginFrame(timingDetail wanted, const std::vector<int>& techniques) {
    if (forced)
        wanted = timingDetail::passes;
    if (!supported())
        wanted = timingDetail::none;
    if (techniques != paneTechniques || (wanted != detail && wanted != timingDetail::none)) {
        paneTechniques = techniques;
        detail = wanted;
        // Frames still in flight belong to the old panes: they are taken in
        // and dropped with the old averages.
        timer.collect();
        running = last = passAverages();
        runningSince = -1;
        framesSinceSample = 0;
    }
    takeAnswered();
    // The first frame of a new view is timed, then one in kSampleEvery.
    const bool sample = forced || framesSinceSample == 0;
    framesSinceSample = (framesSinceSample + 1) % kSampleEvery;
    timing = wanted != timingDetail::none && sample;
    technique_pass_hook = timing && wanted == timingDetail::passes ? techniquePassChanged : nullptr;
    currentPane = 0;
    if (timing)
        timer.beginFrame();
}

void frameTimings::beginPass(int pane, framePass pass) {
    if (!timing)
        return;
    // Timed by panes, a pane's start and the strip's are the only marks.
    if (detail == timingDetail::panes && pass != pass_scene && pass != pass_measure &&
        pass != pass_strip)
        return;
    currentPane = pane;
    timer.mark(slot(pane, pass));
}

void frameTimings::endFrame() {
    if (!timing)
        return;
    timer.endFrame();
    timing = false;
    technique_pass_hook = nullptr;
}

const passAverages& frameTimings::shown() const {
    return last.frames ? last : running;
}
