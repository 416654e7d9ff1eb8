// What every pass of a frame costs on the GL: the display's clear, then for
// every pane its lit scene, its shadow work, the moment maps' blur and its
// darkening or lit pass, then the strip and the Explore window. The passes
// are timed with GL timer queries (oglPassTimer) and read a frame or two
// later, so that nothing waits for the GL; the Timings section and the pane labels show them
// averaged over about a second, the benchmark over its own blocks of frames.
// Frames are timed only while someone looks: the Explore window is open, the
// view is split into panes, or the benchmark asks.
#pragma once

#include "ogl/timer.h"

#include <vector>

enum framePass {
    pass_clear,
    pass_scene,
    pass_shadow_work,
    pass_blur,
    pass_darkening,
    pass_measure, // the accuracy measure's work after a pane, never the pane's
    pass_strip,
    pass_explore,
    kFramePassCount
};
// Null-terminated, indexed by framePass: the names the Timings section shows,
// and short ones for the columns of a table.
extern const char* frame_pass_names[];
extern const char* frame_pass_short_names[];
// Passes that every pane has, in the order of techniquePass (a technique's
// pass i is the pane's pass kPanePasses[i]), and the passes of the frame as
// a whole.
constexpr framePass kPanePasses[] = {pass_scene, pass_shadow_work, pass_blur, pass_darkening};
constexpr framePass kFrameWidePasses[] = {pass_clear, pass_measure, pass_strip, pass_explore};

// Pass figures averaged over a run of frames.
struct passAverages {
    int frames = 0;
    double frameMs = 0;         // the timer query around the whole frame, summed
    std::vector<double> slotMs; // by slot (frameTimings::slot)
    std::vector<int> slotMarks; // by slot: how often it was marked, summed

    void add(const oglPassTimer::frameResult& r);
    // The average of one slot, or of the frame; 0 without frames.
    double slot(int s) const;
    // The average of a pass summed over the first panes panes (a frame-wide
    // pass: its own).
    double pass(framePass p, int panes) const;
    // The average of a pane's passes summed: what the pane costs, as its label shows.
    double pane(int pane) const;
    // The marks per frame of one slot; 0 without frames.
    double slotMarksPerFrame(int s) const;
    // The marks per frame of a pass, over the same panes.
    double marks(framePass p, int panes) const;
    double frame() const;
};

// How finely a frame is timed. Every mark costs: it waits for the GL to
// finish the work before it (oglPassTimer::mark), so that each pass is
// charged with its own work alone, and there the program's thread and the
// driver's no longer overlap. So the pane labels alone get a mark per pane,
// and only the Timings section, with the Explore window open, gets every
// pass; and of the program's frames only one in kSampleEvery is timed, which
// still gives a second's average a dozen frames and more.
enum class timingDetail {
    none,
    panes,  // a pass per pane (counted as its lit scene), the measure's and the strip after them
    passes, // every pass
};

class frameTimings {
public:
    bool forced = false; // time every pass of every frame, whoever looks (the benchmark)
    static constexpr int kSampleEvery = 4;

    // True when the driver offers timer queries.
    bool supported() const { return oglPassTimer::available(); }
    // The slot of a pane's pass, or of a frame-wide pass (pane ignored): the
    // frame-wide passes first, then every pane's passes in turn, so that
    // however many panes a frame has, no two passes share a slot.
    static int slot(int pane, framePass pass);

    // A frame with these panes' techniques starts, timed in the detail
    // wanted where the driver can: answered frames are taken in, and when the
    // panes or the detail differ from the last frame's, the averages start over.
    void beginFrame(timingDetail wanted, const std::vector<int>& paneTechniques);
    // From here on the GL's work is pane's pass (frame-wide passes: any pane).
    void beginPass(int pane, framePass pass);
    // The current pane's pass, for the techniques' own pass changes.
    void beginPanePass(framePass pass) { beginPass(currentPane, pass); }
    void endFrame();

    // The last full second's averages, or the running second's until one is full.
    const passAverages& shown() const;
    // Every frame taken in since resetTotals, for the benchmark.
    const passAverages& totals() const { return total; }
    void resetTotals() { total = passAverages(); }
    // Takes in the frames answered so far, without waiting.
    void takeAnswered();
    // Completes the running average now, as the end of its second would:
    // shown() gives it, and holds still, until the next one is complete.
    // For the benchmark, whose blocks are shorter than a second and would
    // otherwise time the Explore window while its figures change every frame.
    void completeAverage();
    // The flushes the timer's marks have sent since the program started.
    long flushes() const { return timer.flushes(); }
    // The panes' techniques of the frames being averaged.
    const std::vector<int>& panes() const { return paneTechniques; }

private:
    oglPassTimer timer;
    int currentPane = 0;
    bool timing = false;
    timingDetail detail = timingDetail::none;
    int framesSinceSample = 0;
    std::vector<int> paneTechniques;
    passAverages running, last, total;
    double runningSince = -1; // seconds, when the running average started
};

extern frameTimings frame_timings;
