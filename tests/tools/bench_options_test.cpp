// The frame benchmark without GL: its options (every bad list, number or
// repeated option named in one line, every option of the usage read), the rows a scaling run
// crosses and the shadow lab's rows, the figures made from their blocks, the CSV they are written
// as (with the panes of "All six" and the flicker along a move), and the cut-off of a row whose
// frame is over the limit.
#include "frame/moves.h"
#include "frame/techniques.h"
#include "tools/bench_csv.h"
#include "tools/bench_options.h"
#include "tools/bench_rows.h"
#include "tools/bench_timing.h"
#include "tools/scenario_option.h"
#include "tools/snapshot_options.h"

#include "live/lab_parameters.h"
#include "live/settings.h"
#include "scene/world.h"
#include "sections/scenarios.h"

#include "usage_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

// Feeds the benchmark's logic made-up input and compares the outcome with values worked out by
// hand. Argument lists go through the parser into a settings struct; rows from the row makers are
// given block times by hand, and the figures and the CSV text are made from those. A row names its
// "None" row by its index in the list, so rows have to stay in the list and the order they were
// made in. The cut-off test alone measures real time, with a sleep for the slow frame.
parseOutcome parse(std::vector<const char*> args, benchSettings* s) {
    // The list is taken by value, so the program name goes into a copy and the options start at
    // index 1. The pointers still lead to the caller's strings, which must outlive the call; tests
    // that build a value keep it in a variable for that.
    args.insert(args.begin(), "umbrarium_bench");
    return parseBenchOptions(int(args.size()), args.data(), s);
}

} // namespace

// Each block parses into settings of its own, so that an option left out shows its default and not
// what an earlier line stored. The object named standard is given --frames alone and serves
// further down as the case of defaults for the volume and stability options too.
TEST(BenchOptions, ListsLandInOrder) {
    benchSettings s;
    parseOutcome r = parse(
        {"--bodies", "20,80,320", "--size", "900x750,1800x1500", "--csv", "out.csv", "--quick"},
        &s);
    ASSERT_EQ(r.what, parseOutcome::render) << r.message;
    EXPECT_EQ(s.bodies, (std::vector<int>{20, 80, 320}));
    // ASSERT and not EXPECT, since the next lines index both entries and would read past the end
    // of a shorter list.
    ASSERT_EQ(s.sizes.size(), 2u);
    EXPECT_EQ(s.sizes[0].width, 900);
    EXPECT_EQ(s.sizes[0].height, 750);
    EXPECT_EQ(s.sizes[1].width, 1800);
    EXPECT_EQ(s.sizes[1].height, 1500);
    EXPECT_EQ(s.csv, "out.csv");
    EXPECT_TRUE(s.scaling());
    // Only fewer frames than the default are asked of --quick, so either count can change without
    // breaking this test.
    EXPECT_LT(s.frames, benchSettings().frames);

    benchSettings standard;
    ASSERT_EQ(parse({"--frames", "40"}, &standard).what, parseOutcome::render);
    EXPECT_EQ(standard.frames, 40);
    EXPECT_FALSE(standard.scaling());
    EXPECT_TRUE(standard.csv.empty());
    EXPECT_FALSE(standard.mapLab);
    EXPECT_FALSE(standard.accuracy);
    EXPECT_FALSE(standard.still);

    benchSettings lab;
    ASSERT_EQ(parse({"--map-lab", "--quick"}, &lab).what, parseOutcome::render);
    EXPECT_TRUE(lab.mapLab);
    // --map-lab alone leaves the normal offset and the disc's taps at the lab's start values; the
    // next block shows the same two fields changed by their options.
    EXPECT_EQ(lab.normalOffset, kStartNormalOffset);
    EXPECT_EQ(lab.discTaps, kStartDiscTaps);

    benchSettings disc;
    ASSERT_EQ(parse({"--map-lab", "--pcf-disc", "24", "--normal-offset", "1.5"}, &disc).what,
              parseOutcome::render);
    EXPECT_EQ(disc.discTaps, 24);
    // An exact comparison is right here: 1.5 has an exact float value, so reading it from text
    // loses nothing.
    EXPECT_EQ(disc.normalOffset, 1.5f);

    benchSettings accuracy;
    ASSERT_EQ(parse({"--accuracy", "--map-lab"}, &accuracy).what, parseOutcome::render);
    EXPECT_TRUE(accuracy.accuracy);
    EXPECT_TRUE(accuracy.mapLab);
    EXPECT_FALSE(accuracy.sweep);
    EXPECT_FALSE(accuracy.still);

    benchSettings still;
    ASSERT_EQ(parse({"--accuracy", "--still", "--quick"}, &still).what, parseOutcome::render);
    EXPECT_TRUE(still.still);
    EXPECT_TRUE(still.accuracy);

    benchSettings sweep;
    ASSERT_EQ(parse({"--sweep", "--quick", "--csv", "s.csv"}, &sweep).what, parseOutcome::render);
    EXPECT_TRUE(sweep.sweep);

    EXPECT_EQ(standard.volumesFrom, kVolumesFromSphere);
    EXPECT_EQ(standard.passes.passes, kPassesFromTheBox);
    EXPECT_EQ(standard.depthFlip, 0);
    // One option ends in two fields. "pass" and "fail" both leave passes at kPassesFromTheBox and
    // differ in depthFlip, 0 or 1; "per-body" is stored in passes itself and leaves depthFlip at
    // 0. A new key needs its expected value for both.
    const struct {
        const char* passes;
        int lab;
        int depthFlip;
    } counting[] = {{"pass", kPassesFromTheBox, 0},
                    {"fail", kPassesFromTheBox, 1},
                    {"per-body", kPassesPerBody, 0}};
    for (const auto& c : counting) {
        benchSettings volumes;
        ASSERT_EQ(parse({"--volumes-from", "mesh", "--stencil-passes", c.passes}, &volumes).what,
                  parseOutcome::render)
            << c.passes;
        EXPECT_EQ(volumes.volumesFrom, kVolumesFromMesh);
        EXPECT_EQ(volumes.passes.passes, c.lab) << c.passes;
        EXPECT_EQ(volumes.depthFlip, c.depthFlip) << c.passes;
    }
    benchSettings bad;
    const parseOutcome refused = parse({"--volumes-from", "cube"}, &bad);
    EXPECT_EQ(refused.what, parseOutcome::error);
    EXPECT_EQ(refused.message, "--volumes-from: unknown value 'cube' (sphere, mesh)");
    benchSettings stability;
    ASSERT_EQ(parse({"--stability", "--quick"}, &stability).what, parseOutcome::render);
    EXPECT_TRUE(stability.stability);
    // --stability without --move takes move 0, the first of kScriptedMoves; the loop below then
    // asks for each move by name and expects its index in that table.
    EXPECT_EQ(stability.move, 0);
    EXPECT_FALSE(standard.stability);
    for (int m = 0; m < kScriptedMoveCount; m++) {
        benchSettings moved;
        ASSERT_EQ(parse({"--stability", "--move", kScriptedMoves[m].name}, &moved).what,
                  parseOutcome::render);
        EXPECT_EQ(moved.move, m);
    }
    benchSettings soft;
    // --stability is one of the options that let --light-size in. --samples only has to be
    // accepted beside it here; its value is not looked at.
    ASSERT_EQ(parse({"--stability", "--light-size", "2", "--samples", "8"}, &soft).what,
              parseOutcome::render);
    EXPECT_EQ(soft.lightSize, 2.0f);
}

