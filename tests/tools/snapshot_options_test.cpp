// The snapshot tool's options without GL: every option lands in its field,
// names are taken in any case, bad values are named in the message, numbers
// are read one way, an option that would do nothing with the others given
// or a second one of a single value is refused with what it needs, every
// option of the usage is one the tool reads, and the light and view
// rotations are proper rotations pointing where they say.
#include "tools/snapshot_options.h"

#include "app/display.h"
#include "frame/techniques.h"
#include "live/lab_parameters.h"
#include "scene/world.h"
#include "sections/scenarios.h"

#include "usage_options.h"

#include <gtest/gtest.h>

#include <tuple>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using V3f = qel::Vector3dT<float>;
const double kPi = 3.14159265358979323846;
// The most two unit-sized results may differ by. It is a few times the rounding step of a float
// near 1, which is about 1.2e-7, so it forgives rounding in sines and products but not a wrong
// sign or a swapped axis. Larger values would need a wider one.
const float kTolerance = 1e-6f;

// Puts the program's name in front, as argv[0] holds it, so the parser starts on the caller's
// first option. The list is taken by value, so a caller's table stays as it was. Only pointers are
// passed on, so strings behind a c_str() must outlive the call.
parseOutcome parse(std::vector<const char*> args, snapshotSettings* s) {
    args.insert(args.begin(), "umbrarium_snapshot");
    return parseSnapshotOptions(int(args.size()), args.data(), s);
}

