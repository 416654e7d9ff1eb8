// The frame benchmark, umbrarium_bench: the program's own window, strip and
// frames (umbrarium_start, main_display), timed per technique with spheres,
// and per model kind under the two techniques whose cost follows the
// geometry. A frame is main_display() followed by glFinish(), so the GL's
// work is inside it. Every row is timed in several blocks, and the rows take
// turns block by block: a machine busy with other work slows neighbouring
// blocks alike, so each block's ratio to "None" is taken against the "None"
// block of the same round, and a row's figures are the medians over its
// blocks. Each block starts from the twenty bodies of seed 1 with the
// animation on "Fast" and the start camera, and warms up untimed first (the
// first frames of a technique build its programs and textures).
#include "harness/session.h"

#include "app/display.h"
#include "app/settings.h"
#include "scene/world.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* kTool = "umbrarium_bench";

// What a run measures per row.
struct runLength {
    int frames; // timed frames, split evenly over the blocks
    int warmup; // untimed frames before each block
    int blocks;
};
const runLength kFullRun = {300, 10, 10};
const runLength kQuickRun = {60, 5, 3};
// A frame count beyond this would run for hours.
const int kMaxFrames = 100000;

// The goal for every technique's frame time, as a multiple of "None"'s.
const double kGoalRatio = 1.5;

struct row {
    int technique, model;
    int none;                    // index of the "None" row with the same model
    std::vector<double> blockMs; // milliseconds per frame, one per round
};

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: %s [--frames N | --quick]\n"
                 "Times the program's frames (main_display + glFinish) in its 900 x 750 window\n"
                 "for each shadow technique with spheres, then for each other model kind under\n"
                 "\"None\", \"Shadow Volumes\" and \"Shadow Maps\", and prints milliseconds per\n"
                 "frame, frames per second and the ratio to \"None\" with the same model.\n"
                 "  --frames N  timed frames per row, %d to %d (default %d, in %d blocks)\n"
                 "  --quick     a short run: %d frames per row in %d blocks\n"
                 "  --help      this text\n"
                 "Needs an X display (e.g. xvfb-run -a -s '-screen 0 1280x1024x24' %s).\n",
                 kTool, kFullRun.blocks, kMaxFrames, kFullRun.frames, kFullRun.blocks,
                 kQuickRun.frames, kQuickRun.blocks, kTool);
}

// One line on stderr and the usage status.
int badOption(const std::string& message) {
    std::fprintf(stderr, "%s: %s (see --help)\n", kTool, message.c_str());
    return 2;
}

// Parses the command line into *run; returns -1 to go on, else the exit status.
int parseOptions(int argc, char** argv, runLength* run) {
    *run = kFullRun;
    bool quick = false, counted = false;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--quick") {
            quick = true;
        } else if (arg == "--frames") {
            if (i + 1 >= argc)
                return badOption("--frames needs a number of frames");
            const std::string text = argv[++i];
            char* end = nullptr;
            long n = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0')
                return badOption("--frames: '" + text + "' is not a whole number");
            if (n < kFullRun.blocks || n > kMaxFrames)
                return badOption("--frames: " + text + " is out of range (" +
                                 std::to_string(kFullRun.blocks) + " to " +
                                 std::to_string(kMaxFrames) + ")");
            run->frames = int(n);
            counted = true;
        } else {
            return badOption("unknown option '" + arg + "'");
        }
    }
    if (quick && counted)
        return badOption("--quick and --frames exclude each other");
    if (quick)
        *run = kQuickRun;
    return -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every technique with spheres, then the other model kinds under "None",
// "Shadow Volumes" and "Shadow Maps"; "None" comes first in each group.
std::vector<row> benchmarkRows() {
    std::vector<row> rows;
    for (int t = 0; t < name_count(shadow_mode_names); t++)
        rows.push_back(row{t, kModelSphere, 0, {}});
    for (int m = 0; m < name_count(model_mode_names); m++) {
        if (m == kModelSphere)
            continue;
        const int none = int(rows.size());
        for (int t : {kTechniqueNone, kTechniqueVolumes, kTechniqueMaps})
            rows.push_back(row{t, m, none, {}});
    }
    return rows;
}

double millisecondsPerFrame(int frames) {
    using clock = std::chrono::steady_clock;
    clock::duration total{0};
    for (int i = 0; i < frames; i++) {
        // Events are handled outside the timed span, as between GLUT's frames.
        pumpEvents();
        const clock::time_point start = clock::now();
        main_display();
        glFinish();
        total += clock::now() - start;
    }
    return std::chrono::duration<double, std::milli>(total).count() / frames;
}

// One block of a row: its settings, fresh bodies, warm-up, timed frames.
double timeBlock(const row& r, int frames, int warmup) {
    shadow_mode = r.technique;
    model_mode = r.model;
    model_anim = kAnimationFast;
    mainObject->initObjects();
    for (int i = 0; i < warmup; i++)
        runFrame();
    glFinish();
    return millisecondsPerFrame(frames);
}

} // namespace

int main(int argc, char** argv) {
    runLength run;
    const int status = parseOptions(argc, argv, &run);
    if (status >= 0)
        return status;

    // The tool's options are not GLUT's.
    int glutArgc = 1;
    char* glutArgv[] = {argv[0], nullptr};
    std::string failure;
    if (!startProgram(&glutArgc, glutArgv, &failure)) {
        std::fprintf(stderr, "%s: %s\n", kTool, failure.c_str());
        return 1;
    }

    std::printf("Umbrarium frame benchmark: %d x %d window, %d timed frames per row in %d "
                "blocks, each after %d warm-up frames\n",
                glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT), run.frames, run.blocks,
                run.warmup);
    std::printf("GL renderer: %s\nGL version: %s\n\n",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    std::fflush(stdout);

    std::vector<row> rows = benchmarkRows();
    for (int b = 0; b < run.blocks; b++) {
        std::fprintf(stderr, "round %d of %d\n", b + 1, run.blocks);
        // The frames spread over the blocks; the first blocks take the remainder.
        const int frames = run.frames / run.blocks + (b < run.frames % run.blocks ? 1 : 0);
        for (row& r : rows)
            r.blockMs.push_back(timeBlock(r, frames, run.warmup));
    }

    std::printf("| technique              | model  | ms/frame |    fps | vs None |  spread |\n");
    std::printf("|------------------------|--------|---------:|-------:|--------:|--------:|\n");
    double worstRatio = 0;
    const row* worst = &rows.front();
    for (const row& r : rows) {
        const double ms = median(r.blockMs);
        std::vector<double> ratios;
        for (int b = 0; b < run.blocks; b++)
            ratios.push_back(r.blockMs[b] / rows[r.none].blockMs[b]);
        const double ratio = median(ratios);
        const auto extremes = std::minmax_element(r.blockMs.begin(), r.blockMs.end());
        std::printf("| %-22s | %-6s | %8.2f | %6.1f | %7.2f | %5.0f %% |\n",
                    shadow_mode_names[r.technique], model_mode_names[r.model], ms, 1000.0 / ms,
                    ratio, (*extremes.second - *extremes.first) / ms * 100);
        if (ratio > worstRatio) {
            worstRatio = ratio;
            worst = &r;
        }
    }
    std::printf("\nworst ratio to None: %.2f, %s with %s (goal: at most %.1f)\n", worstRatio,
                shadow_mode_names[worst->technique], model_mode_names[worst->model], kGoalRatio);
    return 0;
}