// Picks the rows out by the name they print, then checks what each one draws and that its "None"
// row and a row of the sphere's volumes exist for the same model. The models met are gathered in a
// set for the last check.
TEST(BenchRows, EveryModelEndsItsGroupWithTheVolumesFromItsOwnEdges) {
    const std::vector<benchRow> rows = standardRows({900, 750});
    std::set<int> models;
    for (const benchRow& r : rows) {
        // Made a std::string so that the texts are compared and not the addresses of two character
        // arrays.
        if (std::string(rowName(r)) != kOwnEdgesRowName)
            continue;
        models.insert(r.live.model_mode);
        EXPECT_EQ(r.live.shadow_mode, kTechniqueVolumes);
        EXPECT_EQ(r.live.compare_mode, compare_off);
        EXPECT_EQ(r.live.volume_lab.source, kVolumesFromMesh);
        // Against the group's "None", beside today's volumes of the same model.
        EXPECT_EQ(rows[size_t(r.none)].live.shadow_mode, kTechniqueNone);
        EXPECT_EQ(rows[size_t(r.none)].live.model_mode, r.live.model_mode);
        // Searches the whole list and not just the neighbouring rows, so the test does not depend
        // on where in the model's group the other volumes row stands.
        const bool besideToday = std::any_of(rows.begin(), rows.end(), [&](const benchRow& o) {
            return o.live.model_mode == r.live.model_mode &&
                   o.live.shadow_mode == kTechniqueVolumes && o.live.compare_mode == compare_off &&
                   o.live.volume_lab.source == kVolumesFromSphere;
        });
        EXPECT_TRUE(besideToday) << model_mode_names[r.live.model_mode];
    }
    // As many different models as there are model names: a model without such a row makes the set
    // one short, even if every row found was right.
    EXPECT_EQ(int(models.size()), name_count(model_mode_names));
}

TEST(BenchOptions, BadListsAreNamedInOneLine) {
    struct badCase {
        std::vector<const char*> args;
        std::string message;
    };
    // The messages quote what was typed. An empty entry is told with the whole list, a bad number
    // with its own entry only: "20,,80" against 'eighty'. Repeats are found by value but named as
    // written, so "5,05" is told as 05. The number of twenty nines is about 1e20, beyond the
    // 1.8e19 that 64 bits hold, and is called not a whole number instead of out of range.
    const badCase cases[] = {
        {{"--bodies"}, "--bodies needs a value"},
        {{"--bodies", ""}, "--bodies: '' has an empty entry"},
        {{"--bodies", "20,,80"}, "--bodies: '20,,80' has an empty entry"},
        {{"--bodies", "20,"}, "--bodies: '20,' has an empty entry"},
        {{"--bodies", "20,eighty"}, "--bodies: 'eighty' is not a whole number"},
        {{"--bodies", "2.5"}, "--bodies: '2.5' is not a whole number"},
        {{"--bodies", " 20"}, "--bodies: ' 20' is not a whole number"},
        {{"--bodies", "0"}, "--bodies: 0 is out of range (1 to 100000)"},
        {{"--bodies", "-20"}, "--bodies: -20 is out of range (1 to 100000)"},
        {{"--bodies", "99999999999999999999"},
         "--bodies: '99999999999999999999' is not a whole number"},
        {{"--bodies", "20,80,20"}, "--bodies: 20 is listed twice"},
        {{"--bodies", "5,05"}, "--bodies: 05 is listed twice"},
        {{"--bodies", "0x10"}, "--bodies: '0x10' is not a whole number"},
        {{"--bodies", "20 "}, "--bodies: '20 ' is not a whole number"},
        {{"--bodies", "20, 80"}, "--bodies: ' 80' is not a whole number"},
        {{"--size", "900x750,0900x0750"}, "--size: 0900x0750 is listed twice"},
        {{"--size", "900x 750"}, "--size: '900x 750' is not WIDTHxHEIGHT (e.g. 900x750)"},
        {{"--size", "0x10x750"}, "--size: '0x10x750' is not WIDTHxHEIGHT (e.g. 900x750)"},
        {{"--frames", "0x10"}, "--frames: '0x10' is not a whole number"},
        {{"--frames", " 50"}, "--frames: ' 50' is not a whole number"},
        {{"--frames", "50 "}, "--frames: '50 ' is not a whole number"},
        {{"--frames", "40", "--frames", "50"}, "--frames is given twice; it takes one value"},
        {{"--bodies", "20", "--bodies", "80"}, "--bodies is given twice; it takes one value"},
        {{"--size", "320x240", "--size", "400x300"}, "--size is given twice; it takes one value"},
        {{"--csv", "a.csv", "--csv", "b.csv"}, "--csv is given twice; it takes one value"},
        {{"--quick", "--quick"}, "--quick is given twice"}, // a switch takes no value
        {{"--light-size", "3"}, "--light-size needs --accuracy, --sweep, --stability or --map-lab"},
        {{"--quick", "--light-size", "3", "--bodies", "20"},
         "--light-size needs --accuracy, --sweep, --stability or --map-lab"},
        {{"--accuracy", "--accuracy"}, "--accuracy is given twice"},
        {{"--size"}, "--size needs a value"},
        {{"--pcf-disc", "16"},
         "--pcf-disc needs --map-lab or --sweep, whose rows have \"PCF disc\""},
        {{"--map-lab", "--pcf-disc", "40"}, "--pcf-disc: unknown value '40' (8, 12, 16, 24, 32)"},
        {{"--normal-offset", "-1"}, "--normal-offset: -1 is out of range (0 to 4 texels)"},
        {{"--size", "900"}, "--size: '900' is not WIDTHxHEIGHT (e.g. 900x750)"},
        {{"--size", "900x"}, "--size: '900x' is not WIDTHxHEIGHT (e.g. 900x750)"},
        {{"--size", "900*750"}, "--size: '900*750' is not WIDTHxHEIGHT (e.g. 900x750)"},
        {{"--size", "900x750x2"}, "--size: '900x750x2' is not WIDTHxHEIGHT (e.g. 900x750)"},
        {{"--size", "900x750,,1800x1500"}, "--size: '900x750,,1800x1500' has an empty entry"},
        {{"--size", "0x750"}, "--size: 0x750 is out of range (each side 1 to 8192)"},
        {{"--size", "900x9000"}, "--size: 900x9000 is out of range (each side 1 to 8192)"},
        {{"--size", "900x750,900x750"}, "--size: 900x750 is listed twice"},
        {{"--csv"}, "--csv needs a value"},
        {{"--csv", ""}, "--csv needs a file name"},
        {{"--frames", "5"}, "--frames: 5 is out of range (10 to 100000)"},
        {{"--quick", "--frames", "20"}, "--quick and --frames exclude each other"},
        {{"--bodies=20"}, "unknown option '--bodies=20'"},
        {{"--map-lab", "--size", "320x240"},
         "--map-lab times the standard rows' window and bodies: not with --bodies or --size"},
        {{"--sweep", "--map-lab"},
         "--sweep has rows of its own: not with --bodies, --size or --map-lab"},
        {{"--bodies", "20", "--sweep"},
         "--sweep has rows of its own: not with --bodies, --size or --map-lab"},
        {{"--cascades", "2"}, "--cascades needs --map-covers cascades"},
        {{"--map-covers", "view", "--cascades", "2"}, "--cascades needs --map-covers cascades"},
        {{"--split-blend", "0.3"}, "--split-blend needs --map-covers cascades"},
        {{"--stable", "off"}, "--stable needs --map-covers view or cascades"},
        {{"--map-covers", "middle", "--stable", "on"},
         "--stable needs --map-covers view or cascades"},
        {{"--map-covers", "all"}, "--map-covers: unknown value 'all' (middle, view, cascades)"},
        {{"--map-covers", "cascades", "--cascades", "5"},
         "--cascades: unknown value '5' (2, 3, 4)"},
        {{"--map-covers", "cascades", "--split-blend", "1.5"},
         "--split-blend: 1.5 is out of range (0 to 1)"},
        {{"--stability", "--sweep"},
         "--sweep scores its rows in one still view: not with --stability"},
        {{"--move", "fly"}, "--move names the move of --stability: not without it"},
        {{"--stability", "--move", "orbit"},
         "--move: no move is named \"orbit\" (slide, fly, turn or light)"},
        {{"--stability", "--move"}, "--move needs a value"},
        {{"--stability", "--move", "fly", "--move", "turn"},
         "--move is given twice; it takes one value"},
        {{"--stability", "--stability"}, "--stability is given twice"},
        {{"--ground", "moon"}, "--ground: unknown value 'moon' (start, large)"},
        {{"--spread", "far"}, "--spread: 'far' is not a number"},
        {{"--spread", "-1"}, "--spread: -1 is out of range (1.5 to 42.5)"},
        {{"--ground", "start", "--spread", "13"},
         "--spread 13 does not fit on the start ground, whose bodies would roll off it: 1.5 to "
         "12.5 there"},
        {{"--scenario", "nowhere"},
         "--scenario: unknown scenario 'nowhere' (" + scenarioKeys() + ")"},
        {{"--scenario", "low-flight", "--ground", "large"},
         "--scenario sets the rows' camera, light and ground: not with --sweep, --ground or "
         "--spread"},
        {{"--scenario", "acne", "--sweep"},
         "--scenario sets the rows' camera, light and ground: not with --sweep, --ground or "
         "--spread"},
    };
    for (const badCase& c : cases) {
        // New settings for each case, so nothing a refused list may have stored can reach the next
        // one.
        benchSettings s;
        const parseOutcome r = parse(c.args, &s);
        EXPECT_EQ(r.what, parseOutcome::error) << c.message;
        EXPECT_EQ(r.message, c.message);
        // Not implied by the comparison above: one expected text is put together from
        // scenarioKeys(), and a line break in there would be in both texts and pass unseen.
        EXPECT_EQ(r.message.find('\n'), std::string::npos);
    }
}