::testing::AssertionResult near(const V3f& a, const V3f& b) {
    // Compares by the length of the difference, one figure for the three axes together, so two
    // vectors count as near when the second lies within a ball of radius kTolerance around the
    // first. The failure text prints both, since EXPECT_TRUE alone would not show the numbers.
    if (qel::length(a - b) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Column c of the rotation a GL-order matrix applies to column vectors.
V3f column(const qel::mat4& m, int c) {
    // The 16 floats are stored column after column, four to each, so column c begins at 4 * c:
    // column 2 is floats 8, 9 and 10. The fourth float of a column belongs to the bottom row and
    // is left out here; the light rotation's test checks it by itself.
    const float* d = m.data();
    return V3f(d[4 * c], d[4 * c + 1], d[4 * c + 2]);
}

} // namespace

// Gives nothing but the output file, the one thing a picture can't do without, so every other
// field checked here is one that no option has touched. Other tests lean on these defaults, above
// all on technique 4, Shadow Volumes, with the compare mode off.
TEST(SnapshotOptions, DefaultsAreTheStartUpSettings) {
    snapshotSettings s;
    ASSERT_EQ(parse({"--output", "a.png"}, &s).what, parseOutcome::render);
    EXPECT_EQ(s.output, "a.png");
    EXPECT_EQ(s.view.live.shadow_mode, 4);
    EXPECT_EQ(s.view.live.shadow_detail1 + s.view.live.shadow_detail2 + s.view.live.shadow_detail3,
              0);
    EXPECT_EQ(s.view.live.shadowmap_res, 0);
    EXPECT_EQ(s.view.live.model_mode, 0);
    EXPECT_EQ(s.view.live.light1Mat, qel::mat4::identity());
    EXPECT_TRUE(near(s.view.eye, kStartEye));
    EXPECT_EQ(s.view.yaw, 0);
    EXPECT_EQ(s.view.pitch, 0);
    // -1 means that no scenario was chosen. A chosen one is stored as its place in kScenarios,
    // where 0 is a real entry, so 0 could not stand for none.
    EXPECT_EQ(s.scenario, -1);
    EXPECT_EQ(s.view.steps, 0);
    EXPECT_EQ(s.view.live.compare_mode, compare_off);
    EXPECT_EQ(s.view.live.compare_against, kStartAgainst);
    EXPECT_EQ(s.view.live.compare_against_resolution, kAgainstResolutionFromStrip);
    EXPECT_TRUE(s.view.live.map_lab.isDefault());
    EXPECT_TRUE(s.view.live.volume_lab.isDefault());
    EXPECT_EQ(s.view.live.ground_mode, kGroundStart);
    EXPECT_EQ(s.view.live.ground_spread, kSpreadOfGround);
}

// The ground by key or list name, the spread as given, and the eye where
// the camera's reset puts it on that ground unless --eye and --pitch say.
TEST(SnapshotOptions, TheGroundAndTheSpreadLandInTheLiveSettings) {
    // The expected eye and pitch are read from the ground's own entry instead of being written
    // out, so moving the large ground's start view needs no change here. The reference is used by
    // the cases below, which copy the values.
    const groundShape& large = groundOf(kGroundLarge);
    const struct {
        std::vector<const char*> args;
        int ground;
        double spread;
        V3f eye;
        double pitch;
    } cases[] = {
        {{"--ground", "large"}, kGroundLarge, kSpreadOfGround, large.eye, large.pitch},
        {{"--ground", "The large ground", "--spread", "20"},
         kGroundLarge,
         20,
         large.eye,
         large.pitch},
        {{"--ground", "large", "--spread", "42.5", "--eye", "1,2,3", "--pitch", "-10"},
         kGroundLarge,
         42.5,
         V3f(1, 2, 3),
         -10},
        {{"--spread", "12.5"}, kGroundStart, 12.5, kStartEye, 0},
        {{"--ground", "start", "--spread", "1.5"}, kGroundStart, 1.5, kStartEye, 0},
    };
    // The spreads include the limits the parser names when it refuses one: 1.5 at the bottom, 12.5
    // at the top on the start ground and 42.5 on the large one. So these cases also show that the
    // limits themselves are allowed.
    for (const auto& c : cases) {
        // Names the case by its second argument in any failure below, so a case needs at least one
        // option with its value.
        SCOPED_TRACE(c.args[1]);
        std::vector<const char*> args = c.args;
        // The output is added to a copy, since the cases are const and hold only what differs
        // between them.
        args.insert(args.end(), {"-o", "a.png"});
        snapshotSettings s;
        const parseOutcome r = parse(args, &s);
        ASSERT_EQ(r.what, parseOutcome::render) << r.message;
        EXPECT_EQ(s.view.live.ground_mode, c.ground);
        // Exact equality is right here: 1.5, 12.5, 20 and 42.5 are all sums of powers of two, so
        // reading them from text leaves no rounding error.
        EXPECT_EQ(s.view.live.ground_spread, c.spread);
        EXPECT_TRUE(near(s.view.eye, c.eye));
        EXPECT_EQ(s.view.pitch, c.pitch);
    }
}

// One command line carries many options at once, which shows that they don't overwrite each other.
// It has to stay a combination the parser accepts: --resolution would be refused beside
// --map-size, and --against without --compare side.
TEST(SnapshotOptions, EveryOptionLandsInItsField) {
    snapshotSettings s;
    parseOutcome r =
        parse({"--technique", "maps",     "--detail1",    "--detail3", "--resolution", "low",
               "--model",     "TORUS",    "--light-tilt", "30",        "--light-turn", "-45",
               "--eye",       "1,-2.5,3", "--yaw",        "20",        "--pitch",      "-15",
               "--steps",     "60",       "--compare",    "side",      "--against",    "decal",
               "-o",          "out.png"},
              &s);
    ASSERT_EQ(r.what, parseOutcome::render) << r.message;
    EXPECT_EQ(s.output, "out.png");
    EXPECT_EQ(s.view.live.shadow_mode, 5);
    EXPECT_EQ(s.view.live.shadow_detail1, 1);
    // --detail2 is the one detail switch left out, so a parser that set the wrong detail field, or
    // all three, would fail here.
    EXPECT_EQ(s.view.live.shadow_detail2, 0);
    EXPECT_EQ(s.view.live.shadow_detail3, 1);
    // Resolutions and models are stored as places in their lists, counted from 0: High, Med, Low
    // makes "low" 2, and Sphere, Teapot, Torus, Plane makes "TORUS" 2. Reordering either list
    // changes what these numbers mean.
    EXPECT_EQ(s.view.live.shadowmap_res, 2);
    EXPECT_EQ(s.view.live.model_mode, 2);
    // Checks only that tilt and turn reach lightRotation in this order; exchanged, they would give
    // another matrix. Where that matrix points the light is tested separately, so exact equality
    // with a second call is enough.
    EXPECT_EQ(s.view.live.light1Mat, lightRotation(30, -45));
    EXPECT_TRUE(near(s.view.eye, V3f(1, -2.5f, 3)));
    EXPECT_DOUBLE_EQ(s.view.yaw, 20);
    EXPECT_DOUBLE_EQ(s.view.pitch, -15);
    EXPECT_EQ(s.view.steps, 60);
    EXPECT_EQ(s.view.live.compare_mode, compare_side_by_side);
    EXPECT_EQ(s.view.live.compare_against, kTechniqueDecal);
    EXPECT_EQ(s.view.live.compare_against_resolution, kAgainstResolutionFromStrip);
    // No --against is given, yet the resolution is accepted, which takes a second pane with a
    // shadow map. So this case also relies on kStartAgainst being Shadow Maps; with another start
    // value it would be refused.
    snapshotSettings against;
    ASSERT_EQ(
        parse({"--compare", "side", "--against-resolution", "Med", "-o", "a.png"}, &against).what,
        parseOutcome::render);
    EXPECT_EQ(against.view.live.compare_against_resolution, kResolutionMed);
    // The lab variants by key or by the list's own name: the lab the options
    // set beside its start values.
    for (const char* variants : {"variants", "Lab variants"}) {
        snapshotSettings v;
        ASSERT_EQ(parse({"--compare", variants, "--technique", "maps", "-o", "a.png"}, &v).what,
                  parseOutcome::render);
        EXPECT_EQ(v.view.live.compare_mode, compare_lab_variants);
        EXPECT_TRUE(v.view.live.lab_variants.empty()) << "the default pair";
    }
    // The exact shadow beside a technique, by key or by the list's own name,
    // with the accuracy printed and the error picture.
    for (const char* exact : {"exact", "Exact (ray traced)"}) {
        // "exact" is a value for --against only. As a --technique it is refused, and
        // BadValuesAreNamed holds that message, so the two options can't share one list of names.
        snapshotSettings e;
        ASSERT_EQ(parse({"--compare", "side", "--against", exact, "--accuracy", "--show-errors",
                         "-o", "a.png"},
                        &e)
                      .what,
                  parseOutcome::render);
        EXPECT_EQ(e.view.live.compare_against, kTechniqueExact);
        EXPECT_TRUE(e.accuracy);
        EXPECT_TRUE(e.showErrors);
    }
    // The probe's pixel, the window's corners included, with a scenario too.
    for (const auto& [text, x, y] : {std::tuple{"0,0", 0, 0}, std::tuple{"899,749", 899, 749}}) {
        // The window is 900 by 750 pixels counted from 0, which makes 899,749 the last pixel. A
        // step further, as in 900,10, is among the refused values in BadValuesAreNamed.
        snapshotSettings p;
        ASSERT_EQ(parse({"--scenario", "eye-inside", "--probe", text, "-o", "a.png"}, &p).what,
                  parseOutcome::render);
        EXPECT_TRUE(p.probe);
        EXPECT_EQ(p.probeX, x);
        EXPECT_EQ(p.probeY, y);
    }
    // Back to the settings of the first, long command line: it compares side by side but asks for
    // neither of these, so a second pane alone must not turn them on.
    EXPECT_FALSE(s.accuracy);
    EXPECT_FALSE(s.showErrors);
    // A scenario's picture takes the accuracy too: it sets no part of the view.
    snapshotSettings scenario;
    ASSERT_EQ(parse({"--scenario", "eye-inside", "--accuracy", "-o", "a.png"}, &scenario).what,
              parseOutcome::render);
    EXPECT_TRUE(scenario.accuracy);
    // The compare mode also by its list's own name.
    snapshotSettings all;
    ASSERT_EQ(parse({"--compare", "All six", "-o", "a.png"}, &all).what, parseOutcome::render);
    EXPECT_EQ(all.view.live.compare_mode, compare_all_six);
}

// No --technique is given: the default, Shadow Volumes, takes one pane and --compare side puts
// Shadow Maps in the other. That is why options of both labs count in a single command line.
// --overlay may come several times as long as its values differ.
TEST(SnapshotOptions, EveryLabOptionLandsInItsSetting) {
    snapshotSettings s;
    parseOutcome r =
        parse({"--bias",    "0.01",      "--slope-bias", "2.5",   "--outside", "lit",
               "--filter",  "PCF 5 x 5", "--map-size",   "2048",  "--overlay", "box",
               "--overlay", "depth",     "--overlay",    "loops", "--overlay", "prisms",
               "--overlay", "overdraw",  "--compare",    "side",  "--output",  "a.png"},
              &s);
    ASSERT_EQ(r.what, parseOutcome::render) << r.message;
    // Compared as floats with a small allowance, since 0.01 has no exact binary form and may be
    // rounded on the way from text to field.
    EXPECT_FLOAT_EQ(s.view.live.map_lab.bias, 0.01f);
    EXPECT_FLOAT_EQ(s.view.live.map_lab.slopeBias, 2.5f);
    EXPECT_EQ(s.view.live.map_lab.outside, kOutsideLit);
    EXPECT_EQ(s.view.live.map_lab.filter, kFilterPcf5);
    EXPECT_EQ(s.view.live.map_lab.mapSize, 2048);
    EXPECT_TRUE(s.view.live.map_lab.showBox && s.view.live.map_lab.showDepth);
    EXPECT_TRUE(s.view.live.volume_lab.showLoops && s.view.live.volume_lab.showPrisms &&
                s.view.live.volume_lab.showOverdraw);
    // Neither --volumes-from nor --stencil-passes was given, so both keep their start values
    // although the other volume settings changed. kPassesFromTheBox leaves the counting to the
    // detail2 box; the cases below take it over.
    EXPECT_EQ(s.view.live.volume_lab.source, kVolumesFromSphere);
    EXPECT_EQ(s.view.live.volume_lab.passes, kPassesFromTheBox);
    const struct {
        const char* from;
        const char* passes;
        int source;
        int counting;
    } volumeCases[] = {{"mesh", "pass", kVolumesFromMesh, kPassesDepthPass},
                       {"sphere", "fail", kVolumesFromSphere, kPassesDepthFail},
                       {"The model's own edges", "per-body", kVolumesFromMesh, kPassesPerBody},
                       {"mesh", "Per body", kVolumesFromMesh, kPassesPerBody}};
    // These need no --technique because the default one is Shadow Volumes, which both options
    // require. Keys and list names are mixed within a case, so each option must look up its own
    // value independently.
    for (const auto& c : volumeCases) {
        snapshotSettings t;
        ASSERT_EQ(
            parse({"--volumes-from", c.from, "--stencil-passes", c.passes, "-o", "a.png"}, &t).what,
            parseOutcome::render)
            << c.from << " " << c.passes;
        EXPECT_EQ(t.view.live.volume_lab.source, c.source) << c.from;
        EXPECT_EQ(t.view.live.volume_lab.passes, c.counting) << c.passes;
        // The box stays as it was, its say taken over.
        EXPECT_EQ(t.view.live.shadow_detail2, 0) << c.passes;
    }
    const struct {
        const char* key;
        int filter;
    } filters[] = {
        {"linear", kFilterLinear}, {"nearest", kFilterNearest}, {"pcf3", kFilterPcf3},
        {"pcss", kFilterPcss},     {"vsm", kFilterVsm},         {"esm", kFilterEsm},
        {"msm", kFilterMsm},       {"Moment (4)", kFilterMsm},  {"Hardware linear", kFilterLinear}};
    // Shadow Maps has to be named here, as a filter with no shadow map in any pane is refused. The
    // last two entries repeat msm and linear under their list names and must give the same filter.
    for (const auto& f : filters) {
        snapshotSettings t;
        ASSERT_EQ(parse({"--technique", "maps", "--filter", f.key, "--output", "a.png"}, &t).what,
                  parseOutcome::render);
        EXPECT_EQ(t.view.live.map_lab.filter, f.filter) << f.key;
    }
    // The light-bleeding scenario's note asks for another reduction.
    snapshotSettings bleeding;
    // Most view options are refused beside a scenario, and low-map refuses this very one, so the
    // light-bleeding scenario is an exception to keep. 0.9 is also the top of the allowed range of
    // 0 to 0.9.
    ASSERT_EQ(parse({"--scenario", "light-bleeding", "--bleeding-reduction", "0.9", "-o", "a.png"},
                    &bleeding)
                  .what,
              parseOutcome::render);
    // The flag records that the option was on the command line, which the number alone can't tell:
    // a given value may equal the one that was there before.
    EXPECT_TRUE(bleeding.bleedingReductionGiven);
    EXPECT_FLOAT_EQ(bleeding.view.live.map_lab.bleedingReduction, 0.9f);
    snapshotSettings soft;
    // --bleeding-reduction is accepted only with the vsm filter, so the filter must stay in this
    // command line. --light-size has no such need and is merely carried along.
    ASSERT_EQ(parse({"--technique", "maps", "--filter", "vsm", "--light-size", "3",
                     "--bleeding-reduction", "0.5", "-o", "a.png"},
                    &soft)
                  .what,
              parseOutcome::render);
    EXPECT_FLOAT_EQ(soft.view.live.map_lab.lightSize, 3);
    EXPECT_FLOAT_EQ(soft.view.live.map_lab.bleedingReduction, 0.5f);
    // The light's size makes the reference soft whatever the technique.
    snapshotSettings volumes;
    // Neither pane option is given, so no shadow map is drawn, and --bias would be refused in this
    // place. --light-size must not be put under the same rule.
    ASSERT_EQ(parse({"--light-size", "2", "--accuracy", "-o", "a.png"}, &volumes).what,
              parseOutcome::render);
    EXPECT_FLOAT_EQ(volumes.view.live.map_lab.lightSize, 2);
}

// The modes are places in the order none, decal, projected, projected-stencil, volumes, maps, from
// 0 to 5. A short key and the list's own name must lead to the same number, as both spellings of
// mode 3 do.
TEST(SnapshotOptions, TechniquesByShortNameOrByTheirListEntry) {
    const struct {
        const char* name;
        int mode;
    } cases[] = {{"none", 0},
                 {"Decal", 1},
                 {"projected", 2},
                 {"Projected (stencil)", 3},
                 {"projected-stencil", 3},
                 {"shadow volumes", 4},
                 {"MAPS", 5}};
    for (const auto& c : cases) {
        snapshotSettings s;
        parseOutcome r = parse({"--technique", c.name, "--output", "a.png"}, &s);
        EXPECT_EQ(r.what, parseOutcome::render) << c.name << ": " << r.message;
        EXPECT_EQ(s.view.live.shadow_mode, c.mode) << c.name;
    }
}

TEST(SnapshotOptions, AScenarioByKeyOrByItsListEntry) {
    // Runs over the whole scenario table, so a new entry is covered without a change here, and a
    // key or name that another entry also answers to would show up as a wrong index.
    for (int i = 0; i < kScenarioCount; i++)
        for (const char* name : {kScenarios[i].key, kScenarios[i].name}) {
            snapshotSettings s;
            std::string upper = name;
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF, and a plain char beyond ASCII can be negative.
            for (char& c : upper)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            for (const std::string& given : {std::string(name), upper}) {
                // Both spellings are read into the same settings, so the second parse starts with
                // what the first left there. It must not take the scenario already stored for one
                // given twice on its own command line.
                parseOutcome r = parse({"--output", "a.png", "--scenario", given.c_str()}, &s);
                EXPECT_EQ(r.what, parseOutcome::render) << given << ": " << r.message;
                EXPECT_EQ(s.scenario, i) << given;
            }
        }
}

TEST(SnapshotOptions, ExploreSectionsByTheirTitlesInAnyCaseInTheWindowsOwnSpelling) {
    const std::vector<std::string> titles = exploreSectionTitles();
    // Below, the last and the first title are opened together. With a single title they would be
    // the same section, which the parser refuses as named twice, and with none front() and back()
    // would be undefined.
    ASSERT_GE(titles.size(), 2u);
    for (const std::string& title : titles) {
        std::string lower = title, upper = title;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        for (const std::string& given : {title, lower, upper}) {
            snapshotSettings s;
            const parseOutcome r = parse({"--explore", given.c_str(), "-o", "a.png"}, &s);
            EXPECT_EQ(r.what, parseOutcome::render) << given << ": " << r.message;
            // What is stored is the title as the window spells it, not the text typed: "HELP" and
            // "help" both become "Help". Code that uses the list can then compare titles exactly.
            EXPECT_EQ(s.exploreSections, std::vector<std::string>{title}) << given;
        }
    }
    // Several, in the order given, and with a scenario, whose view it leaves alone.
    const std::string several = titles.back() + "," + titles.front();
    // The titles go in as last, first, the reverse of the window's order, so a parser that sorted
    // them or walked the window's list instead of the argument would fail the check of the order.
    snapshotSettings s;
    ASSERT_EQ(
        parse({"--scenario", "low-map", "--explore", several.c_str(), "-o", "a.png"}, &s).what,
        parseOutcome::render);
    EXPECT_EQ(s.exploreSections, (std::vector<std::string>{titles.back(), titles.front()}));
    EXPECT_EQ(s.scenario, findScenario("low-map"));
    EXPECT_EQ(s.exploreWidth, 0) << "the program's first width";
    // The docked window's width, narrowest and widest included.
    for (const char* width : {"220", "675"}) {
        // 220 and 675 are the limits themselves. Their neighbours 219 and 676 are refused in the
        // test of the section names, so the two tests together pin the range from both sides.
        snapshotSettings w;
        ASSERT_EQ(parse({"--explore", "help", "--explore-width", width, "-o", "a.png"}, &w).what,
                  parseOutcome::render);
        EXPECT_EQ(w.exploreWidth, std::stoi(width));
    }
    snapshotSettings closed;
    ASSERT_EQ(parse({"-o", "a.png"}, &closed).what, parseOutcome::render);
    EXPECT_TRUE(closed.exploreSections.empty()) << "the window closed, as at start-up";
}

TEST(SnapshotOptions, TheFramesDrawnSettleWhatThePictureShows) {
    // An expected count follows from what is on screen: one view alone needs the fewer frames,
    // while several panes or an open Explore window need kSettlingFrames. A count given with
    // --frames overrides both, as the last case shows with 5.
    const struct {
        std::vector<const char*> args;
        int frames;
    } cases[] = {
        {{}, kSingleViewFrames},
        {{"--technique", "maps"}, kSingleViewFrames},
        {{"--compare", "all"}, kSettlingFrames},
        {{"--scenario", "low-map"}, kSettlingFrames}, // a split view
        {{"--scenario", "eye-inside"}, kSingleViewFrames},
        {{"--explore", "timings"}, kSettlingFrames},
        {{"--explore", "help", "--frames", "5"}, 5},
    };
    // The first case is empty, hence the test for it in the failure text: reading args[0] of an
    // empty list would be undefined.
    for (const auto& c : cases) {
        snapshotSettings s;
        std::vector<const char*> args = c.args;
        args.insert(args.end(), {"-o", "a.png"});
        ASSERT_EQ(parse(args, &s).what, parseOutcome::render);
        EXPECT_EQ(framesToDraw(s), c.frames) << (c.args.empty() ? "defaults" : c.args[0]);
    }
}

TEST(SnapshotOptions, ListingTheScenariosOrTheTechniquesNeedsNoOutput) {
    // Listing also comes back as parseOutcome::render, the outcome for any accepted command line
    // other than help. A caller therefore has to look at these two flags before it goes on to
    // draw, as there may be no output name.
    snapshotSettings scenarios, techniques;
    EXPECT_EQ(parse({"--list-scenarios"}, &scenarios).what, parseOutcome::render);
    EXPECT_TRUE(scenarios.listScenarios);
    EXPECT_FALSE(scenarios.listTechniques);
    EXPECT_EQ(parse({"--list-techniques"}, &techniques).what, parseOutcome::render);
    EXPECT_TRUE(techniques.listTechniques);
    EXPECT_FALSE(techniques.listScenarios);
}

// Messages are compared whole, so adding a value to one of the lists means changing its text here
// too. Several cases are wrong in two ways: --bias 0.5 is too large and has no shadow map to act
// on either. The message expected is the one about the value, so values must be checked before
// what an option needs.
TEST(SnapshotOptions, BadValuesAreNamed) {
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--output", "a.png", "--bogus"}, "unknown option '--bogus'"},
        {{"--output"}, "--output needs a value"},
        {{"--output", ""}, "--output needs a file name"},
        {{"--technique", "fancy", "--output", "a.png"},
         "--technique: unknown value 'fancy' (none, decal, projected, projected-stencil, "
         "volumes, maps)"},
        {{"--technique", "exact", "--output", "a.png"},
         "--technique: unknown value 'exact' (none, decal, projected, projected-stencil, "
         "volumes, maps)"},
        {{"--model", "cube", "--output", "a.png"},
         "--model: unknown value 'cube' (Sphere, Teapot, Torus, Plane)"},
        {{"--light-tilt", "90", "--output", "a.png"},
         "--light-tilt: 90 is out of range (0 to 89 degrees)"},
        {{"--light-tilt", "-1", "--output", "a.png"},
         "--light-tilt: -1 is out of range (0 to 89 degrees)"},
        {{"--light-turn", "ten", "--output", "a.png"}, "--light-turn: 'ten' is not a number"},
        {{"--pitch", "90", "--output", "a.png"}, "--pitch: 90 is out of range (-89 to 89 degrees)"},
        {{"--eye", "1,2", "--output", "a.png"}, "--eye: '1,2' is not three numbers x,y,z"},
        {{"--eye", "1,2,3,4", "--output", "a.png"}, "--eye: '1,2,3,4' is not three numbers x,y,z"},
        {{"--eye", "0,0,1e9", "--output", "a.png"},
         "--eye: 0,0,1e9 is out of range (each coordinate -500 to 500)"},
        {{"--steps", "-1", "--output", "a.png"}, "--steps: -1 is out of range (0 to 100000)"},
        {{"--probe", "900,10", "--output", "a.png"},
         "--probe 900,10: not in the window, X 0 to 899 and Y 0 to 749"},
        {{"--probe", "10,-1", "--output", "a.png"},
         "--probe 10,-1: not in the window, X 0 to 899 and Y 0 to 749"},
        {{"--probe", "10", "--output", "a.png"}, "--probe: '10' is not X,Y (two whole numbers)"},
        {{"--probe", "1.5,2", "--output", "a.png"},
         "--probe: '1.5,2' is not X,Y (two whole numbers)"},
        {{"--compare", "four", "--output", "a.png"},
         "--compare: unknown value 'four' (off, side, all, variants)"},
        {{"--compare", "side", "--against", "best", "--output", "a.png"},
         "--against: unknown value 'best' (none, decal, projected, projected-stencil, volumes, "
         "maps, exact)"},
        {{"--compare", "side", "--against-resolution", "huge", "--output", "a.png"},
         "--against-resolution: unknown value 'huge' (High, Med, Low)"},
        {{"--steps", "2.5", "--output", "a.png"}, "--steps: '2.5' is not a whole number"},
        {{"--steps", "10"}, "no output file: name the PNG to write with --output FILE"},
        {{"--scenario", "nowhere", "--output", "a.png"},
         "--scenario: unknown scenario 'nowhere' (eye-inside, grazing-light, low-map, "
         "outside-map, planar-layers, decal-high, light-bleeding, contact-hardening, acne, "
         "tori-holes, low-flight)"},
        {{"--scenario", "low-map", "--bleeding-reduction", "0.5", "--output", "a.png"},
         "--scenario sets the whole view; it takes no --bleeding-reduction"},
        {{"--scenario", "low-map", "--steps", "3", "--output", "a.png"},
         "--scenario sets the whole view; it takes no --steps"},
        {{"--technique", "maps", "--scenario", "low-map", "--output", "a.png"},
         "--scenario sets the whole view; it takes no --technique"},
        {{"--bias", "0.5", "--output", "a.png"}, "--bias: 0.5 is out of range (0 to 0.1)"},
        {{"--slope-bias", "-1", "--output", "a.png"}, "--slope-bias: -1 is out of range (0 to 8)"},
        {{"--outside", "wrap", "--output", "a.png"}, "--outside: unknown value 'wrap' (edge, lit)"},
        {{"--filter", "pcf7", "--output", "a.png"},
         "--filter: unknown value 'pcf7' (linear, nearest, pcf3, pcf5, pcfdisc, pcss, vsm, esm, "
         "msm)"},
        {{"--light-size", "11", "--output", "a.png"},
         "--light-size: 11 is out of range (0 to 10 degrees)"},
        {{"--technique", "maps", "--bleeding-reduction", "0.5", "--output", "a.png"},
         "--bleeding-reduction needs --filter vsm"},
        {{"--technique", "maps", "--filter", "vsm", "--bleeding-reduction", "0.95", "--output",
          "a.png"},
         "--bleeding-reduction: 0.95 is out of range (0 to 0.9)"},
        {{"--map-size", "4096", "--output", "a.png"},
         "--map-size: unknown value '4096' (1024, 2048)"},
        {{"--technique", "maps", "--normal-offset", "5", "--output", "a.png"},
         "--normal-offset: 5 is out of range (0 to 4 texels)"},
        {{"--technique", "none", "--normal-offset", "1", "--output", "a.png"},
         "--normal-offset needs Shadow Maps in a pane (--technique maps, --compare side with "
         "--against maps, or --compare all)"},
        {{"--technique", "maps", "--pcf-disc", "4", "--output", "a.png"},
         "--pcf-disc: unknown value '4' (8, 12, 16, 24, 32)"},
        {{"--technique", "maps", "--filter", "pcss", "--pcf-disc", "16", "--output", "a.png"},
         "--pcf-disc needs --filter pcfdisc"},
        {{"--overlay", "grid", "--output", "a.png"},
         "--overlay: unknown value 'grid' (box, depth, cascades, loops, prisms, overdraw)"},
        {{"--ground", "huge", "--output", "a.png"},
         "--ground: unknown value 'huge' (start, large)"},
        {{"--spread", "wide", "--output", "a.png"}, "--spread: 'wide' is not a number"},
        {{"--spread", "-3", "--output", "a.png"}, "--spread: -3 is out of range (1.5 to 42.5)"},
        {{"--spread", "1", "--output", "a.png"}, "--spread: 1 is out of range (1.5 to 42.5)"},
        {{"--spread", "30", "--output", "a.png"},
         "--spread 30 does not fit on the start ground, whose bodies would roll off it: 1.5 to "
         "12.5 there"},
        {{"--ground", "large", "--spread", "43", "--output", "a.png"},
         "--spread: 43 is out of range (1.5 to 42.5)"},
        {{"--scenario", "low-map", "--ground", "large", "--output", "a.png"},
         "--scenario sets the whole view; it takes no --ground"},
    };
    for (const auto& c : cases) {
        // Fresh settings for every case, so nothing read before one refusal can influence the
        // next. EXPECT rather than ASSERT lets the loop go on and report all wrong messages in one
        // run.
        snapshotSettings s;
        parseOutcome r = parse(c.args, &s);
        EXPECT_EQ(r.what, parseOutcome::error) << c.message;
        EXPECT_EQ(r.message, c.message);
    }
}

