// Reading and checking the frame benchmark's options (bench_options.h).
#include "tools/bench_options.h"

#include "frame/moves.h"
#include "shadows/lab.h"
#include "tools/explore_option.h"
#include "tools/ground_options.h"
#include "tools/lab_options.h"
#include "tools/move_option.h"
#include "tools/scenario_option.h"

#include <algorithm>
#include <sstream>

namespace {

// What a run measures per row.
struct runLength {
    // The frames are a row's total over its blocks, while the warmup is drawn again before each
    // block, so it is the blocks that multiply the warmup's cost.
    int frames, warmup, blocks;
};
// Here only the usage text and the lower bound of --frames read this; nothing copies it into the
// settings. A run without --quick takes its lengths from benchSettings' own initializers, so the
// two sets of numbers must be changed together or the help states wrong defaults.
const runLength kFullRun = {300, 10, 10};
// That is 60 / 3 = 20 timed frames a block with 5 untimed ones before each, 75 frames a row in
// all, against 300 + 10 * 10 = 400 for the full run.
const runLength kQuickRun = {60, 5, 3};
// A frame count beyond this would run for hours.
const long kMaxFrames = 100000;
// Far beyond a second's frame even with spheres, where a row is cut off.
const long kMaxBodies = 100000;
// Larger than any screen the benchmark's window can be placed on.
const long kMaxSide = 8192;

// The comma-separated entries of text, empty ones included.
std::vector<std::string> entries(const std::string& text) {
    // The result has one entry more than text has commas, so it is never empty: "" gives one empty
    // entry and "20," gives "20" and "". readList relies on this to notice a missing value at
    // either end of the list.
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // For "20,80" the first round has start 0 and comma 2 and takes "20"; the second has start
        // 3 and no comma. The count is then npos - 3, far past the end, which substr cuts down to
        // the rest of the text, "80".
        out.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos)
            return out;
        // Start may now equal text's length, after a trailing comma. Both find and substr accept
        // that position, so the next round adds an empty entry and ends.
        start = comma + 1;
    }
}

// A whole number from 1 to hi, or false with *error set.
bool entryNumber(const std::string& option, const std::string& entry, long hi, long* out,
                 std::string* error) {
    // The number goes straight into *out, before its range is known, so callers may use *out only
    // when this returns true.
    if (!wholeNumber(entry, out)) {
        *error = option + ": '" + entry + "' is not a whole number";
        return false;
    }
    // Both ends are allowed: with hi at 100000, the entries 1 and 100000 pass, while 0 and 100001
    // are refused.
    if (*out < 1 || *out > hi) {
        *error = option + ": " + entry + " is out of range (1 to " + std::to_string(hi) + ")";
        return false;
    }
    return true;
}

// Reads option's list into *out, each entry by readEntry; empty entries and
// a value listed twice (however it is written: 5 and 05) are errors.
template <typename T, typename Read>
bool readList(optionReader& in, const std::string& option, std::vector<T>* out, std::string* error,
              Read readEntry) {
    // The whole value is kept beside its entries because an empty entry has nothing to quote: for
    // "20,,80" the message shows the full list instead.
    std::string text;
    if (!in.value(option, &text, error))
        return false;
    // The entries collect in a local list and reach *out only after the last one has passed, so a
    // bad entry leaves the caller's list as it was.
    std::vector<T> list;
    for (const std::string& entry : entries(text)) {
        // Checked before readEntry runs, so the readers never see an empty string and need no
        // message for one.
        if (entry.empty()) {
            *error = option + ": '" + text + "' has an empty entry";
            return false;
        }
        T value;
        // No message is set here: readEntry has to fill *error itself before it returns false, as
        // both readers below do through the error pointer they capture.
        if (!readEntry(entry, &value))
            return false;
        // The comparison is between the values read, not their texts, so T needs an operator==;
        // windowSize defines one for this. The search is linear for each entry, which is fine for
        // lists typed by hand.
        if (std::find(list.begin(), list.end(), value) != list.end()) {
            *error = option + ": " + entry + " is listed twice";
            return false;
        }
        list.push_back(value);
    }
    *out = list;
    return true;
}