// Every row takes the ground and the spread given; by default the start
// ground with the bodies over its fall area.
TEST(BenchOptions, TheGroundAndTheSpreadAreRead) {
    // The spreads tried are the largest ones allowed: 42.5 on the large ground and 12.5 on the
    // start ground, where the list of bad cases has 13 refused. So both ends that are told as
    // allowed are also taken.
    const struct {
        std::vector<const char*> args;
        int ground;
        double spread;
    } cases[] = {
        {{}, kGroundStart, kSpreadOfGround},
        {{"--ground", "large"}, kGroundLarge, kSpreadOfGround},
        {{"--ground", "large", "--spread", "42.5"}, kGroundLarge, 42.5},
        {{"--spread", "12.5"}, kGroundStart, 12.5},
    };
    for (const auto& c : cases) {
        benchSettings s;
        const parseOutcome r = parse(c.args, &s);
        ASSERT_EQ(r.what, parseOutcome::render) << r.message;
        EXPECT_EQ(s.ground, c.ground);
        // 42.5 and 12.5 are exact in binary, so the doubles can be compared without a tolerance.
        EXPECT_EQ(s.spread, c.spread);
    }
}

// A scenario is found by its key or its name; by default none.
TEST(BenchOptions, TheScenarioIsFoundByKeyOrName) {
    // No scenario is -1 because 0 is already the index of the first one; code that indexes
    // kScenarios with this field has to test it first.
    benchSettings none;
    ASSERT_EQ(parse({}, &none).what, parseOutcome::render);
    EXPECT_EQ(none.scenario, -1);
    for (int i = 0; i < kScenarioCount; i++)
        for (const char* name : {kScenarios[i].key, kScenarios[i].name}) {
            benchSettings s;
            // Key and name of a scenario must both lead to the same index, which is all the
            // settings keep. A name that is also another scenario's key would store the wrong
            // index and be caught here.
            ASSERT_EQ(parse({"--scenario", name, "--stability"}, &s).what, parseOutcome::render)
                << name;
            EXPECT_EQ(s.scenario, i) << name;
        }
}

// The lambda parses one option standing alone and returns the message for the helper to judge. An
// option the parser does not know is answered with "unknown option", while one that lacks its
// value or a partner gets another text, so the two can be told apart without giving every option a
// proper value.
TEST(BenchOptions, EveryOptionOfTheUsageIsRead) {
    EXPECT_TRUE(usageAgreesWithParser(benchUsage("umbrarium_bench"), 7, [](const char* name) {
        benchSettings s;
        return parse({name}, &s).message;
    }));
}