TEST(SnapshotOptions, TheDiscAndTheNormalOffsetLandInTheLab) {
    const struct {
        std::vector<const char*> args;
        int filter, taps;
        float offset;
    } cases[] = {
        {{"--technique", "maps", "--filter", "pcfdisc", "--pcf-disc", "8", "-o", "a.png"},
         kFilterPcfDisc,
         8,
         0},
        {{"--technique", "maps", "--filter", "pcfdisc", "-o", "a.png"},
         kFilterPcfDisc,
         kStartDiscTaps,
         0},
        {{"--technique", "maps", "--normal-offset", "1.5", "--slope-bias", "1", "-o", "a.png"},
         kFilterLinear,
         kStartDiscTaps,
         1.5f},
    };
    // The start tap count is expected wherever --pcf-disc is missing, with the disc filter or
    // without. The third case also shows that a normal offset needs only Shadow Maps, whatever the
    // filter, and can stand beside a slope bias.
    for (const auto& c : cases) {
        snapshotSettings s;
        ASSERT_EQ(parse(c.args, &s).what, parseOutcome::render) << c.args[2];
        EXPECT_EQ(s.view.live.map_lab.filter, c.filter);
        EXPECT_EQ(s.view.live.map_lab.discTaps, c.taps);
        EXPECT_EQ(s.view.live.map_lab.normalOffset, c.offset);
    }
}