bool readBodies(optionReader& in, const std::string& option, std::vector<int>* out,
                std::string* error) {
    // Capturing by reference is fine here because readList calls the lambda only while it runs and
    // keeps no copy of it.
    return readList(in, option, out, error, [&](const std::string& entry, int* count) {
        long n = 0;
        // The limit also makes the narrowing to int below lossless, since kMaxBodies is far under
        // what an int holds on the platforms with GL.
        if (!entryNumber(option, entry, kMaxBodies, &n, error))
            return false;
        *count = int(n);
        return true;
    });
}

bool readSizes(optionReader& in, const std::string& option, std::vector<windowSize>* out,
               std::string* error) {
    return readList(in, option, out, error, [&](const std::string& entry, windowSize* size) {
        // The split is at the first lowercase x, so "900x750" gives the texts "900" and "750".
        const size_t x = entry.find('x');
        long w = 0, h = 0;
        // The test for npos has to come first: npos + 1 wraps round to 0, so without it an entry
        // with no x would have its whole text read as the height.
        if (x == std::string::npos || !wholeNumber(entry.substr(0, x), &w) ||
            !wholeNumber(entry.substr(x + 1), &h)) {
            *error = option + ": '" + entry + "' is not WIDTHxHEIGHT (e.g. 900x750)";
            return false;
        }
        // The range is tested on the long values, before they are narrowed to int. One side out of
        // range refuses the entry, so "900x0" fails although 900 is allowed.
        if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
            *error = option + ": " + entry + " is out of range (each side 1 to " +
                     std::to_string(kMaxSide) + ")";
            return false;
        }
        *size = windowSize{int(w), int(h)};
        return true;
    });
}

// The shadow lab's parameters the tool sets for its rows, by the lab's table.
const labParameter& lightSize = labParameterOf(&shadowMapLab::lightSize);
// Each of these is found by the settings member it describes, so the option's name, limits and
// keys come from the lab's table and are not spelled out again here.
const labParameter& normalOffset = labParameterOf(&shadowMapLab::normalOffset);
const labParameter& discTaps = labParameterOf(&shadowMapLab::discTaps);
const labParameter& volumesFrom = labParameterOf(&shadowVolumeLab::source);
const labParameter& passes = labParameterOf(&shadowVolumeLab::passes);
// This and the next three also carry fromCovers, the lowest map coverage at which a setting has an
// effect; parseBenchOptions compares it with the chosen coverage for the three after this one.
const labParameter& coversOption = labParameterOf(&shadowMapLab::covers);
const labParameter& cascades = labParameterOf(&shadowMapLab::cascades);
const labParameter& splitBlend = labParameterOf(&shadowMapLab::splitBlend);
const labParameter& stable = labParameterOf(&shadowMapLab::stable);

// --explore's value for the window open with every section closed.
const std::string kNoSections = "none";