// The shadow lab's options the benchmark shares with the lab take their
// names, ranges, units and keys from the lab's table: its largest value is
// read and the next above refused in its unit, each key stores the value
// it stands for and another key is refused with the entry's list.
TEST(BenchOptions, TheLabOptionsTakeTheirEntrysRangeAndKeys) {
    // Pointers to members tie the two sides together: field finds the entry in the lab's table,
    // read is the setting where the benchmark must put the same number. An option added to both
    // sides needs a line here with the options it depends on.
    const struct {
        float shadowMapLab::*field;
        float benchSettings::*read;
        std::vector<const char*> needs; // the options that let it count
    } numbers[] = {
        {&shadowMapLab::lightSize, &benchSettings::lightSize, {"--accuracy"}},
        {&shadowMapLab::normalOffset, &benchSettings::normalOffset, {"--quick"}},
        {&shadowMapLab::splitBlend, &benchSettings::splitBlend, {"--map-covers", "cascades"}}};
    for (const auto& c : numbers) {
        const labParameter& p = labParameterOf(c.field);
        SCOPED_TRACE(p.option);
        // Kept in a variable because the argument list holds only its c_str(); a temporary would
        // be gone before the parse. The same goes for the number above the range.
        const std::string largest = formatNumber(double(p.max));
        benchSettings s;
        // The value stands at index 1, right behind its option, so that it can be exchanged below
        // while the rest stays. The options it needs are added at the end; without them even a
        // good value would be refused, as in "--split-blend needs --map-covers cascades".
        std::vector<const char*> args = {p.option, largest.c_str()};
        args.insert(args.end(), c.needs.begin(), c.needs.end());
        ASSERT_EQ(parse(args, &s).what, parseOutcome::render);
        EXPECT_EQ(s.*c.read, p.max);
        // Half a unit past the end. For the normal offset, with its largest value 4, this is 4.5
        // and the message must be "--normal-offset: 4.5 is out of range (0 to 4 texels)". The unit
        // brings its own leading space, so an entry without a unit closes the bracket right after
        // the number.
        const std::string above = formatNumber(double(p.max) + 0.5);
        args[1] = above.c_str();
        EXPECT_EQ(parse(args, &s).message, std::string(p.option) + ": " + above +
                                               " is out of range (0 to " + largest + p.unit + ")");
    }
    // The value each key leaves in the settings, as the lab stores it.
    const struct {
        const labParameter& p;
        std::vector<const char*> needs;
        // A function and not a pointer to a member, because the stencil passes have to be put
        // together from two fields before they can be compared with the lab's value.
        std::function<int(const benchSettings&)> stored;
    } choices[] = {
        {labParameterOf(&shadowMapLab::covers),
         {"--quick"},
         [](const benchSettings& s) { return s.mapCovers; }},
        {labParameterOf(&shadowMapLab::cascades),
         {"--map-covers", "cascades"},
         [](const benchSettings& s) { return s.cascades; }},
        {labParameterOf(&shadowMapLab::stable),
         {"--map-covers", "view"},
         [](const benchSettings& s) { return s.stable; }},
        {labParameterOf(&shadowMapLab::discTaps),
         {"--map-lab"},
         [](const benchSettings& s) { return s.discTaps; }},
        {labParameterOf(&shadowVolumeLab::source),
         {"--quick"},
         [](const benchSettings& s) { return s.volumesFrom; }},
        // "pass" and "fail" leave the choice to the depth-flip box.
        {labParameterOf(&shadowVolumeLab::passes),
         {"--quick"},
         [](const benchSettings& s) {
             // Turns the two fields back into one lab value: "pass" leaves the choice to the box
             // with depthFlip 0 and gives kPassesDepthPass, "fail" has depthFlip 1 and gives
             // kPassesDepthFail, and any other choice is already the value in passes.
             return s.passes.passes == kPassesFromTheBox
                        ? (s.depthFlip ? kPassesDepthFail : kPassesDepthPass)
                        : s.passes.passes;
         }},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.p.option);
        // The entry's list of keys ends with a null pointer, so the loop needs no count and takes
        // in a key added to the table by itself.
        for (int i = 0; c.p.keys[i]; i++) {
            benchSettings s;
            std::vector<const char*> args = {c.p.option, c.p.keys[i]};
            args.insert(args.end(), c.needs.begin(), c.needs.end());
            ASSERT_EQ(parse(args, &s).what, parseOutcome::render) << c.p.keys[i];
            // An entry with a table of values stores the value beside the key, one without stores
            // the key's index. For the disc's taps the key "24" is at index 3 of 8, 12, 16, 24, 32
            // and must store 24, not 3.
            EXPECT_EQ(c.stored(s), c.p.values ? c.p.values[i] : i) << c.p.keys[i];
        }
        benchSettings s;
        // The needed options are given here too, so that the unknown key is the one thing wrong
        // and its message the one that comes back.
        std::vector<const char*> args = {c.p.option, "none-such"};
        args.insert(args.end(), c.needs.begin(), c.needs.end());
        EXPECT_EQ(parse(args, &s).message, std::string(c.p.option) +
                                               ": unknown value 'none-such' (" + listOf(c.p.keys) +
                                               ")");
    }
}

// Three counts, two windows and six techniques make 3 x 2 x 6 = 36 rows. The length is checked
// first and then that no combination comes twice; together they leave no room for a missing one,
// as long as the rows use the counts and windows given.
TEST(BenchRows, ScalingRowsCrossEveryCountWithEveryWindow) {
    const std::vector<int> bodies = {20, 80, 320};
    const std::vector<windowSize> sizes = {{900, 750}, {1800, 1500}};
    const std::vector<benchRow> rows = scalingRows(bodies, sizes);
    ASSERT_EQ(rows.size(), bodies.size() * sizes.size() * size_t(name_count(shadow_mode_names)));
    std::set<std::tuple<int, int, int, int>> seen;
    for (size_t i = 0; i < rows.size(); i++) {
        const benchRow& r = rows[i];
        EXPECT_TRUE(
            seen.insert({r.live.shadow_mode, r.bodies, r.window.width, r.window.height}).second)
            << "row " << i << " repeats a combination";
        EXPECT_EQ(r.live.model_mode, kModelSphere);
        // Compared with the "None" row of its own count and window.
        const benchRow& none = rows[size_t(r.none)];
        // The index could lead to any row, so the row it finds is checked in full: it must be
        // "None" with the same bodies and the same window, or the ratio would compare different
        // loads.
        EXPECT_EQ(none.live.shadow_mode, kTechniqueNone);
        EXPECT_EQ(none.bodies, r.bodies);
        EXPECT_EQ(none.window.width, r.window.width);
        EXPECT_EQ(none.window.height, r.window.height);
        // Each window's rows together, so it is laid out once.
        if (i > 0 && rows[i - 1].window.width != r.window.width) {
            // The width may change only where a whole window's rows are done. With 3 counts and 6
            // techniques that is every 18 rows, so here the change comes at row 18.
            EXPECT_EQ(i % (bodies.size() * size_t(name_count(shadow_mode_names))), 0u);
        }
    }

    // The standard rows draw the world's own number of bodies. Most of the checks in this loop
    // concern only the rows with a split view, which are counted to make sure that the loop met
    // them.
    int compared = 0;
    for (const benchRow& r : standardRows({900, 750})) {
        EXPECT_EQ(r.bodies, drawWorld::kBodyCount);
        EXPECT_EQ(r.window.width, 900);
        if (r.live.compare_mode == compare_off)
            continue;
        // The split views of spheres, compared with the single "None" view.
        compared++;
        EXPECT_EQ(r.live.model_mode, kModelSphere);
        EXPECT_EQ(r.live.shadow_mode, kStartShadowMode);
        // The list the loop runs over is a temporary without a name, so the "None" row is looked
        // up in a second one made from the same window. The index fits both because the same
        // window is expected to give the same rows in the same order.
        EXPECT_EQ(standardRows({900, 750})[size_t(r.none)].live.compare_mode, compare_off);
        EXPECT_STREQ(rowName(r), compare_mode_names[r.live.compare_mode]);
    }
    EXPECT_EQ(compared, 2) << "one row for \"Side by side\", one for \"All six\"";
}