TEST(SnapshotOptions, FramesAreCountedForAnyViewAScenarioIncluded) {
    snapshotSettings s;
    // 0 means that no count was given; framesToDraw then picks one by the view. It can't be
    // mistaken for a request, since the smallest count accepted is 3.
    EXPECT_EQ(s.frames, 0) << "the default count";
    // --frames belongs to the run and not to the view, so a scenario accepts it while it refuses
    // --steps.
    ASSERT_EQ(parse({"--scenario", "low-map", "--frames", "3000", "-o", "a.png"}, &s).what,
              parseOutcome::render);
    EXPECT_EQ(s.frames, 3000);
    const struct {
        const char* count;
        const char* message;
    } bad[] = {{"2", "--frames: 2 is out of range (3 to 1000000)"},
               {"1000001", "--frames: 1000001 is out of range (3 to 1000000)"},
               {"ten", "--frames: 'ten' is not a whole number"}};
    for (const auto& c : bad) {
        snapshotSettings t;
        const parseOutcome r = parse({"--frames", c.count, "-o", "a.png"}, &t);
        EXPECT_EQ(r.what, parseOutcome::error) << c.count;
        EXPECT_EQ(r.message, c.message);
    }
}

// Cases of options refused with one line.
struct refusal {
    // Only the options under test; expectRefused adds the output file, so a case that names an
    // output itself ends up with two.
    std::vector<const char*> args;
    std::string message;
};