// The tool's options: what each reads into s, and its usage; quick is set
// by --quick.
std::vector<optionEntry> benchOptions(benchSettings* s, bool* quick) {
    // A shadow-lab parameter's option: its name and reading the table's,
    // its usage this tool's own, with the table's figures filled in.
    auto lab = [](const labParameter& p, const char* value, const std::string& help,
                  optionRead read) {
        // The option name is taken from p, so the messages in parseBenchOptions that print
        // p.option stay in step with what the parser accepts.
        return optionEntry{p.option, nullptr, value, labHelp(p, help), read};
    };
    // The readers below keep the pointers s and quick, not copies of what they point to, so the
    // returned list must not be used after either is gone.
    return {
        {"--frames", nullptr, "N",
         "timed frames per row, " + std::to_string(kFullRun.blocks) + " to " +
             std::to_string(kMaxFrames) + " (default " + std::to_string(kFullRun.frames) + ", in " +
             std::to_string(kFullRun.blocks) + " blocks)",
         [s](optionReader& in, const std::string& o, std::string* e) {
             // The lower bound is the full run's block count, 10, so that each of the ten blocks
             // can get at least one timed frame.
             return in.count(o, kFullRun.blocks, kMaxFrames, &s->frames, e);
         }},
        {"--quick", nullptr, nullptr,
         "a short run: " + std::to_string(kQuickRun.frames) + " frames per row in " +
             std::to_string(kQuickRun.blocks) + " blocks",
         setsFlag(quick)},
        {"--bodies", nullptr, "LIST",
         "body counts, e.g. 20,80,320 (1 to " + std::to_string(kMaxBodies) +
             "): the program's twenty first, then more from the same generator",
         [s](optionReader& in, const std::string& o, std::string* e) {
             return readBodies(in, o, &s->bodies, e);
         }},
        {"--size", nullptr, "LIST",
         "window sizes, e.g. 900x750,1800x1500 (each side 1 to " + std::to_string(kMaxSide) + ")",
         [s](optionReader& in, const std::string& o, std::string* e) {
             return readSizes(in, o, &s->sizes, e);
         }},
        {"--map-lab", nullptr, nullptr,
         "then \"Shadow Maps\" with spheres for each filter of the shadow lab and each map "
         "size, in a second table against \"None\"",
         setsFlag(&s->mapLab)},
        {"--accuracy", nullptr, nullptr,
         "every row timed with the error view on, each block followed by the same frames with "
         "the figures off (its off ms and on / off columns), then scored against the exact "
         "(ray-traced) shadow at one fixed moment (its bodies 0.6 s into their fall on the fixed "
         "clock, so "
         "that every run prints the same figures): its false, missed, wrong and indistinct % "
         "columns",
         setsFlag(&s->accuracy)},
        {"--still", nullptr, nullptr,
         "every row with nothing moving, the bodies hanging as at start (default: the bodies "
         "fall and bounce on \"Fast\"); with --accuracy and --light-size, then how long a "
         "still view's soft reference takes to gather its samples",
         setsFlag(&s->still)},
        {"--sweep", nullptr, nullptr,
         "instead: every technique, and \"Shadow Maps\" at every map size (32 to 2048), filter "
         "and bias (0, the start, the largest), each timed, then measured against the exact "
         "shadow in one still view; the rows that no other beats in both are marked "
         "(tools/plot_sweep.sh)",
         setsFlag(&s->sweep)},
        lab(lightSize, "DEG",
            "the light's angular diameter for every row, 0 to {max} (default {start}); softens "
            "PCSS and the moment maps, and with --accuracy or --sweep scores every row against "
            "the soft reference",
            labFloat(lightSize, &s->lightSize)),
        lab(normalOffset, "TEXELS",
            "the shadow map's lookup moved along the normal in every \"Shadow Maps\" row, 0 to "
            "{max} texels of the map (default {start})",
            labFloat(normalOffset, &s->normalOffset)),
        lab(discTaps, "TAPS",
            "the taps of the \"PCF disc\" rows of --map-lab or --sweep, {keys} (default {start})",
            labChoice(discTaps, &s->discTaps)),
        lab(coversOption, "KEY",
            "what every \"Shadow Maps\" row's map covers: {keys} (default {start})",
            labChoice(coversOption, &s->mapCovers)),
        lab(cascades, "N", "the cascades of every \"Shadow Maps\" row, {keys} (default {start})",
            labChoice(cascades, &s->cascades)),
        lab(splitBlend, "X",
            "where the cascades split, 0 even depths to {max} logarithmic (default {start})",
            labFloat(splitBlend, &s->splitBlend)),
        lab(stable, "KEY",
            "whether fitted boxes keep their size and move in whole texels: {keys} (default "
            "{start})",
            labChoice(stable, &s->stable)),
        {"--samples", nullptr, "N",
         "the soft reference's rays a pixel over the light's disc, 1 to " +
             std::to_string(kMaxSoftSamples) + " (default " + std::to_string(kSoftSamples) +
             ", within about 1/256 of converged)",
         [s](optionReader& in, const std::string& o, std::string* e) {
             return in.count(o, 1, kMaxSoftSamples, &s->samples, e);
         }},
        lab(volumesFrom, "KEY",
            "the \"Shadow Volumes\" rows' silhouettes: {keys} (default {start}); the rows with "
            "the model's own edges keep theirs",
            labChoice(volumesFrom, &s->volumesFrom)),
        lab(passes, "KEY",
            "every Shadow Volumes row's counting: {keys} (default {start}, the depth-flip box off)",
            [s, read = labChoice(passes, &s->passes.passes)](optionReader& in, const std::string& o,
                                                             std::string* e) {
                // The key is stored in s->passes.passes by this read, and the next step takes it
                // from there, so a failed read must return before it.
                if (!read(in, o, e))
                    return false;
                // The counting is held in two settings, the lab's passes and the depth-flip box,
                // so one key has to settle both together.
                chooseStencilPasses(s->passes.passes, s->passes, s->depthFlip);
                return true;
            }),
        {"--stability", nullptr, nullptr,
         "then every row scored along a scripted move of " + std::to_string(kMovePathSteps) +
             " fixed steps of 1/60 s (its bodies 0.6 s into their fall, from the start view): "
             "its false, missed, wrong and indistinct % over the move's frames, and its "
             "flicker %: of the pixels facing the light, the share whose shadowed reading "
             "changes on the surface from one frame to the next while the exact shadow's does "
             "not",
         setsFlag(&s->stability)},
        {"--move", nullptr, "NAME",
         std::string("the move of --stability: ") + scriptedMoveNames() + " (default " +
             kScriptedMoves[0].name + ")",
         readMove(&s->move)},
        {"--explore", nullptr, "SECTIONS",
         "every row with the Explore window docked, the 3D view left of it, these sections "
         "open and the others closed (titles, comma-separated, any case; \"none\": every one "
         "closed): its own pass is the explore column",
         [s](optionReader& in, const std::string& o, std::string* e) {
             std::string text;
             if (!in.value(o, &text, e))
                 return false;
             // A flag of its own is needed because an empty section list is a valid request: the
             // window docked with everything closed. The list alone could not tell that from no
             // --explore.
             s->explore = true;
             // For "none" the || stops at its left side, so no section is looked up and the list
             // stays empty; other texts go to exploreSections, which decides the result.
             return text == kNoSections || exploreSections(o, text, &s->exploreSections, e);
         }},
        groundOption(&s->ground),
        spreadOption(&s->spread),
        scenarioOption(&s->scenario,
                       "every row from its camera, light, ground and moment (its bodies "
                       "that many steps into their fall, moving on from there), each with "
                       "its own technique and settings"),
        {"--csv", nullptr, "FILE", "also write the table as CSV",
         [s](optionReader& in, const std::string& o, std::string* e) {
             return in.fileName(o, &s->csv, e);
         }},
        helpOption(),
    };
}