// Works through figuresOf on one list whose rows are changed as the test goes on, so the order of
// the steps matters: what is filled in or cut off for one check is still there for the later ones
// unless it is cleared.
TEST(BenchRows, FiguresAreMediansWithTheRatioOfTheMediansAndTheRestOfTheFrameLeft) {
    std::vector<benchRow> rows = scalingRows({20}, {{900, 750}});
    rows[0].blockMs = {10, 20, 40};  // "None"
    rows[1].blockMs = {15, 22, 100}; // ratios of the rounds 1.5, 1.1, 2.5
    // The numbers tell two ways of reckoning apart: the medians 22 and 20 give a ratio of 1.1,
    // while the median of the three rounds' own ratios would be 1.5.
    const rowFigures f = figuresOf(rows, rows[1]);
    EXPECT_FALSE(f.cutOff);
    EXPECT_DOUBLE_EQ(f.ms, 22);
    EXPECT_DOUBLE_EQ(f.fps, 1000.0 / 22);
    ASSERT_TRUE(f.hasRatio);
    EXPECT_DOUBLE_EQ(f.ratio, 22.0 / 20) << "the two medians printed, one over the other";
    // The spread is the slowest round less the fastest, over the median: (100 - 15) / 22, about
    // 3.86. It is a plain share here; the CSV prints it as a percentage.
    EXPECT_DOUBLE_EQ(f.spread, 85.0 / 22);
    EXPECT_FALSE(f.hasOff) << "no block was timed with the figures off";
    // With the figures off too: their median block, and ms over it.
    rows[1].blockOffMs = {11, 50, 16};
    // The three times with the figures off are 11, 50 and 16, out of order on purpose of the
    // median: by size the middle one is 16, by position it would be 50. The ratio is 22 / 16 =
    // 1.375.
    const rowFigures on = figuresOf(rows, rows[1]);
    ASSERT_TRUE(on.hasOff);
    EXPECT_DOUBLE_EQ(on.offMs, 16);
    EXPECT_DOUBLE_EQ(on.onOverOff, 22.0 / 16);
    rows[1].blockOffMs.clear();

    // A cut-off row has no figures, and the rows compared with a cut-off
    // "None" no ratio.
    rows[2].blockMs = {30};
    // This time alone marks the row as cut off, though it still holds a finished block of 30 ms;
    // blocks in a row do not prove that it has figures.
    rows[2].cutOffMs = 1500;
    EXPECT_TRUE(figuresOf(rows, rows[2]).cutOff);
    // "None" stays cut off for the rest of the test. The row compared with it keeps its own
    // figures and loses only the ratio, and the checks on rows[3] further down look at nothing
    // that depends on "None".
    rows[0].cutOffMs = 1200;
    const rowFigures orphan = figuresOf(rows, rows[1]);
    EXPECT_FALSE(orphan.cutOff);
    EXPECT_FALSE(orphan.hasRatio);
    EXPECT_FALSE(orphan.hasPasses) << "no pass was timed";

    // Each pass's figure is its median over the rounds, as the frame's is;
    // the rest of the frame is what the passes leave of ms.
    rows[3].blockMs = {5, 6, 7};
    // One list for each round, each with a time for every pass. The medians are taken pass by pass
    // across the rounds: 0.25, 0.75 and 0.5 give 0.5.
    rows[3].blockPassMs = {std::vector<double>(kFramePassCount, 0.25),
                           std::vector<double>(kFramePassCount, 0.75),
                           std::vector<double>(kFramePassCount, 0.5)};
    // Makes one pass differ from the others: its rounds are now 0.25, 0.125 and 0.5, with the
    // median 0.25. Were passes mixed up in the figures, these two values would show it.
    rows[3].blockPassMs[1][pass_shadow_work] = 0.125;
    rows[3].blockGlMs = {4, 9, 5};
    rows[3].passDrawn.assign(kFramePassCount, true);
    // The flag only goes along to the figures. The blur's time still counts in the sum of the
    // passes below, where every pass but the shadow work adds 0.5.
    rows[3].passDrawn[pass_blur] = false;
    EXPECT_FALSE(figuresOf(rows, rows[3]).hasPasses) << "a round without its flush cost";
    rows[3].blockFlushMs = {0.25, 0.75, 0.5};
    const rowFigures passes = figuresOf(rows, rows[3]);
    ASSERT_TRUE(passes.hasPasses);
    ASSERT_EQ(passes.passMs.size(), size_t(kFramePassCount));
    EXPECT_DOUBLE_EQ(passes.passMs[pass_scene], 0.5);
    EXPECT_DOUBLE_EQ(passes.passMs[pass_shadow_work], 0.25);
    EXPECT_DOUBLE_EQ(passes.glMs, 5);
    // All passes but one at 0.5 and the shadow work at 0.25. With eight passes, say, that is 3.75,
    // and the median frame of 6 ms leaves 2.25 outside them.
    const double parts = 0.5 * (kFramePassCount - 1) + 0.25;
    EXPECT_DOUBLE_EQ(passes.outsideMs, 6 - parts) << "the parts add up to ms";
    EXPECT_DOUBLE_EQ(passes.overshootMs, 0);
    EXPECT_DOUBLE_EQ(passes.flushMs, 0.5);
    EXPECT_FALSE(passes.passDrawn[pass_blur]);
    EXPECT_TRUE(passes.passDrawn[pass_scene]);

    // Passes that add up to more than the frame: the rest is 0, never less,
    // and the overshoot is told.
    rows[3].blockMs = {1, 2, 3};
    // The median frame is now 2 ms while the passes still add up to parts, so the difference would
    // be negative. It is split in two figures: the rest is held at 0 and the amount below 0 is
    // given as the overshoot, 1.75 for eight passes.
    const rowFigures over = figuresOf(rows, rows[3]);
    EXPECT_DOUBLE_EQ(over.outsideMs, 0);
    EXPECT_DOUBLE_EQ(over.overshootMs, parts - 2);
}