// Appends a valid output so that a missing one can't be the reason for the refusal. The message
// must match in full and hold no line break.
void expectRefused(const refusal& c) {
    snapshotSettings s;
    std::vector<const char*> args = c.args;
    args.push_back("-o");
    args.push_back("a.png");
    const parseOutcome r = parse(args, &s);
    EXPECT_EQ(r.what, parseOutcome::error) << c.message;
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.message.find('\n'), std::string::npos);
}

TEST(SnapshotOptions, AnUnknownOrRepeatedExploreSectionIsRefusedNamingTheSections) {
    // The common end of the messages for unknown sections, in the window's order. A section added
    // to the window must be added here as well.
    const std::string known = " (Help, Compare, Timings, Scenarios, Reset, Shadow map, Shadow "
                              "volumes, Accuracy, Probe)";
    const refusal cases[] = {
        {{"--explore", "lab"}, "--explore: unknown section 'lab'" + known},
        {{"--explore", "help,"}, "--explore: unknown section ''" + known},
        {{"--explore", "shadow-map"}, "--explore: unknown section 'shadow-map'" + known},
        {{"--explore", "Probe,help,PROBE"}, "--explore: section 'PROBE' is named twice"},
        {{"--explore", "help", "--explore-width", "219"},
         "--explore-width: 219 is out of range (220 to 675)"},
        {{"--explore", "help", "--explore-width", "676"},
         "--explore-width: 676 is out of range (220 to 675)"},
        {{"--explore-width", "400"}, "--explore-width needs --explore"},
    };
    // "help," ends in a comma and so names a second, empty section, which is refused instead of
    // ignored. "Probe,help,PROBE" shows that repeats are found without regard to case, and that
    // the message quotes the later spelling.
    for (const refusal& c : cases)
        expectRefused(c);
}