// The usage's column where the options' help starts.
const int kUsageColumn = 17;

} // namespace

// Works in three steps: the option table fills *s, the combinations are checked, then --quick sets
// its lengths. *s is written as options are read, so after an error it may hold part of the
// command line and should not be used.
parseOutcome parseBenchOptions(int argc, const char* const* argv, benchSettings* s) {
    bool quick = false;
    // Records which options were typed, which the values cannot show: "--quick --frames 300" is
    // refused even though 300 is also the default.
    givenOptions given;
    parseOutcome result = parseOptions(argc, argv, benchOptions(s, &quick), &given);
    // Only a parse that leads to a run goes on to the checks below; an outcome such as an error is
    // handed back with its own message.
    if (result.what != parseOutcome::render)
        return result;
    // The first match in this chain gives the message, so the order decides what is reported:
    // --sweep --map-lab --bodies 20 breaks two rules and gets the --map-lab one. The last branch
    // assigns spreadMisfit's answer, which leaves the message empty if nothing is wrong.
    if (quick && given.has("--frames"))
        result.message = "--quick and --frames exclude each other";
    else if (s->mapLab && s->scaling())
        result.message =
            "--map-lab times the standard rows' window and bodies: not with --bodies or --size";
    else if (given.has("--samples") &&
             (s->lightSize == 0 || !(s->accuracy || s->sweep || s->stability)))
        result.message = std::string("--samples needs ") + lightSize.option +
                         " above 0 and --accuracy, --sweep or --stability";
    else if (given.has(discTaps.option) && !s->mapLab && !s->sweep)
        result.message = std::string(discTaps.option) +
                         " needs --map-lab or --sweep, whose rows have \"" +
                         map_filter_names[discTaps.filter] + "\"";
    else if (s->sweep && (s->scaling() || s->mapLab))
        result.message = "--sweep has rows of its own: not with --bodies, --size or --map-lab";
    else if (s->sweep && s->stability)
        result.message = "--sweep scores its rows in one still view: not with --stability";
    else if (s->scenario >= 0 && (s->sweep || given.has("--ground") || given.has("--spread")))
        result.message = "--scenario sets the rows' camera, light and ground: not with --sweep, "
                         "--ground or --spread";
    else if (given.has("--move") && !s->stability)
        result.message = "--move names the move of --stability: not without it";
    // The standard and scaling rows draw hard filters only: the light's
    // size softens nothing there and scores nothing without the figures.
    else if (given.has(lightSize.option) && !(s->accuracy || s->sweep || s->mapLab || s->stability))
        result.message =
            std::string(lightSize.option) + " needs --accuracy, --sweep, --stability or --map-lab";
    else
        result.message = spreadMisfit(given, s->ground, s->spread);
    // The fitted boxes' settings do nothing over the middle of the ground.
    for (const labParameter* p : {&cascades, &splitBlend, &stable})
        if (result.message.empty() && given.has(p->option) && s->mapCovers < p->fromCovers)
            result.message = std::string(p->option) + " needs " + coversOption.option + " " +
                             map_covers_keys[p->fromCovers] +
                             (p->fromCovers == kCoversView ? " or cascades" : "");
    // An empty message is the sign that all checks passed. Any check added above only has to set
    // the message; turning the outcome into an error happens here.
    if (!result.message.empty()) {
        result.what = parseOutcome::error;
        return result;
    }
    // Done last because it overwrites all three lengths whatever they held, which is why --frames
    // is refused beside it. Without --quick the initializers stay, with frames changed by --frames
    // if given.
    if (quick) {
        s->frames = kQuickRun.frames;
        s->warmup = kQuickRun.warmup;
        s->blocks = kQuickRun.blocks;
    }
    return result;
}

