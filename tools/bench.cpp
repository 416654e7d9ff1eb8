// The frame benchmark, umbrarium_bench: the program's own window, strip and
// frames (umbrarium_start, main_display), timed per technique with spheres,
// and per model kind under the two techniques whose cost follows the
// geometry; or, in a scaling run, every technique with spheres for every
// combination of body count and window size. A frame is main_display()
// followed by glFinish(), so the GL's work is inside it. Every row is timed
// in several blocks, and the rows take turns block by block, each round
// going through every window: a machine busy with other work slows
// neighbouring blocks alike, so each block's ratio to "None" is taken
// against the "None" block of the same round, a row's figures are the
// medians over its blocks, and a change in the machine's load over the run
// weighs on every window alike. Each block starts from the row's bodies (the
// program's twenty, or more from the same generator) with the animation on
// "Fast" (off with --still: the bodies hang as at start) and the start camera, and warms up untimed
// first (the first frames of a technique build its programs and textures). A row whose frame takes
// longer than a second is cut off. With --map-lab, "Shadow Maps" with
// spheres follows for each of the shadow lab's filters and map sizes, in a
// table of its own after the standard one, whose rows stay as they were.
#include "harness/session.h"
#include "tools/bench_csv.h"
#include "tools/bench_options.h"
#include "tools/bench_rows.h"
#include "tools/bench_timing.h"
#include "tools/files.h"

#include "app/display.h"
#include "frame/compare.h"
#include "frame/moves.h"
#include "frame/techniques.h"
#include "frame/view_setup.h"
#include "live/settings.h"
#include "measures/accuracy.h"
#include "measures/flicker.h"
#include "measures/timings.h"
#include "reference/exact.h"
#include "scene/world.h"
#include "sections/scenarios.h"
#include "shadows/lab.h"
#include "shadows/map_variants.h"
#include "shadows/soft_filters.h"
#include "ui/master.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* kTool = "umbrarium_bench";

// Frames per block with every pass timed, after the block's own: enough for
// a median over the rounds, few beside the timed frames.
const int kPassFrames = 8;
// The smallest figure a table cell shows with two decimals.
const double kSmallestShownMs = 0.005;

// A frame's period at the display's common 60 frames a second.
const double kPacedFrameMs = 1000.0 / 60;

// The scenario's view every row starts from (--scenario): its camera, and
// its bodies its steps into their fall; none: the start camera, the bodies
// from their start states.
const viewSetup* scenarioView = nullptr;

// The moment a row is scored at, after its timing: the row's bodies this
// many steps of the fixed clock into their fall from the start states (some
// down, some still falling), under the start light and camera, so that every
// run scores the same picture whatever moment its timed frames reached; a
// scenario's rows at its own moment.
constexpr int kScoredSteps = 60;
int scoredSteps() {
    return scenarioView ? scenarioView->steps : kScoredSteps;
}

std::string sizeText(windowSize w) {
    return std::to_string(w.width) + " x " + std::to_string(w.height);
}

// A window larger than the screen is partly outside the X server's frame
// buffer, so it would not draw what a person sees; named before any timing.
std::string unfitting(const std::vector<windowSize>& sizes) {
    const int screenW = glutGet(GLUT_SCREEN_WIDTH), screenH = glutGet(GLUT_SCREEN_HEIGHT);
    for (const windowSize& w : sizes)
        if (w.width > screenW || w.height > screenH)
            return "a " + sizeText(w) + " window does not fit the " + sizeText({screenW, screenH}) +
                   " screen (run it on a larger one, e.g. xvfb-run -a -s '-screen 0 1920x1600x24')";
    return "";
}

void frame() {
    main_display();
    glFinish();
}