// The end of a message shared by the options that act on a shadow map; a case puts the option's
// name in front, as in "--bias " + kNeedsMaps. It is a std::string so that the + works with a
// literal.
const std::string kNeedsMaps = "needs Shadow Maps in a pane (--technique maps, --compare side "
                               "with --against maps, or --compare all)";

// Many cases depend on the defaults: Shadow Volumes in a single pane. So --bias alone has no
// shadow map to act on, while the case for --stencil-passes must name decal and exact, or the
// default pane would satisfy it. Where two needs are unmet, the pane comes first: decal with
// --map-covers cascades --cascades 3 is refused for --map-covers.
TEST(SnapshotOptions, OptionsThatWouldDoNothingAreRefusedWithWhatTheyNeed) {
    const refusal cases[] = {
        {{"--against", "decal"}, "--against needs --compare side"},
        {{"--compare", "all", "--against", "decal"}, "--against needs --compare side"},
        {{"--against-resolution", "Low"}, "--against-resolution needs --compare side"},
        {{"--compare", "off", "--against-resolution", "Low"},
         "--against-resolution needs --compare side"},
        {{"--compare", "all", "--against-resolution", "Low"},
         "--against-resolution needs --compare side"},
        {{"--compare", "side", "--against", "decal", "--against-resolution", "Low"},
         "--against-resolution needs --against maps, the pane with a shadow map"},
        {{"--compare", "side", "--against-resolution", "Low", "--map-size", "1024"},
         "--against-resolution does nothing with --map-size, which sizes every pane's map"},
        {{"--technique", "maps", "--map-size", "1024", "--resolution", "Low"},
         "--resolution does nothing with --map-size, which sizes every pane's map"},
        {{"--bias", "0.01"}, "--bias " + kNeedsMaps},
        {{"--technique", "decal", "--slope-bias", "1"}, "--slope-bias " + kNeedsMaps},
        {{"--compare", "side", "--against", "none", "--outside", "lit"}, "--outside " + kNeedsMaps},
        {{"--filter", "pcf3"}, "--filter " + kNeedsMaps},
        {{"--map-size", "1024"}, "--map-size " + kNeedsMaps},
        {{"--overlay", "box"}, "--overlay box " + kNeedsMaps},
        {{"--overlay", "depth"}, "--overlay depth " + kNeedsMaps},
        {{"--technique", "maps", "--overlay", "loops"},
         "--overlay loops needs Shadow Volumes in a pane"},
        {{"--technique", "projected-stencil", "--overlay", "prisms"},
         "--overlay prisms needs Shadow Volumes in a pane"},
        {{"--technique", "decal", "--overlay", "overdraw"},
         "--overlay overdraw needs Projected (stencil) or Shadow Volumes in a pane"},
        {{"--list-scenarios", "--technique", "maps"},
         "--list-scenarios renders nothing; it takes no --technique"},
        {{"--list-techniques", "--technique", "maps"},
         "--list-techniques renders nothing; it takes no --technique"},
        {{"--list-techniques", "--list-scenarios"},
         "--list-scenarios renders nothing; it takes no --list-techniques"},
        {{"--scenario", "low-map", "--overlay", "box"},
         "--scenario sets the whole view; it takes no --overlay"},
        {{"--technique", "maps", "--volumes-from", "mesh"},
         "--volumes-from needs Shadow Volumes in a pane"},
        {{"--technique", "decal", "--compare", "side", "--against", "exact", "--stencil-passes",
          "fail"},
         "--stencil-passes needs Shadow Volumes in a pane"},
        {{"--stencil-passes", "per-body", "--detail2"},
         "--stencil-passes decides the counting; it takes no --detail2"},
        {{"--map-covers", "view"}, "--map-covers " + kNeedsMaps},
        {{"--technique", "maps", "--cascades", "2"}, "--cascades needs --map-covers cascades"},
        {{"--technique", "maps", "--map-covers", "view", "--cascades", "2"},
         "--cascades needs --map-covers cascades"},
        {{"--technique", "maps", "--map-covers", "view", "--split-blend", "0.2"},
         "--split-blend needs --map-covers cascades"},
        {{"--technique", "maps", "--stable", "off"},
         "--stable needs --map-covers view or cascades"},
        {{"--technique", "maps", "--map-covers", "middle", "--stable", "on"},
         "--stable needs --map-covers view or cascades"},
        {{"--technique", "maps", "--map-covers", "view", "--overlay", "cascades"},
         "--overlay cascades needs --map-covers cascades"},
        {{"--technique", "decal", "--map-covers", "cascades", "--cascades", "3"},
         "--map-covers " + kNeedsMaps},
        {{"--scenario", "low-map", "--map-covers", "view"},
         "--scenario sets the whole view; it takes no --map-covers"},
    };
    for (const refusal& c : cases)
        expectRefused(c);
    // Each is taken where it counts.
    const std::vector<std::vector<const char*>> counting = {
        {"--compare", "side", "--against", "decal"},
        {"--compare", "side", "--against-resolution", "Low"},
        {"--compare", "side", "--bias", "0.01", "--overlay", "loops"},
        {"--compare", "all", "--filter", "pcf3", "--overlay", "overdraw"},
        {"--technique", "projected-stencil", "--overlay", "overdraw"},
        {"--technique", "maps", "--map-size", "2048", "--overlay", "box"},
        {"--compare", "side", "--against", "volumes", "--technique", "maps", "--volumes-from",
         "mesh"},
        {"--technique", "maps", "--map-covers", "view", "--stable", "off"},
        {"--technique", "maps", "--map-covers", "cascades", "--cascades", "2", "--split-blend", "1",
         "--stable", "off", "--overlay", "cascades"},
        {"--compare", "side", "--map-covers", "cascades", "--stable", "on"},
    };
    // The list is taken by value because the output is appended to it. The failure text reads
    // args[1] and args[3], so an entry needs two options with their values at least. The third
    // entry works through its defaults: volumes in one pane for the loops, maps in the other for
    // the bias.
    for (std::vector<const char*> args : counting) {
        snapshotSettings s;
        args.push_back("-o");
        args.push_back("a.png");
        const parseOutcome r = parse(args, &s);
        EXPECT_EQ(r.what, parseOutcome::render) << args[1] << " " << args[3] << ": " << r.message;
    }
}