// The option list comes from the same table the parser uses, so an entry added to benchOptions
// shows up in it without further work; the synopsis at the top is written by hand.
std::string benchUsage(const char* tool) {
    // These two only give the table's readers something to point at. The help reads no arguments,
    // so neither is filled in, and both outlive the table built from them below.
    benchSettings unused;
    bool quick = false;
    std::ostringstream out;
    out << "usage: " << tool
        << " [--frames N | --quick] [--bodies LIST] [--size LIST] [--map-lab] [--accuracy]\n"
        << "       [--stability [--move NAME]] [--still] [--sweep] [" << lightSize.option
        << " DEG [--samples N]]\n"
        << "       [" << normalOffset.option << " TEXELS] [" << discTaps.option
        << " TAPS] [--explore SECTIONS] [--ground KEY]\n"
        << "       [--spread N] [--scenario NAME] [--csv FILE]\n"
        << "Times the program's frames (main_display + glFinish) in its own window\n"
        << "for each shadow technique with spheres, then for each other model kind under\n"
        << "\"None\", \"Shadow Volumes\" and \"Shadow Maps\", and prints milliseconds per\n"
        << "frame, frames per second and the ratio to \"None\" with the same model.\n"
        << optionsUsage(benchOptions(&unused, &quick), kUsageColumn)
        << "With --bodies or --size, every technique with spheres is timed for every\n"
        << "combination of count and size instead; a row whose frame takes more than a\n"
        << "second is cut off. Needs an X display with room for the largest window\n"
        << "(e.g. xvfb-run -a -s '-screen 0 1920x1600x24' " << tool << ").\n";
    return out.str();
}