// The passes of one block of a row, after its own frames (rowMs each, with
// ownFlushes flushes of the program's own timing), where the driver has
// timer queries.
//
// Every mark of a pass flushes the driver's batch (oglPassTimer::mark), and
// each flush costs a batch of its own, which lands in the pass it ends: so
// a pass timed apart reads more than it adds to the row's frame, the more
// so the smaller it is. The cost of one flush is measured in the block: the
// frames with every pass timed take longer than the row's own by that cost
// for every flush they send beyond the row's. Each pass is given its GL
// time less that cost for every mark it had; what the frame spends outside
// the passes' GL time (the swap, the program's own work on the processor
// and its own timing's flushes) makes the column of its own.
void timePasses(benchRow* r, int warmup, double rowMs, double ownFlushes) {
    // Timing every pass costs the frame (timings.h), so the row's frames
    // are timed as the program times them, and these frames follow. They
    // start again from the row's bodies, warmed up alike, so that they draw
    // the moments of the fall the row's frames drew; the last two warm-up
    // frames are timed, which starts the averages over for the view's every pass.
    mainObject->placeBodies(r->bodies);
    for (int i = 2; i < warmup; i++) {
        pumpEvents();
        frame();
    }
    frame_timings.forced = true;
    pumpEvents();
    frame();
    // The figures the Timings section shows hold still from here, as they
    // do for a second between two of its updates, and not the running
    // average of a block shorter than a second, new every frame. The next
    // frame shows them, as the first frame after each second does.
    frame_timings.completeAverage();
    pumpEvents();
    frame();
    frame_timings.takeAnswered();
    frame_timings.resetTotals();
    const long flushesFrom = frame_timings.flushes();
    const blockTiming timed = timeBlock(
        frame, [] { pumpEvents(); }, 0, kPassFrames, kFrameLimitMs);
    const double flushes = double(frame_timings.flushes() - flushesFrom) / kPassFrames;
    frame_timings.forced = false;
    // Every frame ended with glFinish, so the last one is answered too.
    frame_timings.takeAnswered();
    const passAverages& passes = frame_timings.totals();
    if (passes.frames == 0 || timed.cutOff || flushes <= ownFlushes)
        return;
    const double flushMs = (timed.ms - rowMs) / (flushes - ownFlushes);
    const int panes = int(frame_timings.panes().size());
    std::vector<double> ms;
    r->passDrawn.resize(size_t(kFramePassCount), false);
    for (int pass = 0; pass < kFramePassCount; pass++) {
        const double passMarks = passes.marks(framePass(pass), panes);
        // A pass that draws next to nothing (the maps' scene pass) can read a
        // hair under its flushes' measured cost: it adds nothing, not less.
        ms.push_back(std::max(0.0, passes.pass(framePass(pass), panes) - flushMs * passMarks));
        if (passMarks > 0)
            r->passDrawn[size_t(pass)] = true;
    }
    r->blockPassMs.push_back(ms);
    r->blockGlMs.push_back(passes.frame());
    r->blockFlushMs.push_back(flushMs);
    if (r->live.compare_mode == compare_all_six) {
        // Every technique has one pane there.
        std::vector<double> paneMs(size_t(panes), 0.0);
        for (int pane = 0; pane < panes; pane++)
            paneMs[size_t(frame_timings.panes()[size_t(pane)])] = passes.pane(pane);
        r->blockPaneMs.push_back(paneMs);
    }
}

viewSetup stillView(const benchRow& r);

// A row's frames start here: its settings and fresh bodies, or under a
// scenario its camera and its bodies at its moment, moving on from there.
void startRow(const benchRow& r) {
    if (scenarioView)
        applyView(stillView(r)); // the camera, which the row's settings leave as it is
    live_settings = r.live;
    mainObject->placeBodies(r.bodies);
    if (scenarioView)
        advanceBodies(scenarioView->steps);
}

// One block of a row: its settings, fresh bodies, warm-up, timed frames,
// and the parts of the frame where the driver has timer queries.
void timeRow(benchRow* r, int frames, int warmup, bool accuracy) {
    startRow(*r);
    accuracy_show_errors = accuracy;
    // The flushes sent so far after each frame, to count the timed ones'.
    std::vector<long> flushesAfter;
    const long flushesBefore = frame_timings.flushes();
    const blockTiming t = timeBlock(
        [&] {
            frame();
            flushesAfter.push_back(frame_timings.flushes());
        },
        [] { pumpEvents(); }, warmup, frames, kFrameLimitMs);
    if (t.cutOff) {
        r->cutOffMs = t.ms;
        return;
    }
    r->blockMs.push_back(t.ms);
    if (frame_timings.supported() && frames > 0) {
        const long timedFrom = warmup > 0 ? flushesAfter[size_t(warmup - 1)] : flushesBefore;
        timePasses(r, warmup, t.ms, double(flushesAfter.back() - timedFrom) / frames);
    }
    if (!accuracy)
        return;
    // The same frames with the figures off, right after, so that the
    // measure's cost is a ratio of two blocks under the same load.
    accuracy_show_errors = 0;
    startRow(*r);
    const blockTiming off = timeBlock(
        frame, [] { pumpEvents(); }, warmup, frames, kFrameLimitMs);
    accuracy_show_errors = 1;
    if (!off.cutOff)
        r->blockOffMs.push_back(off.ms);
}