TEST(SnapshotOptions, ASecondOfAnOptionIsRefused) {
    // The first case holds one --output only; the -o that expectRefused appends is the second, so
    // the message uses the long name even for the short form. Repeating the same value, as in
    // --steps 1 twice, is refused like a different one. --overlay is counted by value: box twice
    // is an error, box and depth are not.
    const refusal cases[] = {
        {{"--output", "b.png"}, "--output is given twice; it takes one value"},
        {{"--technique", "maps", "--technique", "decal"},
         "--technique is given twice; it takes one value"},
        {{"--scenario", "low-map", "--scenario", "eye-inside"},
         "--scenario is given twice; it takes one value"},
        {{"--steps", "1", "--steps", "1"}, "--steps is given twice; it takes one value"},
        {{"--frames", "9", "--frames", "10"}, "--frames is given twice; it takes one value"},
        {{"--detail2", "--detail2"}, "--detail2 is given twice"}, // a switch takes no value
        {{"--accuracy", "--accuracy"}, "--accuracy is given twice"},
        {{"--technique", "maps", "--overlay", "box", "--overlay", "box"},
         "--overlay box is given twice"},
    };
    for (const refusal& c : cases)
        expectRefused(c);
    snapshotSettings s;
    // The same with the short form first, so neither order lets a second output name replace the
    // first unnoticed.
    EXPECT_EQ(parse({"-o", "a.png", "--output", "b.png"}, &s).message,
              "--output is given twice; it takes one value")
        << "by its short name too";
}

TEST(SnapshotOptions, NumbersAreDecimalWithNoBlanks) {
    // The C library's strtod alone would accept several of these: hexadecimal, inf, nan and
    // leading blanks. The parser has to be stricter. 1e999 is well formed but beyond the range of
    // a double, and is refused instead of becoming infinity; ".", "1e" and "-" lack digits where
    // some are required.
    const refusal bad[] = {
        {{"--light-tilt", "0x10"}, "--light-tilt: '0x10' is not a number"},
        {{"--light-tilt", " 5"}, "--light-tilt: ' 5' is not a number"},
        {{"--light-tilt", "5 "}, "--light-tilt: '5 ' is not a number"},
        {{"--yaw", "inf"}, "--yaw: 'inf' is not a number"},
        {{"--yaw", "nan"}, "--yaw: 'nan' is not a number"},
        {{"--yaw", "1e999"}, "--yaw: '1e999' is not a number"},
        {{"--yaw", "."}, "--yaw: '.' is not a number"},
        {{"--yaw", "1e"}, "--yaw: '1e' is not a number"},
        {{"--yaw", "-"}, "--yaw: '-' is not a number"},
        {{"--steps", "0x10"}, "--steps: '0x10' is not a whole number"},
        {{"--steps", " 5"}, "--steps: ' 5' is not a whole number"},
        {{"--steps", "5 "}, "--steps: '5 ' is not a whole number"},
        {{"--eye", "1, 2,3"}, "--eye: '1, 2,3' is not three numbers x,y,z"},
        {{"--eye", "0x1,2,3"}, "--eye: '0x1,2,3' is not three numbers x,y,z"},
        {{"--eye", "1,2,3 "}, "--eye: '1,2,3 ' is not three numbers x,y,z"},
        {{"--technique", "maps", "--bias", " 0.01"}, "--bias: ' 0.01' is not a number"},
    };
    for (const refusal& c : bad)
        expectRefused(c);
    snapshotSettings s;
    // The forms that must stay allowed: an exponent (1e1 is 10), no digit before the point (-.5
    // and .25), a plus sign and a leading zero. A stricter number check would have to keep all of
    // them.
    ASSERT_EQ(parse({"--light-tilt", "1e1", "--yaw", "-.5", "--pitch", "+3", "--steps", "05",
                     "--eye", "1.5,-2,.25", "-o", "a.png"},
                    &s)
                  .what,
              parseOutcome::render);
    EXPECT_EQ(s.view.live.light1Mat, lightRotation(10, 0));
    EXPECT_DOUBLE_EQ(s.view.yaw, -0.5);
    EXPECT_DOUBLE_EQ(s.view.pitch, 3);
    EXPECT_EQ(s.view.steps, 5);
    EXPECT_TRUE(near(s.view.eye, V3f(1.5f, -2, 0.25f)));
}

TEST(SnapshotOptions, EveryOptionOfTheUsageIsRead) {
    // The option is tried alone, without value or output, so even a known one may fail; the
    // message tells the cases apart. "--output" by itself gives "--output needs a value", while an
    // option the parser doesn't read gives "unknown option" and its name.
    EXPECT_TRUE(
        usageAgreesWithParser(snapshotUsage("umbrarium_snapshot"), 20, [](const char* name) {
            snapshotSettings s;
            return parse({name}, &s).message;
        }));
}
TEST(SnapshotOptions, HelpWinsOverEverythingAfterIt) {
    snapshotSettings s;
    // --bogus would be an error by itself. Getting help instead shows that nothing after --help is
    // judged, so a user with a wrong command line can still ask for the usage.
    EXPECT_EQ(parse({"--help", "--bogus"}, &s).what, parseOutcome::help);
    EXPECT_NE(snapshotUsage("umbrarium_snapshot").find("usage: umbrarium_snapshot --output"),
              std::string::npos);
}

TEST(SnapshotOptions, TheLightRotationPointsTheLightWhereItSays) {
    // Tilts run from one end of the allowed 0 to 89 degrees to the other. Turns include a negative
    // one and a full circle, which must point the same way as 0 within the tolerance.
    const double tilts[] = {0, 30, 60, 89};
    const double turns[] = {-90, 0, 45, 120, 360};
    for (double tilt : tilts)
        for (double turn : turns) {
            SCOPED_TRACE("tilt " + std::to_string(tilt) + ", turn " + std::to_string(turn));
            const qel::mat4 m = lightRotation(tilt, turn);
            // The expected direction is worked out here in spherical coordinates, independently of
            // lightRotation: tilt is the angle from the z axis and turn the angle around it. Tilt
            // 30 and turn 0 give about (0.5, 0, 0.866); tilt 0 gives (0, 0, 1) for any turn.
            const double t = tilt * kPi / 180, f = turn * kPi / 180;
            // The world reads the light direction from floats 8, 9 and 10.
            EXPECT_TRUE(
                near(column(m, 2), V3f(float(std::sin(t) * std::cos(f)),
                                       float(std::sin(t) * std::sin(f)), float(std::cos(t)))));
            // A pure rotation: orthonormal columns, right-handed, nothing else.
            const V3f x = column(m, 0), y = column(m, 1), z = column(m, 2);
            EXPECT_NEAR(qel::length(x), 1, kTolerance);
            EXPECT_NEAR(qel::length(y), 1, kTolerance);
            EXPECT_NEAR(qel::dot(x, y), 0, kTolerance);
            // Settles two things at once: z has length 1 and stands at right angles to the others,
            // because x and y are already known to be perpendicular unit vectors, and the frame is
            // right-handed. A mirrored matrix would give minus z.
            EXPECT_TRUE(near(qel::cross(x, y), z));
            const float* d = m.data();
            // Floats 3, 7 and 11 are the bottom row, 12 to 14 the translation; with 15 at 1 the
            // matrix can neither move nor scale what it turns. These are compared exactly, as no
            // sine or cosine should reach them.
            for (int i : {3, 7, 11, 12, 13, 14})
                EXPECT_EQ(d[i], 0) << "element " << i;
            EXPECT_EQ(d[15], 1);
        }
}