// The CSV's lines split at commas outside quotes, quotes kept.
std::vector<std::vector<std::string>> csvCells(const std::string& csv) {
    // Starts with one line of one empty cell, so that back() is valid from the first character on.
    // A line break then adds such a line and a comma adds such a cell.
    std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
    bool quoted = false;
    for (char c : csv) {
        // A doubled quote flips the flag twice and leaves it as it was, so in "pass, ""lit""" the
        // comma stays part of the cell. The quote itself falls through to the last branch and is
        // kept, which lets the tests compare the quoting too.
        if (c == '"')
            quoted = !quoted;
        if (!quoted && c == '\n')
            lines.push_back(std::vector<std::string>(1));
        else if (!quoted && c == ',')
            lines.back().push_back("");
        else
            lines.back().back() += c;
    }
    // The line break that ends the last row has opened one more line with an empty cell. It must
    // be there and is then dropped, so the number of lines is the header plus the rows.
    EXPECT_EQ(lines.back(), std::vector<std::string>(1)) << "the CSV does not end its last line";
    lines.pop_back();
    return lines;
}

TEST(BenchCsv, EveryRowIsALineOfEveryColumnACutOffOneWithANote) {
    std::vector<benchRow> rows = scalingRows({20, 80}, {{320, 240}});
    for (benchRow& r : rows)
        r.blockMs = {4, 5, 6};
    // Against the median 5 of "None", the median 10 gives the ratio 2.000 and 100.00 frames a
    // second, and the spread is (12 - 6) / 10, printed as 60.0. These are the cells expected of
    // this row's line below.
    rows[1].blockMs = {6, 10, 12}; // "Decal" with 20 bodies: ratios 1.5, 2, 2
    // "None" with 20 bodies, its passes timed in every round.
    rows[0].blockPassMs.assign(3, std::vector<double>(kFramePassCount, 0.0));
    // The three rounds match the three blocks above. Only the lit scene takes time, so its column
    // must show 1.250, the other passes 0.000, and the rest of the frame is 5 - 1.25.
    for (std::vector<double>& block : rows[0].blockPassMs)
        block[pass_scene] = 1.25;
    rows[0].blockGlMs = {2, 3, 4};
    rows[0].blockFlushMs = {0.25, 0.25, 0.25};
    // A reference into the list, good as long as no row is added. With its blocks cleared, the row
    // stands for one that was stopped before a block was finished.
    benchRow& cut = rows[rows.size() - 1];
    cut.blockMs.clear();
    cut.cutOffMs = 1234.5;

    std::vector<csvColumn> columns = benchCsvColumns();
    // A caller's own column: its name and cells quoted where CSV needs it.
    columns.push_back({"pass, \"lit\"", [](const benchRow& r, const rowFigures&) {
                           return r.bodies == 20 ? std::string("a,b") : std::string("c");
                       }});
    // The extra column was added last, so its cells are reached with back(), while the columns in
    // front of it keep the places they have without it.
    const std::vector<std::vector<std::string>> lines = csvCells(benchCsv(rows, columns));
    ASSERT_EQ(lines.size(), rows.size() + 1);
    const std::vector<std::string> header = {"technique",
                                             "model",
                                             "bodies",
                                             "width",
                                             "height",
                                             "ms_per_frame",
                                             "fps",
                                             "vs_none",
                                             "spread_percent",
                                             "clear_ms",
                                             "lit_scene_ms",
                                             "shadow_work_ms",
                                             "blur_ms",
                                             "darkening_or_lit_pass_ms",
                                             "accuracy_measure_ms",
                                             "strip_ms",
                                             "explore_window_ms",
                                             "swap_and_own_work_ms",
                                             "flush_ms",
                                             "gl_frame_ms",
                                             "note",
                                             "\"pass, \"\"lit\"\"\""};
    EXPECT_EQ(lines[0], header);
    // A column's place, by its name in the header.
    auto column = [&header](const char* name) {
        // A name that is not in the header gives header.size(), one past the last cell, so the
        // names used below must be spelled as in the list above.
        return size_t(std::find(header.begin(), header.end(), name) - header.begin());
    };
    for (size_t i = 1; i < lines.size(); i++) {
        ASSERT_EQ(lines[i].size(), header.size()) << "line " << i;
        const benchRow& r = rows[i - 1];
        EXPECT_EQ(lines[i][0], shadow_mode_names[r.live.shadow_mode]);
        EXPECT_EQ(lines[i][2], std::to_string(r.bodies));
        EXPECT_EQ(lines[i].back(), r.bodies == 20 ? "\"a,b\"" : "c");
    }
    EXPECT_EQ(lines[1][column("clear_ms")], "0.000") << "clear";
    EXPECT_EQ(lines[1][column("lit_scene_ms")], "1.250") << "lit scene";
    EXPECT_EQ(lines[1][column("blur_ms")], "0.000") << "the moment maps' blur";
    EXPECT_EQ(lines[1][column("swap_and_own_work_ms")], "3.750")
        << "the swap and the program's own work: ms per frame 5 less the passes' 1.25";
    EXPECT_EQ(lines[1][column("flush_ms")], "0.250") << "a flush";
    EXPECT_EQ(lines[1][column("gl_frame_ms")], "3.000") << "the whole frame";
    // No pass timed: empty pass cells.
    EXPECT_EQ(lines[2], (std::vector<std::string>{
                            "Decal", "Sphere", "20", "320", "240", "10.000", "100.00", "2.000",
                            "60.0",  "",       "",   "",    "",    "",       "",       "",
                            "",      "",       "",   "",    "",    "\"a,b\""}));
    const std::vector<std::string>& last = lines.back();
    // A cut-off row shows its cut-off time in the column of the frame's time, with one decimal
    // where a median has three. The frame rate, the ratio and the spread stay empty, since no
    // figure exists to make them from; the note says why.
    EXPECT_EQ(last[5], "1234.5");
    EXPECT_EQ(last[6], "");
    EXPECT_EQ(last[7], "");
    EXPECT_EQ(last[8], "");
    EXPECT_NE(last[column("note")].find("cut off"), std::string::npos) << last[column("note")];
}

