// Reading and checking the frame benchmark's options (bench_options.h).
#include "tools/bench_options.h"

#include <algorithm>
#include <sstream>

namespace {

// What a run measures per row.
struct runLength {
    int frames, warmup, blocks;
};
const runLength kFullRun = {300, 10, 10};
const runLength kQuickRun = {60, 5, 3};
// A frame count beyond this would run for hours.
const long kMaxFrames = 100000;
// Far beyond a second's frame even with spheres, where a row is cut off.
const long kMaxBodies = 100000;
// Larger than any screen the benchmark's window can be placed on.
const long kMaxSide = 8192;

// The comma-separated entries of text, empty ones included.
std::vector<std::string> entries(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return out;
        start = comma + 1;
    }
}

// A whole number from 1 to hi, or false with *error set.
bool entryNumber(const std::string& option, const std::string& entry, long hi, long* out,
                 std::string* error) {
    if (!wholeNumber(entry, out)) {
        *error = option + ": '" + entry + "' is not a whole number";
        return false;
    }
    if (*out < 1 || *out > hi) {
        *error = option + ": " + entry + " is out of range (1 to " + std::to_string(hi) + ")";
        return false;
    }
    return true;
}

// Reads option's list into *out, each entry by readEntry; empty entries and
// repeats are errors.
template <typename T, typename Read>
bool readList(optionReader& in, const std::string& option, std::vector<T>* out, std::string* error,
              Read readEntry) {
    std::string text;
    if (!in.value(option, &text, error))
        return false;
    std::vector<T> list;
    std::vector<std::string> seen;
    for (const std::string& entry : entries(text)) {
        if (entry.empty()) {
            *error = option + ": '" + text + "' has an empty entry";
            return false;
        }
        if (std::find(seen.begin(), seen.end(), entry) != seen.end()) {
            *error = option + ": " + entry + " is listed twice";
            return false;
        }
        T value;
        if (!readEntry(entry, &value))
            return false;
        seen.push_back(entry);
        list.push_back(value);
    }
    *out = list;
    return true;
}

bool readBodies(optionReader& in, const std::string& option, std::vector<int>* out,
                std::string* error) {
    return readList(in, option, out, error, [&](const std::string& entry, int* count) {
        long n = 0;
        if (!entryNumber(option, entry, kMaxBodies, &n, error))
            return false;
        *count = int(n);
        return true;
    });
}

bool readSizes(optionReader& in, const std::string& option, std::vector<windowSize>* out,
               std::string* error) {
    return readList(in, option, out, error, [&](const std::string& entry, windowSize* size) {
        const size_t x = entry.find('x');
        long w = 0, h = 0;
        if (x == std::string::npos || !wholeNumber(entry.substr(0, x), &w) ||
            !wholeNumber(entry.substr(x + 1), &h)) {
            *error = option + ": '" + entry + "' is not WIDTHxHEIGHT (e.g. 900x750)";
            return false;
        }
        if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
            *error = option + ": " + entry + " is out of range (each side 1 to " +
                     std::to_string(kMaxSide) + ")";
            return false;
        }
        *size = windowSize{int(w), int(h)};
        return true;
    });
}

} // namespace

parseOutcome parseBenchOptions(int argc, const char* const* argv, benchSettings* s) {
    optionReader in(argc, argv);
    parseOutcome result;
    std::string& error = result.message;
    bool ok = true, quick = false, counted = false;
    while (ok && in.more()) {
        const std::string option = in.take();
        if (option == "--help" || option == "-h") {
            result.what = parseOutcome::help;
            return result;
        } else if (option == "--quick") {
            quick = true;
        } else if (option == "--frames") {
            ok = in.count(option, kFullRun.blocks, kMaxFrames, &s->frames, &error);
            counted = true;
        } else if (option == "--bodies") {
            ok = readBodies(in, option, &s->bodies, &error);
        } else if (option == "--size") {
            ok = readSizes(in, option, &s->sizes, &error);
        } else if (option == "--map-lab") {
            s->mapLab = true;
        } else if (option == "--accuracy") {
            s->accuracy = true;
        } else if (option == "--sweep") {
            s->sweep = true;
        } else if (option == "--csv") {
            ok = in.value(option, &s->csv, &error);
            if (ok && s->csv.empty()) {
                error = option + " needs a file name";
                ok = false;
            }
        } else {
            error = "unknown option '" + option + "'";
            ok = false;
        }
    }
    if (ok && quick && counted) {
        error = "--quick and --frames exclude each other";
        ok = false;
    }
    if (ok && s->mapLab && s->scaling()) {
        error = "--map-lab times the standard rows' window and bodies: not with --bodies or --size";
        ok = false;
    }
    if (ok && s->sweep && (s->scaling() || s->mapLab)) {
        error = "--sweep has rows of its own: not with --bodies, --size or --map-lab";
        ok = false;
    }
    if (ok && quick) {
        s->frames = kQuickRun.frames;
        s->warmup = kQuickRun.warmup;
        s->blocks = kQuickRun.blocks;
    }
    if (!ok)
        result.what = parseOutcome::error;
    return result;
}

std::string benchUsage(const char* tool) {
    std::ostringstream out;
    out << "usage: " << tool
        << " [--frames N | --quick] [--bodies LIST] [--size LIST] [--map-lab] [--accuracy]\n"
        << "       [--sweep] [--csv FILE]\n"
        << "Times the program's frames (main_display + glFinish) in its own window\n"
        << "for each shadow technique with spheres, then for each other model kind under\n"
        << "\"None\", \"Shadow Volumes\" and \"Shadow Maps\", and prints milliseconds per\n"
        << "frame, frames per second and the ratio to \"None\" with the same model.\n"
        << "  --frames N     timed frames per row, " << kFullRun.blocks << " to " << kMaxFrames
        << " (default " << kFullRun.frames << ", in " << kFullRun.blocks << " blocks)\n"
        << "  --quick        a short run: " << kQuickRun.frames << " frames per row in "
        << kQuickRun.blocks << " blocks\n"
        << "  --bodies LIST  body counts, e.g. 20,80,320 (1 to " << kMaxBodies
        << "): the program's twenty\n"
        << "                 first, then more from the same generator\n"
        << "  --size LIST    window sizes, e.g. 900x750,1800x1500 (each side 1 to " << kMaxSide
        << ")\n"
        << "  --map-lab      then \"Shadow Maps\" with spheres for each filter of the shadow\n"
        << "                 lab and each map size, in a second table against \"None\"\n"
        << "  --accuracy     every row with the error view on, measured against the exact\n"
        << "                 (ray-traced) shadow: its false, missed and wrong % columns\n"
        << "  --sweep        instead: every technique, and \"Shadow Maps\" at every map size\n"
        << "                 (32 to 2048), filter and bias (0, the start, the largest), each\n"
        << "                 timed, then measured against the exact shadow in one still view;\n"
        << "                 the rows that no other beats in both are marked (tools/plot_sweep.sh)\n"
        << "  --csv FILE     also write the table as CSV\n"
        << "  --help         this text\n"
        << "With --bodies or --size, every technique with spheres is timed for every\n"
        << "combination of count and size instead; a row whose frame takes more than a\n"
        << "second is cut off. Needs an X display with room for the largest window\n"
        << "(e.g. xvfb-run -a -s '-screen 0 1920x1600x24' " << tool << ").\n";
    return out.str();
}