// A still single view under the soft light: how many frames, and how long,
// its soft reference takes from its first samples to all of them, as the
// program's frames take them (at least its first samples a frame, more
// while a frame's budget lasts); the frames are unpaced, so at the display's
// 60 frames a second it takes at least that many periods.
void printSoftConvergence(float lightSize) {
    liveSettings view;
    view.map_lab.lightSize = lightSize;
    live_settings = view;
    mainObject->initObjects();
    accuracy_show_errors = 1;
    // A frame at another light size first, so that the view's reference
    // starts from nothing.
    map_lab.lightSize = lightSize / 2;
    frame();
    map_lab.lightSize = lightSize;
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    do {
        pumpEvents();
        frame();
        frames++;
    } while (!pane_accuracy.empty() && pane_accuracy[0].softSamples < soft_samples &&
             frames < soft_samples);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double pacedMs = std::max(ms, frames * kPacedFrameMs);
    std::printf("\nsoft reference, still single view (%s), light %.1f degrees: %d samples a pixel "
                "in %d frames, %.0f ms (%.0f ms at 60 frames a second)\n",
                shadow_mode_names[view.shadow_mode], double(lightSize),
                pane_accuracy.empty() ? 0 : pane_accuracy[0].softSamples, frames, ms, pacedMs);
    accuracy_show_errors = 0;
}

// A view set-up with the row's live settings but the animation off, so that
// its bodies move by the set-up's steps alone: at the start states, the
// start light and the start camera.
viewSetup stillView(const benchRow& r) {
    viewSetup v;
    if (scenarioView) {
        v.eye = scenarioView->eye;
        v.yaw = scenarioView->yaw;
        v.pitch = scenarioView->pitch;
    }
    v.live = r.live;
    v.live.model_anim = kAnimationOff;
    return v;
}

// The still view a sweep's row is measured in against the exact shadow: the
// gallery's scene, the light tilted 30 degrees toward the back left and the
// bodies 0.6 s into their fall, on the shadows and the bodies alike.
viewSetup sweepView(const benchRow& r) {
    viewSetup v = stillView(r);
    v.live.light1Mat = lightRotation(30, 120);
    v.steps = 60;
    return v;
}

// The figures against the exact shadow of one frame drawn now, the soft
// reference converged in it, summed over the frame's panes; and the texel
// ratio of its first shadow-map pane.
accuracyFigures measureFrame(texelRatio* texels) {
    accuracy_requested = true;
    const int perFrame = soft_samples_per_frame;
    soft_samples_per_frame = soft_samples;
    frame();
    accuracyFigures figures;
    *texels = texelRatio();
    for (const paneAccuracy& p : pane_accuracy) {
        figures.add(p.figures);
        if (texels->pixels == 0)
            *texels = p.texels;
    }
    soft_samples_per_frame = perFrame;
    accuracy_requested = false;
    return figures;
}

// Every row's figures against the exact shadow, in its still view, after
// the timing (the view leaves the animation off and the light turned).
void measureRows(std::vector<benchRow>* rows) {
    for (benchRow& r : *rows) {
        applyView(sweepView(r));
        r.accuracy = measureFrame(&r.texels);
    }
}

void scoreRow(benchRow* r) {
    applyView(stillView(*r));
    mainObject->placeBodies(r->bodies);
    advanceBodies(scoredSteps());
    r->accuracy = measureFrame(&r->texels);
}