// The lab's rows are added to a copy of the standard list. The first loop goes over the old part
// to make sure that nothing in it changed, and the rest starts with a "None" row of its own at
// index standard.size().
TEST(BenchRows, TheMapLabRowsFollowTheStandardOnesAgainstTheirOwnNone) {
    const std::vector<benchRow> standard = standardRows({900, 750});
    std::vector<benchRow> rows = standard;
    appendMapLabRows(&rows, {900, 750});
    ASSERT_GT(rows.size(), standard.size());
    for (size_t i = 0; i < standard.size(); i++) {
        EXPECT_EQ(rows[i].live.shadow_mode, standard[i].live.shadow_mode) << "row " << i;
        EXPECT_TRUE(rows[i].live.map_lab.isDefault()) << "row " << i;
        EXPECT_EQ(rows[i].live.shadowmap_res, kResolutionHigh) << "row " << i;
    }
    const benchRow& none = rows[standard.size()];
    EXPECT_EQ(none.live.shadow_mode, kTechniqueNone);
    EXPECT_EQ(none.live.model_mode, kModelSphere);
    // Every filter at the start size, and every other size with the start filter.
    std::set<std::pair<int, int>> seen;
    // Starts one past the lab's "None", so every row from here to the end has to draw shadow maps.
    for (size_t i = standard.size() + 1; i < rows.size(); i++) {
        const benchRow& r = rows[i];
        EXPECT_EQ(r.live.shadow_mode, kTechniqueMaps);
        EXPECT_EQ(r.live.model_mode, kModelSphere);
        EXPECT_EQ(r.bodies, drawWorld::kBodyCount);
        // The index counts from the start of the whole list, standard rows included, and not from
        // the lab's first row. Adding the lab's rows to a list of another length must shift it
        // accordingly.
        EXPECT_EQ(size_t(r.none), standard.size());
        EXPECT_TRUE(seen.insert({r.live.map_lab.filter, mapSizeOf(r)}).second) << "row " << i;
    }
    // Nine filters at 512 and four more sizes with the linear filter: 13 rows, not the 45 of a
    // full crossing with five sizes. A new filter or size adds one pair here.
    const std::set<std::pair<int, int>> expected = {
        {kFilterLinear, 512},  {kFilterNearest, 512}, {kFilterPcf3, 512},  {kFilterPcf5, 512},
        {kFilterPcfDisc, 512}, {kFilterPcss, 512},    {kFilterVsm, 512},   {kFilterEsm, 512},
        {kFilterMsm, 512},     {kFilterLinear, 128},  {kFilterLinear, 32}, {kFilterLinear, 1024},
        {kFilterLinear, 2048}};
    EXPECT_EQ(seen, expected);

    std::vector<csvColumn> columns = benchCsvColumns();
    appendMapLabColumns(&columns);
    const std::vector<std::vector<std::string>> lines = csvCells(benchCsv(rows, columns));
    ASSERT_EQ(lines.size(), rows.size() + 1);
    EXPECT_EQ(lines[0][columns.size() - 2], "map_filter");
    EXPECT_EQ(lines[0][columns.size() - 1], "map_size");
    EXPECT_EQ(lines[standard.size() + 1].back(), "") << "None has no map";
    // The set above says nothing about order; this shows that the largest map ends the list. The
    // two columns were added last and are therefore counted from the end.
    EXPECT_EQ(lines.back()[columns.size() - 2], "Hardware linear");
    EXPECT_EQ(lines.back().back(), "2048");
}

// Goes the whole way for the view of six panes: times by round and pane into the row, their
// medians into the figures, the figures into columns, and the key in each column's name through
// the snapshot tool's parser back to the technique it began with.
TEST(BenchCsv, AllSixHasEachPanesFigureInAColumnNamedByTheSnapshotToolsKey) {
    std::vector<benchRow> rows = standardRows({900, 750});
    const int techniques = name_count(shadow_mode_names);
    // A pointer into rows, used to the end of the test; adding a row after this could move the
    // list and leave it dangling.
    benchRow* six = nullptr;
    for (benchRow& r : rows) {
        r.blockMs = {4, 5, 6};
        if (r.live.compare_mode == compare_all_six)
            six = &r;
    }
    ASSERT_NE(six, nullptr);
    // Three rounds; technique t's pane costs t + 1, then 3 (t + 1), then 2 (t + 1) ms.
    for (double scale : {1.0, 3.0, 2.0}) {
        std::vector<double> panes;
        for (int t = 0; t < techniques; t++)
            panes.push_back(scale * (t + 1));
        six->blockPaneMs.push_back(panes);
    }
    const rowFigures f = figuresOf(rows, *six);
    ASSERT_TRUE(f.hasPanes);
    ASSERT_EQ(f.paneMs.size(), size_t(techniques));

    std::vector<csvColumn> columns = benchCsvColumns();
    // The number of columns before the panes are added is the place of the first pane's column, so
    // technique t is at first + t in every line.
    const size_t first = columns.size();
    appendPaneColumns(&columns);
    ASSERT_EQ(columns.size(), first + size_t(techniques));
    const std::vector<std::vector<std::string>> lines = csvCells(benchCsv(rows, columns));
    ASSERT_EQ(lines.size(), rows.size() + 1);
    const std::string prefix = "pane_", suffix = "_ms";
    for (int t = 0; t < techniques; t++) {
        SCOPED_TRACE(shadow_mode_names[t]);
        const std::string& name = lines[0][first + size_t(t)];
        ASSERT_EQ(name.substr(0, prefix.size()), prefix) << name;
        // Both ends are tested before the key is cut out. With "pane_" found the name has at least
        // 5 characters, so taking off the 3 of "_ms" cannot run below zero. A name such as
        // pane_x_ms has 9, and 9 - 5 - 3 leaves the one of x.
        ASSERT_EQ(name.substr(name.size() - suffix.size()), suffix) << name;
        // The key between them picks this technique on the snapshot tool's command line.
        const std::string key =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        snapshotSettings picked;
        const std::vector<const char*> args = {"umbrarium_snapshot", "--technique", key.c_str(),
                                               "--output", "out.png"};
        const parseOutcome parsed = parseSnapshotOptions(int(args.size()), args.data(), &picked);
        EXPECT_EQ(parsed.what, parseOutcome::render) << name << ": " << parsed.message;
        // Closes the circle: the column at place t must carry a key that selects technique t.
        // Columns in another order, or a key the snapshot tool reads differently, fail here.
        EXPECT_EQ(picked.view.live.shadow_mode, t) << name;
        // For technique 2 the rounds are 3, 9 and 6 ms: the median is 6, while the round in the
        // middle by position would give 9. The CSV then shows 6.000.
        EXPECT_DOUBLE_EQ(f.paneMs[size_t(t)], 2.0 * (t + 1)) << "the median round";
        // Every other row has no panes and must leave the cell empty. The row is recognised by its
        // address, which holds because rows has not grown since the pointer was taken.
        for (size_t i = 0; i < rows.size(); i++)
            EXPECT_EQ(lines[i + 1][first + size_t(t)],
                      &rows[i] == six ? std::to_string(2 * (t + 1)) + ".000" : "")
                << rowName(rows[i]) << ", " << model_mode_names[rows[i].live.model_mode];
    }
}

TEST(BenchTiming, ARowIsCutOffAtTheFirstFrameOverTheLimitNotWaitedFor) {
    using namespace std::chrono;
    // The two times lie well apart. A sleep lasts at least as long as asked, so the slow frame is
    // over the limit by 100 ms or more, while the other frames only count and stay far below it.
    const double kLimitMs = 200;
    const milliseconds kSlow(300);
    struct timingCase {
        const char* name;
        int slowFrame; // index of the one slow frame, -1 for none
        bool cutOff;
        int framesRun;
    };
    // Three warm-up frames, then five timed ones. The first warm-up frame
    // may be slow: it builds what the technique needs.
    const timingCase cases[] = {
        {"no slow frame", -1, false, 8},
        {"a slow first warm-up frame", 0, false, 8},
        {"a slow later warm-up frame", 2, true, 3},
        {"a slow timed frame", 4, true, 5},
    };
    // A run that is cut off ends with the slow frame itself, so its count is that frame's index
    // plus one: index 2 gives 3, index 4 gives 5. Otherwise all 3 + 5 = 8 frames run.
    for (const timingCase& c : cases) {
        int frames = 0, between = 0;
        const blockTiming t = timeBlock(
            [&] {
                // Compared before the count goes up, so frames is the index of the frame now
                // running, from 0. A slowFrame of -1 never matches.
                if (frames++ == c.slowFrame)
                    std::this_thread::sleep_for(kSlow);
            },
            [&] { between++; }, 3, 5, kLimitMs);
        EXPECT_EQ(t.cutOff, c.cutOff) << c.name;
        EXPECT_EQ(frames, c.framesRun) << c.name;
        // The second function has to run once for each frame, also for the one at which the block
        // is cut off.
        EXPECT_EQ(between, frames) << c.name;
        if (c.cutOff)
            EXPECT_GE(t.ms, double(kSlow.count())) << c.name;
        else
            EXPECT_LT(t.ms, kLimitMs) << c.name;
    }
}