TEST(SnapshotOptions, TheViewFrameLooksAlongItsHeadingWithALevelRightAxis) {
    // Fixes the axes before any angle comes in: at yaw 0 and pitch 0 the camera looks along +y,
    // with x to its right and z up. back is the opposite of the view direction, hence its -1.
    const cameraFrame start = viewFrame(0, 0);
    EXPECT_TRUE(near(start.right, V3f(1, 0, 0)));
    EXPECT_TRUE(near(start.up, V3f(0, 0, 1)));
    EXPECT_TRUE(near(start.back, V3f(0, -1, 0)));

    const double yaws[] = {-170, -30, 0, 90, 200};
    const double pitches[] = {-89, -20, 0, 45};
    for (double yaw : yaws)
        for (double pitch : pitches) {
            SCOPED_TRACE("yaw " + std::to_string(yaw) + ", pitch " + std::to_string(pitch));
            const cameraFrame f = viewFrame(yaw, pitch);
            // back is turned around to get the view direction. Yaw 90 with pitch 0 gives (-1, 0,
            // 0), so a positive yaw turns to the left; a positive pitch raises the z part, sin p,
            // and so looks up.
            const double y = yaw * kPi / 180, p = pitch * kPi / 180;
            EXPECT_TRUE(
                near(f.back * -1.0f, V3f(float(-std::sin(y) * std::cos(p)),
                                         float(std::cos(y) * std::cos(p)), float(std::sin(p)))));
            // A right axis without a z part means that the camera does not roll. With it level,
            // the z part of up is the cosine of the pitch, still about 0.017 at -89 degrees, which
            // is why the next check can ask for more than 0.
            EXPECT_NEAR(f.right.z, 0, kTolerance);
            EXPECT_GT(f.up.z, 0); // never upside down
            EXPECT_NEAR(qel::length(f.right), 1, kTolerance);
            EXPECT_NEAR(qel::length(f.up), 1, kTolerance);
            EXPECT_NEAR(qel::dot(f.right, f.up), 0, kTolerance);
            // right, up, back form a right-handed set in this order. As the first two are
            // perpendicular unit vectors, this also checks the length of back, which has no check
            // of its own.
            EXPECT_TRUE(near(qel::cross(f.right, f.up), f.back));
        }
}

// Each parameter of the shadow lab's table is the tool's option its entry
// names: listed in the usage, read into its field in a pane of a technique
// it belongs to, and refused, with what it needs, where no pane draws one.
TEST(SnapshotOptions, EveryLabParameterIsTheOptionItsEntryNames) {
    const std::string usage = snapshotUsage("umbrarium_snapshot");
    // Builds a command line from every entry of the table, so a parameter added there is tested
    // without a change here, and fails until the parser and the usage know it.
    for (const labParameter& p : kLabParameters) {
        // A flag has no option of its own: its name is a value of --overlay, and the parser's
        // messages use the two words together, as in "--overlay box". The usage is searched only
        // for --overlay in that case.
        const bool flag = p.kind == labKind::flag;
        const std::string option = flag ? std::string("--overlay ") + p.option : p.option;
        EXPECT_NE(usage.find(flag ? "--overlay" : p.option), std::string::npos) << option;
        // Takes the first technique whose bit is set, as one pane is enough for the option to
        // count. Shadow Maps remains when no bit is set, which is how an entry says that it
        // depends on no technique.
        int technique = kTechniqueMaps;
        for (int t = 0; t < kPaneTechniqueCount; t++)
            if (p.techniques & techniqueBit(t)) {
                technique = t;
                break;
            }
        std::string value;
        // 1 is what a flag reads back as when it is on; the other two kinds replace it below.
        double expected = 1;
        if (p.kind == labKind::number) {
            // The maximum is printed and then read back, so that the expected number is the one in
            // the text handed to the parser. Default printing keeps six significant digits, and a
            // maximum with more would otherwise differ from what was parsed. Taking the limit
            // itself also shows that the range includes it.
            std::ostringstream largest;
            largest << p.max;
            value = largest.str();
            expected = std::stod(value);
        } else if (p.kind == labKind::choice) {
            // keys ends with a null pointer, so the walk stops on the last key: with two keys,
            // last is 1. It looks one ahead and takes for granted that there is at least one. The
            // last key is a stronger test than the first, whose value could equal an untouched
            // default.
            int last = 0;
            while (p.keys[last + 1])
                last++;
            value = p.keys[last];
            // A choice with a table of values stores the value beside its key; without one it
            // stores the key's place in the list.
            expected = p.values ? p.values[last] : last;
        }
        // The order matters further down: place 1 holds the technique, which is replaced later,
        // and the first six entries are kept while the rest is cut off. value must not change
        // while args is in use, as only its pointer is held.
        std::vector<const char*> args = {"--technique",
                                         strip_technique_keys()[technique],
                                         flag ? "--overlay" : p.option,
                                         flag ? p.option : value.c_str(),
                                         "-o",
                                         "a.png"};
        // Some parameters work only with a certain filter or a certain reach of the map, and the
        // parser refuses them without it. A negative filter means that none is required, and
        // kCoversMiddle that no --map-covers is.
        if (p.filter >= 0)
            args.insert(args.end(), {"--filter", map_filter_keys[p.filter]});
        if (p.fromCovers != kCoversMiddle)
            args.insert(args.end(), {"--map-covers", map_covers_keys[p.fromCovers]});
        snapshotSettings s;
        const parseOutcome read = parse(args, &s);
        ASSERT_EQ(read.what, parseOutcome::render) << option << ": " << read.message;
        // labValue reads the setting back through the same table entry, so this ties the option's
        // name to the field the entry stands for. Both sides are narrowed to float, or a number
        // such as 0.1 kept in a float field would differ from its double.
        EXPECT_FLOAT_EQ(float(labValue(p, s.view.live)), float(expected)) << option;
        // Without a technique bit the option is accepted beside any technique, so there is no
        // refusal to test.
        if (p.techniques == 0)
            continue;
        // Alone beside "None", without the filter it may also need.
        args.resize(6);
        // None draws neither shadow maps nor volumes, and without --compare there is no second
        // pane that could make the option count.
        args[1] = strip_technique_keys()[kTechniqueNone];
        snapshotSettings refused;
        const parseOutcome idle = parse(args, &refused);
        EXPECT_EQ(idle.what, parseOutcome::error) << option;
        // rfind from position 0 can match only at the start, so this asks whether the message
        // begins with the option and "needs". What follows depends on the technique and is spelled
        // out in the tests above.
        EXPECT_EQ(idle.message.rfind(option + " needs ", 0), 0u) << option << ": " << idle.message;
    }
}