// A row scored along a scripted move from the moment scoreRow scores,
// each step a frame measured right after the one before, so that the
// flicker counts every step's change: the figures over the move's frames,
// the flicker over their pairs, summed over the panes.
void scoreAlongMove(benchRow* r, int move) {
    const viewSetup start = stillView(*r);
    r->accuracy = accuracyFigures();
    r->flicker = flickerCounts();
    for (int step = 0; step <= kMovePathSteps; step++) {
        applyView(moveView(move, start, step));
        mainObject->placeBodies(r->bodies);
        advanceBodies(scoredSteps());
        // The texel ratio of the move's first frame, the moment scoreRow scores.
        texelRatio texels;
        r->accuracy.add(measureFrame(&texels));
        if (step == 0)
            r->texels = texels;
        for (const paneFlicker& p : pane_flicker)
            if (step > 0 && p.moving)
                r->flicker.add(p.counts);
    }
}

// The sweep's table: each row's cost and its figures, the rows no other
// beats in both marked.
// Against a soft reference, each row's mean visibility error and RMSE come
// first.
void printSweepTable(const std::vector<benchRow>& rows, bool soft) {
    std::printf(
        "| row                                            | ms/frame |    fps |%s false %% | "
        "missed %% | wrong %% | unbeaten |\n",
        soft ? " mean error |  rmse |" : "");
    std::printf("|------------------------------------------------|---------:|-------:|%s--------:|"
                "---------:|--------:|----------|\n",
                soft ? "-----------:|------:|" : "");
    for (const benchRow& r : rows) {
        const rowFigures f = figuresOf(rows, r);
        std::printf("| %-46s |", sweepLabel(r).c_str());
        if (f.cutOff)
            std::printf("  cut off |      - |");
        else
            std::printf(" %8.2f | %6.1f |", f.ms, f.fps);
        if (soft)
            std::printf(" %10.3f | %5.3f |", r.accuracy.meanError(), r.accuracy.rmse());
        std::printf(" %7.2f | %8.2f | %7.2f | %-8s |\n", r.accuracy.falsePercent(),
                    r.accuracy.missedPercent(), r.accuracy.wrongPercent(), r.unbeaten ? "yes" : "");
    }
}

// The window at w's size; false, after one line, if the X server does not
// grant it. At the screen's top-left corner the window lies wholly on a
// screen it fits, so every pixel is drawn.
bool layOut(windowSize w) {
    glutPositionWindow(0, 0);
    if (requestWindowSize(w.width, w.height))
        return true;
    fail(kTool,
         "the X server granted a " +
             sizeText({glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)}) +
             " window, not the " + sizeText(w) + " asked for",
         1);
    return false;
}

// Times every row, a block of each per round; false if a window could not be
// laid out.
bool timeRows(std::vector<benchRow>* rows, const benchSettings& run) {
    for (int b = 0; b < run.blocks; b++) {
        // The frames spread over the blocks; the first blocks take the remainder.
        const int frames = run.frames / run.blocks + (b < run.frames % run.blocks ? 1 : 0);
        // The rows of one window lie together (bench_rows.h), so it is laid
        // out once a round.
        for (size_t first = 0; first < rows->size();) {
            const windowSize window = (*rows)[first].window;
            size_t end = first;
            while (end < rows->size() && (*rows)[end].window.width == window.width &&
                   (*rows)[end].window.height == window.height)
                end++;
            std::fprintf(stderr, "round %d of %d, %s window\n", b + 1, run.blocks,
                         sizeText(window).c_str());
            if (!layOut(window))
                return false;
            for (size_t i = first; i < end; i++)
                if ((*rows)[i].cutOffMs == 0) {
                    timeRow(&(*rows)[i], frames, run.warmup, run.accuracy);
                    // Scored once, in its window, at a fixed moment.
                    if (run.stability && b + 1 == run.blocks)
                        scoreAlongMove(&(*rows)[i], run.move);
                    else if (run.accuracy && !run.sweep && b + 1 == run.blocks)
                        scoreRow(&(*rows)[i]);
                }
            first = end;
        }
    }
    return true;
}