namespace {

// The sweep: the other techniques against "None" first, then every bias,
// filter and map size of "Shadow Maps" once, all against that "None".
TEST(BenchRows, TheSweepCrossesEveryMapSettingAfterTheOtherTechniques) {
    const std::vector<benchRow> rows = sweepRows({900, 750});
    // Every technique but "Shadow Maps", with "None" among them, so this is also the index of the
    // first map row.
    const int others = name_count(shadow_mode_names) - 1;
    // Three biases, each with every filter at five sizes. With nine filters that is 3 x 9 x 5 =
    // 135 rows after the 5 others, 140 in all.
    ASSERT_EQ(rows.size(), size_t(others + 3 * name_count(map_filter_names) * 5));
    EXPECT_EQ(rows[0].live.shadow_mode, kTechniqueNone);
    std::set<std::tuple<float, int, int>> seen;
    for (size_t i = 0; i < rows.size(); i++) {
        const benchRow& r = rows[i];
        EXPECT_EQ(r.none, 0) << "row " << i;
        EXPECT_EQ(r.live.model_mode, kModelSphere) << "row " << i;
        // Compares two truths and so checks both ways at once: no map row comes before the others
        // are done, and no other technique turns up among the map rows.
        EXPECT_EQ(r.live.shadow_mode == kTechniqueMaps, int(i) >= others) << "row " << i;
        if (r.live.shadow_mode == kTechniqueMaps) {
            EXPECT_TRUE(
                seen.insert({r.live.map_lab.bias, r.live.map_lab.filter, mapSizeOf(r)}).second)
                << "row " << i;
        }
    }
    std::set<int> sizes;
    for (const auto& s : seen)
        sizes.insert(std::get<2>(s));
    // With the number of rows and the lack of repeats known, the five sizes are all that is left
    // to name; the biases and filters must fill the rest of the count.
    EXPECT_EQ(sizes, (std::set<int>{32, 128, 512, 1024, 2048}));
    // The second of the map rows, whose label tells the size, the filter and the bias after the
    // name. A row without a map is labelled with its technique alone.
    EXPECT_EQ(sweepLabel(rows[size_t(others) + 1]), "Shadow Maps 128 / Hardware linear / bias 0");
    EXPECT_EQ(sweepLabel(rows[1]), "Decal");
}

// A row is unbeaten unless another timed row is no dearer and no more
// wrong, and better in one; a cut-off row is beaten, and beats nothing.
TEST(BenchRows, UnbeatenRowsAreThoseNoOtherBeatsInBoth) {
    const struct {
        double ms, wrong;
        bool cutOff, unbeaten;
    } cases[] = {
        {2.0, 10.0, false, true},                            // the cheapest
        {3.0, 10.0, false, false},                           // dearer, no better
        {3.0, 2.0, false, true},                             // dearer, but less wrong
        {3.0, 2.0, false, true},                             // its twin: neither beats the other
        {4.0, 1.5, false, true},   {5.0, 1.5, false, false}, // as wrong as a cheaper one
        {9.0, 0.5, true, false},                             // cut off
    };
    std::vector<benchRow> rows;
    for (const auto& c : cases) {
        // Every row starts as a copy of the same "None" row, so only the time, the accuracy and
        // the cut-off set here can make a difference to the marks.
        benchRow r = sweepRows({900, 750})[0];
        // The last case has the lowest share of wrong pixels, 0.5, and would stand unbeaten on
        // that alone; it is the cut-off that must keep it out. Its 9 ms are not put into the row.
        if (c.cutOff)
            r.cutOffMs = 2000;
        else
            r.blockMs = {c.ms};
        r.accuracy.facing = 10000;
        // The share is in percent of 10000 pixels, so one percent is 100 of them: 1.5 becomes 150
        // wrong pixels. The products are whole numbers, and the cast cuts nothing off.
        r.accuracy.falseShadow = long(c.wrong * 100);
        rows.push_back(r);
    }
    // Marked after the list is complete, since each row is judged against all the others. The row
    // of 4 ms and 1.5 % stands, because the cheaper ones are more wrong; the one of 5 ms and 1.5 %
    // falls to it.
    markUnbeaten(&rows);
    for (size_t i = 0; i < rows.size(); i++)
        EXPECT_EQ(rows[i].unbeaten, cases[i].unbeaten) << "row " << i;
}

} // namespace

// Along a move, the flicker follows the accuracy's columns: the pairs'
// flickering share of the pixels facing the light, empty where no pixel was
// scored and for a row cut off.
TEST(BenchCsv, TheFlickerColumnIsTheShareOfThePairsPixels) {
    std::vector<benchRow> rows = standardRows({900, 750});
    ASSERT_GE(rows.size(), 3u);
    for (benchRow& r : rows)
        r.blockMs = {4, 5, 6};
    // The two counts of facing pixels differ so that a mix-up shows: 25 of the pairs' 8000 is
    // 0.3125 %, while 25 of the accuracy's 2000 would print as 1.25.
    rows[0].accuracy.facing = 2000;
    rows[0].flicker.facing = 8000;
    rows[0].flicker.flickering = 25; // 0.3125 %
    rows[1].cutOffMs = 1500;
    rows[1].accuracy.facing = 2000;
    // The same counts as in the row above it, so the empty cell expected for this row can come
    // only from the cut-off and not from missing pixels.
    rows[1].flicker = rows[0].flicker;
    // rows[2] scored no pixel.
    std::vector<csvColumn> columns = benchCsvColumns();
    appendAccuracyColumns(&columns);
    // Added after the accuracy's columns, which makes it the last one and lets every check below
    // use back().
    appendFlickerColumn(&columns);
    const std::vector<std::vector<std::string>> lines = csvCells(benchCsv(rows, columns));
    ASSERT_EQ(lines.size(), rows.size() + 1);
    EXPECT_EQ(lines[0].back(), "flicker_percent");
    EXPECT_EQ(lines[1].back(), "0.31");
    EXPECT_EQ(lines[2].back(), "");
    EXPECT_EQ(lines[3].back(), "");
}