std::string listText(const std::vector<int>& bodies) {
    std::string out;
    for (int n : bodies)
        out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

std::string listText(const std::vector<windowSize>& sizes) {
    std::string out;
    for (const windowSize& w : sizes)
        out += (out.empty() ? "" : ", ") + sizeText(w);
    return out;
}

// The GL-time columns' head and rule: one per pass and the whole frame.
void passColumns(std::string* head, std::string* rule) {
    for (int pass = 0; pass < kFramePassCount; pass++) {
        char text[16];
        std::snprintf(text, sizeof text, " %7s |", frame_pass_short_names[pass]);
        *head += text;
        *rule += "--------:|";
    }
    *head += " swap+own |   flush | GL frame |";
    *rule += "---------:|--------:|---------:|";
}

// Whether a row's accuracy figures count any pixel: a window lower than the
// strip has no 3D view to score.
bool scored(const benchRow& r) {
    return r.accuracy.facing > 0;
}

// The tables' columns after the passes: with accuracy, the error figures,
// and with a move, the flicker beside them.
void accuracyColumns(bool accuracy, bool flicker, std::string* head, std::string* rule) {
    if (!accuracy)
        return;
    *head += "  off ms | on / off | false % | missed % | wrong % | texel max | texel 95 % |";
    *rule += "--------:|---------:|--------:|---------:|--------:|----------:|-----------:|";
    if (!flicker)
        return;
    *head += " flicker % |";
    *rule += "----------:|";
}

// A pass's cell: "-" where the row never drew it, "< 0.01" where it drew
// but adds less than the table shows, so that no pass drawn reads 0.00.
std::string passCell(double ms, bool drawn) {
    if (!drawn)
        return "-";
    if (ms < kSmallestShownMs)
        return "< 0.01";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", ms);
    return text;
}

// A row's figures to the end of its line: ms/frame, fps, the ratio to
// "None" and the spread, then, with passes, the GL time of every pass.
void printFigures(const std::vector<benchRow>& rows, const benchRow& r, bool passes, bool accuracy,
                  bool flicker) {
    const rowFigures f = figuresOf(rows, r);
    if (f.cutOff) {
        std::printf("  cut off |      - |       - |       - |\n");
        return;
    }
    std::printf(" %8.2f | %6.1f |", f.ms, f.fps);
    if (f.hasRatio)
        std::printf(" %7.2f |", f.ratio);
    else
        std::printf("       - |");
    std::printf(" %5.0f %% |", f.spread * 100);
    if (passes && f.hasPasses) {
        for (size_t pass = 0; pass < f.passMs.size(); pass++)
            std::printf(" %7s |", passCell(f.passMs[pass], f.passDrawn[pass]).c_str());
        std::printf(" %7.2f%s | %7.2f | %8.2f |", f.outsideMs, f.overshootMs > 0 ? "*" : " ",
                    f.flushMs, f.glMs);
    }
    if (accuracy && f.hasOff)
        std::printf(" %7.2f | %8.2f |", f.offMs, f.onOverOff);
    else if (accuracy)
        std::printf("       - |        - |");
    if (accuracy && !scored(r))
        std::printf("       - |        - |       - |");
    else if (accuracy)
        std::printf(" %7.2f | %8.2f | %7.2f |", r.accuracy.falsePercent(),
                    r.accuracy.missedPercent(), r.accuracy.wrongPercent());
    if (accuracy && r.texels.pixels > 0)
        std::printf(" %9.1f | %10.1f |", r.texels.largest, r.texels.percentile);
    else if (accuracy)
        std::printf("         - |          - |");
    if (accuracy && flicker && scored(r))
        std::printf(" %9.2f |", r.flicker.percent());
    else if (accuracy && flicker)
        std::printf("         - |");
    std::printf("\n");
}

// Under the table, when a row's figures are dashes: why.
void printUnscored(const std::vector<benchRow>& rows) {
    for (const benchRow& r : rows)
        if (!figuresOf(rows, r).cutOff && !scored(r)) {
            std::printf("\naccuracy: no pixel was scored in the rows with \"-\" (a window with no "
                        "3D view, or none of it facing the light)\n");
            return;
        }
}

// The table of rows [0, end); a scaling run adds the body count and the
// window to each row, and where the driver has timer queries, the GL time
// of every pass and of the whole frame follow.
void printTable(const std::vector<benchRow>& rows, size_t end, bool scaling, bool passes,
                bool accuracy, bool flicker) {
    const char* scaleHead = scaling ? " bodies | window      |" : "";
    const char* scaleRule = scaling ? "-------:|-------------|" : "";
    std::string passHead, passRule;
    if (passes)
        passColumns(&passHead, &passRule);
    accuracyColumns(accuracy, flicker, &passHead, &passRule);
    std::printf("| technique              | model  |%s ms/frame |    fps | vs None |  spread |%s\n",
                scaleHead, passHead.c_str());
    std::printf("|------------------------|--------|%s---------:|-------:|--------:|--------:|%s\n",
                scaleRule, passRule.c_str());
    for (size_t i = 0; i < end; i++) {
        const benchRow& r = rows[i];
        std::printf("| %-22s | %-6s |", rowName(r), model_mode_names[r.live.model_mode]);
        if (scaling)
            std::printf(" %6d | %-11s |", r.bodies, sizeText(r.window).c_str());
        printFigures(rows, r, passes, accuracy, flicker);
    }
}

// The shadow lab's rows, from first on, by filter and map size: their
// "Shadow work" column is the depth pass and its copy, their "Blur" column
// the moment maps' blur (the moment filters alone), their "Darken" column
// the lit pass that reads the map.
void printMapLabTable(const std::vector<benchRow>& rows, size_t first, bool passes, bool accuracy,
                      bool flicker) {
    std::string passHead, passRule;
    if (passes)
        passColumns(&passHead, &passRule);
    accuracyColumns(accuracy, flicker, &passHead, &passRule);
    std::printf("\nShadow Maps with spheres by the shadow lab's filter and map size:\n\n");
    std::printf(
        "| technique   | filter          | map size | ms/frame |    fps | vs None |  spread |%s\n",
        passHead.c_str());
    std::printf(
        "|-------------|-----------------|---------:|---------:|-------:|--------:|--------:|%s\n",
        passRule.c_str());
    for (size_t i = first; i < rows.size(); i++) {
        const benchRow& r = rows[i];
        if (r.live.shadow_mode == kTechniqueNone)
            std::printf("| %-11s | %-15s | %8s |", rowName(r), "-", "-");
        else
            std::printf("| %-11s | %-15s | %8d |", rowName(r),
                        map_filter_names[r.live.map_lab.filter], mapSizeOf(r));
        printFigures(rows, r, passes, accuracy, flicker);
    }
}

// What the tables' figures are, and how each follows from the others
// beside it; with passes, the largest overshoot a "*" marks.
void printLegend(const std::vector<benchRow>& rows, bool passes) {
    std::printf("\nms/frame: the median block; fps: 1000 over it; vs None: ms/frame over the "
                "ms/frame of its \"None\" row (a ratio of the two medians, so it follows from "
                "them); spread: the slowest block less the fastest, as a share of ms/frame.\n");
    if (std::any_of(rows.begin(), rows.end(),
                    [&](const benchRow& r) { return figuresOf(rows, r).hasOff; }))
        std::printf("off ms: the median block of the same frames with the figures off, each timed "
                    "right after the row's own block; on / off: ms/frame over it.\n");
    if (!passes)
        return;
    double overshoot = 0;
    for (const benchRow& r : rows) {
        const rowFigures f = figuresOf(rows, r);
        if (f.hasPasses)
            overshoot = std::max(overshoot, f.overshootMs);
    }
    std::printf("Each pass: the median over the blocks of its GL time less a flush per mark "
                "(\"-\": not drawn; \"< 0.01\": drawn, adding less); swap+own: ms/frame less "
                "every pass, the swap and the program's own work, so the parts add up to "
                "ms/frame; flush and GL frame: medians over the blocks.\n");
    if (overshoot > 0)
        std::printf("swap+own 0.00*: the passes less their flushes add up to more than ms/frame "
                    "(by at most %.2f ms): the flush estimate taken off each pass fell short, "
                    "and the rest of the frame is left at 0.\n",
                    overshoot);
}

void printCutOffs(const std::vector<benchRow>& rows) {
    bool first = true;
    for (const benchRow& r : rows) {
        if (r.cutOffMs == 0)
            continue;
        if (first)
            std::printf("\n");
        first = false;
        std::printf("cut off: %s, %s, %d bodies, %s window: a frame took %.2f s (limit %.0f s)\n",
                    rowName(r), model_mode_names[r.live.model_mode], r.bodies,
                    sizeText(r.window).c_str(), r.cutOffMs / 1000, kFrameLimitMs / 1000);
    }
}

// The worst ratio among the standard rows, [0, end).
void printWorstRatio(const std::vector<benchRow>& rows, size_t end) {
    double worstRatio = 0;
    const benchRow* worst = nullptr;
    for (size_t i = 0; i < end; i++) {
        const benchRow& r = rows[i];
        const rowFigures f = figuresOf(rows, r);
        if (r.live.compare_mode == compare_off && f.hasRatio && f.ratio > worstRatio) {
            worstRatio = f.ratio;
            worst = &r;
        }
    }
    if (worst)
        std::printf("\nworst ratio to None: %.2f, %s with %s\n", worstRatio, rowName(*worst),
                    model_mode_names[worst->live.model_mode]);
    for (const benchRow& r : rows) {
        const rowFigures f = figuresOf(rows, r);
        if (r.live.compare_mode == compare_all_six && f.hasRatio)
            std::printf("\"%s\" to None: %.2f\n", compare_mode_names[compare_all_six], f.ratio);
    }
}

} // namespace

int main(int argc, char** argv) {
    failWritesBeyondTheSizeLimit();
    benchSettings run;
    const parseOutcome parsed = parseBenchOptions(argc, argv, &run);
    int status = 0;
    if (parseEnds(kTool, parsed, benchUsage(kTool), &status))
        return status;
    if (!run.csv.empty()) {
        const std::string whyNot = unwritable(run.csv);
        if (!whyNot.empty())
            return fail(kTool, "cannot write " + run.csv + ": " + whyNot, 1);
    }

    // The tool's options are not GLUT's.
    int glutArgc = 1;
    char* glutArgv[] = {argv[0], nullptr};
    std::string notStarted;
    if (!startProgram(&glutArgc, glutArgv, &notStarted))
        return fail(kTool, notStarted, 1);

    if ((run.accuracy || run.sweep || run.stability) && !exactUnavailable().empty())
        return fail(kTool,
                    std::string(run.sweep       ? "--sweep"
                                : run.stability ? "--stability"
                                                : "--accuracy") +
                        ": not available here, " + exactUnavailable(),
                    1);

    if (run.explore) {
        strip_master.explore.open = true;
        strip_master.explore.openOnly(run.exploreSections);
    }
    const windowSize program = {glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT)};
    const std::vector<windowSize> sizes =
        run.sizes.empty() ? std::vector<windowSize>{program} : run.sizes;
    const std::string whyNot = unfitting(sizes);
    if (!whyNot.empty())
        return fail(kTool, whyNot, 1);
    const std::vector<int> bodies =
        run.bodies.empty() ? std::vector<int>{drawWorld::kBodyCount} : run.bodies;
    std::vector<benchRow> rows = run.sweep       ? sweepRows(program)
                                 : run.scaling() ? scalingRows(bodies, sizes)
                                                 : standardRows(program);
    const size_t standard = rows.size();
    if (run.mapLab) {
        for (int size : kLabMapSizes) {
            const std::string refusal = mapSizeRefusal(size);
            if (!refusal.empty())
                return fail(kTool,
                            "--map-lab: a map of " + std::to_string(size) +
                                " texels is not available here, " + refusal,
                            1);
        }
        appendMapLabRows(&rows, program);
    }
    // A filter the driver refuses would draw as another under its name.
    for (const benchRow& r : rows) {
        const std::string refusal = filterUnavailable(r.live.map_lab.filter);
        if (!refusal.empty())
            return fail(kTool, std::string(run.sweep ? "--sweep" : "--map-lab") + ": " + refusal,
                        1);
    }
    if (run.scenario >= 0)
        scenarioView = &kScenarios[run.scenario].view;
    for (benchRow& r : rows) {
        r.live.map_lab.lightSize = run.lightSize;
        r.live.map_lab.normalOffset = run.normalOffset;
        r.live.map_lab.discTaps = run.discTaps;
        r.live.map_lab.covers = run.mapCovers;
        r.live.map_lab.cascades = run.cascades;
        r.live.map_lab.splitBlend = run.splitBlend;
        r.live.map_lab.stable = run.stable;
        r.live.model_anim = run.still ? kAnimationOff : kAnimationFast;
        r.live.ground_mode = run.ground;
        r.live.ground_spread = run.spread;
        if (scenarioView) {
            r.live.ground_mode = scenarioView->live.ground_mode;
            r.live.ground_spread = scenarioView->live.ground_spread;
            r.live.light1Mat = scenarioView->live.light1Mat;
        }
        // The switches are the strip's, shared by every pane: only a row
        // of the volumes alone takes the counting asked for.
        if (r.live.shadow_mode != kTechniqueVolumes || r.live.compare_mode != compare_off)
            continue;
        if (r.live.volume_lab.source == kVolumesFromSphere)
            r.live.volume_lab.source = run.volumesFrom;
        r.live.volume_lab.passes = run.passes.passes;
        r.live.shadow_detail2 = run.depthFlip;
    }
    // Moving rows add the program's samples a frame; the sweep's still
    // views take all of them in their one measured frame (measureRows).
    soft_samples = run.samples;

    if (run.scaling())
        std::printf("Umbrarium frame benchmark: bodies %s in windows of %s, ",
                    listText(bodies).c_str(), listText(sizes).c_str());
    else
        std::printf("Umbrarium frame benchmark: %s window, ", sizeText(program).c_str());
    std::printf("%d timed frames per row in %d blocks, each after %d warm-up frames\n", run.frames,
                run.blocks, run.warmup);
    if (scenarioView)
        std::printf("Scenario: %s (its camera, light, ground and moment)\n",
                    kScenarios[run.scenario].name);
    if (run.ground != kGroundStart || run.spread != kSpreadOfGround) {
        const groundShape& ground = groundOf(run.ground);
        const double spread = spreadOn(run.ground, run.spread);
        std::printf("Ground: %s, %g x %g units, the bodies dropped over %g x %g of it\n",
                    ground_mode_keys[run.ground], ground.high - ground.low,
                    ground.high - ground.low, 2 * spread, 2 * spread);
    }
    std::printf("GL renderer: %s\nGL version: %s\n\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::fflush(stdout);

    if (!timeRows(&rows, run))
        return 1;
    // The accuracy columns: a fixed moment's, or the move's.
    const bool scores = run.accuracy || run.stability;

    if (run.sweep) {
        measureRows(&rows);
        markUnbeaten(&rows);
        printSweepTable(rows, run.lightSize > 0);
    } else {
        printTable(rows, standard, run.scaling(), frame_timings.supported(), scores, run.stability);
    }
    if (run.still && run.accuracy && run.lightSize > 0)
        printSoftConvergence(run.lightSize);
    if (run.mapLab)
        printMapLabTable(rows, standard, frame_timings.supported(), scores, run.stability);
    if (scores)
        printUnscored(rows);
    if (run.stability)
        std::printf("\nalong the move \"%s\" (%s), %d steps of 1/60 s: false, missed and wrong %% "
                    "over its %d frames; flicker %%: of the pixels facing the light, the share "
                    "whose shadowed reading changed from one frame to the next while the exact "
                    "shadow's did not, over its %d frame pairs\n",
                    kScriptedMoves[run.move].name, kScriptedMoves[run.move].what, kMovePathSteps,
                    kMovePathSteps + 1, kMovePathSteps);
    if (!run.sweep)
        printLegend(rows, frame_timings.supported());
    printCutOffs(rows);
    if (!run.scaling() && !run.sweep)
        printWorstRatio(rows, standard);
    if (!run.csv.empty()) {
        std::vector<csvColumn> columns = benchCsvColumns();
        // The standard rows hold "All six"; a scaling run has no split view.
        if (!run.scaling() && !run.sweep)
            appendPaneColumns(&columns);
        if (run.mapLab || run.sweep)
            appendMapLabColumns(&columns);
        if (run.sweep)
            appendSweepColumns(&columns);
        if (run.accuracy || run.sweep || run.stability)
            appendAccuracyColumns(&columns);
        if (run.stability)
            appendFlickerColumn(&columns);
        const std::string csv = benchCsv(rows, columns);
        const std::string failure =
            writeFile(run.csv, std::vector<unsigned char>(csv.begin(), csv.end()));
        if (!failure.empty())
            return fail(kTool,
                        "the figures above are the run's; its CSV was not written to " + run.csv +
                            ": " + failure,
                        1);
    }
    return 0;
}
