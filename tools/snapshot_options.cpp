// Reading and checking the snapshot tool's options (snapshot_options.h).
#include "tools/snapshot_options.h"

#include "app/display.h"
#include "frame/techniques.h"
#include "live/lab_parameters.h"
#include "live/settings.h"
#include "scene/world.h"
#include "sections/scenarios.h"
#include "tools/explore_option.h"
#include "tools/ground_options.h"
#include "tools/lab_options.h"
#include "tools/scenario_option.h"
#include "tools/move_option.h"
#include "tools/option_reader.h"
#include "ui/explore.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace {

// Short names of the compare modes, in the order of compare_mode_names.
const char* const kCompareKeys[] = {"off", "side", "all", "variants", nullptr};

// The shadow lab's flags, the overlays --overlay takes, in the lab's table's
// order.
const std::vector<const labParameter*>& labFlags() {
    // Built on the first call and kept, so an index into it means the same flag for the whole run.
    // The --overlay reader stores such indices, and idleOption and labGiven look them up here
    // again.
    static const std::vector<const labParameter*> flags = [] {
        std::vector<const labParameter*> out;
        for (const labParameter& p : kLabParameters)
            if (p.kind == labKind::flag)
                out.push_back(&p);
        return out;
    }();
    return flags;
}

// Their keys as a null-terminated name table.
const char* const* overlayKeys() {
    // Filled from labFlags() in its order, so the index that choice finds among these keys is also
    // an index into labFlags(). The vector is static because the returned pointer leads into its
    // storage.
    static const std::vector<const char*> keys = [] {
        std::vector<const char*> out;
        for (const labParameter* p : labFlags())
            out.push_back(p->option);
        out.push_back(nullptr);
        return out;
    }();
    return keys.data();
}

// Beyond this the light lies in the ground's plane and the planar shadows
// and the shadow map's light view divide by zero.
const double kMaxTilt = 89;
// At a vertical view the level right axis is undefined.
const double kMaxPitch = 89;
// A full turn either way.
const double kMaxTurn = 360;
// Beyond half the far distance an eye would see hardly anything of the scene.
const double kMaxEye = kFarDistance / 2;
// 1000 s of animation, far beyond where the bodies have come to rest.
const long kMaxSteps = 100000;

// An hour and more of frames under the software rasteriser.
const long kMaxFrames = 1000000;

// The options that say where the picture goes or what to list, not what it
// shows; every other one sets part of the view.
bool setsTheView(const std::string& option) {
    // An option missing from this list counts as part of the view, so --scenario refuses it. A new
    // option that only concerns the output, the measuring or the window has to be added here to be
    // usable beside a scenario.
    return option != "--output" && option != "--scenario" && option != "--list-scenarios" &&
           option != "--list-techniques" && option != "--frames" && option != "--accuracy" &&
           option != "--show-errors" && option != "--samples" && option != "--probe" &&
           option != "--explore" && option != "--explore-width" && option != "--move" &&
           option != "--move-step";
}

// The docked Explore window's widths in the tool's window, as the program
// lets its left edge be dragged.
const int kNarrowestExplore = int(exploreWindow::kMinWidth);
// The conversion drops the fraction, so the widest width accepted never exceeds the dock share.
const int kWidestExplore = int(kStartWindowWidth * exploreWindow::kMaxDockShare);

// True when a pane of the view draws technique. Which techniques the panes
// draw does not depend on their sizes: any viewport will do.
bool inAPane(const viewSetup& view, int technique) {
    // The panes come from layoutPanes itself, so the answer covers every compare mode without this
    // function having to know which mode shows which technique.
    for (const viewPane& pane :
         layoutPanes(view.live.compare_mode, view.live.shadow_mode, view.live.compare_against, 0, 0,
                     kStartWindowWidth, kStartWindowHeight, view.live.shadowmap_res,
                     view.live.compare_against_resolution, view.live.lab_variants))
        if (pane.technique == technique)
            return true;
    return false;
}

// What an option of the techniques' own needs, by their names in the list.
std::string needsInAPane(int technique) {
    return std::string("needs ") + shadow_mode_names[technique] + " in a pane";
}
std::string needsMaps() {
    return needsInAPane(kTechniqueMaps) +
           " (--technique maps, --compare side with --against maps, or --compare all)";
}
// What a lab parameter needs, by the techniques it belongs to.
std::string needsOneOf(unsigned techniques) {
    // This is an equality, not a bit test: only a parameter of the shadow maps alone gets the hint
    // with the options that bring them up. One shared with another technique gets the joined list,
    // as in "needs A or B in a pane".
    if (techniques == techniqueBit(kTechniqueMaps))
        return needsMaps();
    std::string names;
    for (int t = 0; t < kPaneTechniqueCount; t++)
        if (techniques & techniqueBit(t))
            names += (names.empty() ? "" : " or ") + std::string(shadow_mode_names[t]);
    return "needs " + names + " in a pane";
}
// True when a pane of the view draws one of the techniques.
bool inAPaneOf(const viewSetup& view, unsigned techniques) {
    // One match is enough, and an empty mask matches nothing. A caller whose parameter may belong
    // to no technique has to test for that first, as idleOption does for the numbers and choices.
    for (int t = 0; t < kPaneTechniqueCount; t++)
        if ((techniques & techniqueBit(t)) && inAPane(view, t))
            return true;
    return false;
}

// The lab parameter whose option is option, or null.
const labParameter* labOption(const std::string& option) {
    // Flags are passed over because the command line gives them as keys of --overlay, not as
    // options of their own. The null result is also how callers learn that an option is not the
    // lab's.
    for (const labParameter& p : kLabParameters)
        if (p.kind != labKind::flag && option == p.option)
            return &p;
    return nullptr;
}

// The scenarios whose view draws the filter, by key ("light-bleeding").
std::string scenariosWithFilter(int filter) {
    // Collected from the scenarios' own views, so the message that quotes these keys follows the
    // scenario table when it changes. The result is empty when no scenario uses the filter.
    std::string keys;
    for (int i = 0; i < kScenarioCount; i++)
        if (kScenarios[i].view.live.map_lab.filter == filter)
            keys += (keys.empty() ? "" : ", ") + std::string(kScenarios[i].key);
    return keys;
}

// How the command line gives p: "--cascades", "--overlay cascades".
std::string labOptionName(const labParameter& p) {
    return (p.kind == labKind::flag ? "--overlay " : "") + std::string(p.option);
}
// Whether the command line gives p: its option, or its --overlay key.
bool labGiven(const labParameter& p, const givenOptions& given, const std::vector<int>& overlays) {
    if (p.kind != labKind::flag)
        return given.has(p.option);
    // The match is by address, since labFlags() holds pointers into kLabParameters. So p has to be
    // a reference to the table's own element; a copy of it would never be found.
    for (int overlay : overlays)
        if (labFlags()[size_t(overlay)] == &p)
            return true;
    return false;
}

// The first option of given that does nothing with the others, as a line
// naming what it needs; "" when every one counts.
std::string idleOption(const snapshotSettings& s, const givenOptions& given,
                       const std::vector<int>& overlays) {
    // A list renders nothing, so it stands alone.
    for (const char* list : {"--list-scenarios", "--list-techniques"})
        if (given.has(list))
            for (const std::string& option : given.names)
                if (option != list)
                    return std::string(list) + " renders nothing; it takes no " + option;
    // The view the picture will really show: the scenario's when one is named, else the one the
    // options built. Checks on what is drawn must read this one, because with a scenario s.view
    // holds only what was typed beside it.
    const viewSetup& shown = s.scenario >= 0 ? kScenarios[s.scenario].view : s.view;
    // A scenario's note may ask for a change of a parameter of its filter
    // (the VSM's light-bleeding reduction), the one part of its view it takes.
    auto ofShownFilter = [&shown](const std::string& option) {
        // A parameter with a negative filter belongs to no single filter, so it gives false here
        // and stays refused beside a scenario.
        const labParameter* p = labOption(option);
        return p && p->filter >= 0 && shown.live.map_lab.filter == p->filter;
    };
    // The names are in the order given, so the first offender is the one reported: --yaw 5 --pitch
    // 10 beside a scenario complains of --yaw. Options that setsTheView rules out, such as
    // --frames, pass.
    if (s.scenario >= 0)
        for (const std::string& option : given.names)
            if (setsTheView(option) && !ofShownFilter(option))
                return "--scenario sets the whole view; it takes no " + option;
    for (const labParameter& p : kLabParameters)
        if (p.kind != labKind::flag && p.filter >= 0 && given.has(p.option) &&
            !ofShownFilter(p.option))
            return s.scenario >= 0
                       ? std::string(p.option) + " needs a scenario with " +
                             map_filter_names[p.filter] + " (" + scenariosWithFilter(p.filter) + ")"
                       : std::string(p.option) + " needs --filter " + map_filter_keys[p.filter];
    // The fitted boxes' settings do nothing over the middle of the ground.
    for (const labParameter& p : kLabParameters)
        if (p.fromCovers != kCoversMiddle && labGiven(p, given, overlays) &&
            shown.live.map_lab.covers < p.fromCovers)
            return labOptionName(p) + " needs --map-covers " + map_covers_keys[p.fromCovers] +
                   (p.fromCovers == kCoversView ? " or cascades" : "");
    // The sections are empty unless --explore was read, and without them no window is docked for
    // the width to act on.
    if (given.has("--explore-width") && s.exploreSections.empty())
        return "--explore-width needs --explore";
    if (given.has("--move-step") && s.move < 0)
        return "--move-step needs --move";
    // The sample count matters only to the soft reference, so it takes both a light with a size
    // and something that measures against that reference. The size is read from the shown view, so
    // a scenario with a soft light satisfies it.
    if (given.has("--samples") &&
        (shown.live.map_lab.lightSize == 0 || !(s.accuracy || s.showErrors)))
        return "--samples needs --light-size above 0 and --accuracy or --show-errors";
    // Reading s.view rather than shown is enough here: beside a scenario, --against and
    // --against-resolution were already refused above as parts of the view.
    const bool side = s.view.live.compare_mode == compare_side_by_side;
    if (given.has("--against") && !side)
        return "--against needs --compare side";
    // The tests run from the outermost need inwards, so each message names the next thing to put
    // right. Without a side-by-side view the first one answers; with --compare side --against
    // exact it is the second, as that pane has no map to size.
    if (given.has("--against-resolution")) {
        if (!side)
            return "--against-resolution needs --compare side";
        if (s.view.live.compare_against != kTechniqueMaps)
            return "--against-resolution needs --against maps, the pane with a shadow map";
        if (given.has("--map-size"))
            return "--against-resolution does nothing with --map-size, which sizes every pane's "
                   "map";
    }
    if (given.has("--map-size") && given.has("--resolution"))
        return "--resolution does nothing with --map-size, which sizes every pane's map";
    // Zero techniques means the parameter is tied to none, so there is nothing to look for in the
    // panes. The test has to come before inAPaneOf, which would answer false for it.
    for (const labParameter& p : kLabParameters)
        if (p.kind != labKind::flag && p.techniques && given.has(p.option) &&
            !inAPaneOf(shown, p.techniques))
            return std::string(p.option) + " " + needsOneOf(p.techniques);
    // A counting given leaves the depth-flip box nothing to decide.
    if (given.has(labParameterOf(&shadowVolumeLab::passes).option) && given.has("--detail2"))
        return "--stencil-passes decides the counting; it takes no --detail2";
    // Overlays are checked apart from the loop above because given.names holds only "--overlay",
    // not which keys came with it; those are in overlays.
    for (int overlay : overlays) {
        const labParameter& p = *labFlags()[size_t(overlay)];
        if (!inAPaneOf(shown, p.techniques))
            return std::string("--overlay ") + p.option + " " + needsOneOf(p.techniques);
    }
    return "";
}

// The shadow lab's options, under their heading: one for each number and
// choice of the lab's table, in its order, then --overlay for its flags
// (overlays collects the ones given, by index in labFlags()).
void appendLabOptions(viewSetup* v, std::vector<int>* overlays, std::vector<optionEntry>* table) {
    // The text is broken by hand to the usage's width, since it is a heading and not one of the
    // help paragraphs that optionsUsage wraps.
    const char* heading =
        "Shadow lab (the Explore window's settings; defaults as the program starts; each\n"
        "for a pane of the technique it belongs to):";
    for (const labParameter& p : kLabParameters) {
        if (p.kind == labKind::flag)
            continue;
        const bool number = p.kind == labKind::number;
        // A number shows DEG when it has a unit and X when its unit is the empty string, so a
        // number's unit must not be null. A choice shows N when it has a list of values and KEY
        // otherwise.
        const char* value = number ? (*p.unit ? "DEG" : "X") : p.values ? "N" : "KEY";
        // The readers write straight into v, so *v must outlive the table. A choice sits in the
        // map lab or in the volume lab, whichever member pointer the parameter has; one with a
        // null choice must therefore have volumeChoice set.
        table->push_back({p.option, nullptr, value, labHelp(p, p.help),
                          number ? labFloat(p, &(v->live.map_lab.*p.number))
                                 : labChoice(p, p.choice ? &(v->live.map_lab.*p.choice)
                                                         : &(v->live.volume_lab.*p.volumeChoice)),
                          false, heading});
        // Only the first option listed carries the heading. Flags are skipped before this line, so
        // a flag at the head of the table does not use the heading up.
        heading = nullptr;
    }
    table->push_back(
        {"--overlay", nullptr, "KEY",
         listOf(overlayKeys()) +
             "; repeat for several (box, depth and cascades with Shadow Maps, loops and prisms "
             "with Shadow Volumes, overdraw with either stencil technique)",
         [v, overlays](optionReader& in, const std::string& o, std::string* e) {
             // No second table is passed, so only the flags' own keys are accepted, in any case.
             int i = 0;
             if (!in.choice(o, overlayKeys(), nullptr, &i, e))
                 return false;
             // The entry is repeatable, so parseOptions lets every --overlay through and a
             // repeated key has to be caught here. Comparing indices rather than texts also
             // catches the same key typed in another case, such as "box" and then "BOX".
             for (int given : *overlays)
                 if (given == i) {
                     *e = o + " " + overlayKeys()[i] + " is given twice";
                     return false;
                 }
             overlays->push_back(i);
             // The flag is recorded twice: in the live settings, which draw it, and in overlays,
             // which lets idleOption judge it once the whole command line is known.
             setLabValue(*labFlags()[size_t(i)], &v->live, 1);
             return true;
         },
         true});
}

// The tool's options: what each reads into s, and its usage. overlays
// collects the --overlay keys given, by index in kOverlayKeys.
// The light as --light-tilt and --light-turn give it, in degrees; the view's
// light ball is made from both once the whole command line is read.
struct lightAngles {
    // Both start at 0, so --light-turn alone still gives a complete pair, with the light straight
    // overhead.
    double tilt = 0, turn = 0;
};

// Nothing is read while the table is built. Its readers run later, from parseOptions, and write
// through s, overlays and light, so all three have to outlive the table and any copy of it.
std::vector<optionEntry> snapshotOptions(snapshotSettings* s, std::vector<int>* overlays,
                                         lightAngles* light) {
    // The lambdas below that capture v by reference refer to s->view itself, so they stay good
    // after this function returns for as long as *s does.
    viewSetup& v = s->view;
    auto resolution = [](int* out) {
        // The target is captured by value here and in the two helpers below. These parameters are
        // gone by the time a reader runs, so a reference to one would dangle.
        return [out](optionReader& in, const std::string& o, std::string* e) {
            return in.choice(o, shadowmap_res_names, nullptr, out, e);
        };
    };
    auto degrees = [](range r, double* out) {
        return [r, out](optionReader& in, const std::string& o, std::string* e) {
            return in.number(o, r, " degrees", out, e);
        };
    };
    // The technique's switches are ints in the live settings, so setsFlag, which takes a bool,
    // does not fit them. The reader takes no argument from the command line.
    auto detail = [](int* out) {
        return [out](optionReader&, const std::string&, std::string*) {
            *out = 1;
            return true;
        };
    };
    std::ostringstream eye;
    eye << "eye position (default the start-up eye " << kStartEye.x << ',' << kStartEye.y << ','
        << kStartEye.z << ", or the camera's reset's on another --ground)";
    std::vector<optionEntry> table = {
        {"--output", "-o", "FILE", "the PNG to write (required)",
         [s](optionReader& in, const std::string& o, std::string* e) {
             return in.fileName(o, &s->output, e);
         }},
        scenarioOption(&s->scenario, "it sets the whole view"),
        {"--list-scenarios", nullptr, nullptr,
         "print the scenarios' keys, one a line, and render nothing", setsFlag(&s->listScenarios)},
        {"--list-techniques", nullptr, nullptr,
         "print the keys of the strip's techniques (what --technique takes), one a line, in "
         "the list's order, and render nothing",
         setsFlag(&s->listTechniques)},
        {"--frames", nullptr, "N",
         "frames drawn of the view as set, the last one the picture, " +
             std::to_string(kSingleViewFrames) + " to " + std::to_string(kMaxFrames) +
             " (default " + std::to_string(kSingleViewFrames) + ", or " +
             std::to_string(kSettlingFrames) +
             " for a split view or --explore, whose labels and figures then show a second's "
             "averages); a scenario too",
         [s](optionReader& in, const std::string& o, std::string* e) {
             return in.count(o, kSingleViewFrames, kMaxFrames, &s->frames, e);
         }},
        {"--move", nullptr, "NAME",
         std::string("draw the view along a scripted move from the view set up (a scenario "
                     "too): ") +
             scriptedMoveNames() +
             "; each frame the move's next step, the last one the picture, so that with "
             "--accuracy each pane's flicker between the last two is printed too",
         readMove(&s->move)},
        {"--move-step", nullptr, "N",
         "the move's step of " + formatNumber(kMoveStepSeconds) +
             " s the picture is drawn at, 1 to " + std::to_string(kMaxSteps) + " (default " +
             std::to_string(kMovePathSteps) + ")",
         [s](optionReader& in, const std::string& o, std::string* e) {
             return in.count(o, 1, kMaxSteps, &s->moveStep, e);
         }},
        {"--explore", nullptr, "SECTION[,SECTION...]",
         "show the Explore window docked at the right edge, the 3D view left of it, with these "
         "sections open and the others closed, by title in any case: " +
             listOf(nameTable(exploreSectionTitles()).data()) +
             " (quote the titles with a blank); Probe shows --probe's readout; a scenario too",
         [s](optionReader& in, const std::string& o, std::string* e) {
             return readExploreSections(in, o, &s->exploreSections, e);
         }},
        {"--explore-width", nullptr, "PX",
         "the docked Explore window's width, " + std::to_string(kNarrowestExplore) + " to " +
             std::to_string(kWidestExplore) +
             " pixels (default a third of the window, as the program first docks it)",
         [s](optionReader& in, const std::string& o, std::string* e) {
             return in.count(o, kNarrowestExplore, kWidestExplore, &s->exploreWidth, e);
         }},
        {"--technique", nullptr, "NAME",
         listOf(strip_technique_keys()) + ", or the list's own name (default volumes)",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             // The two tables are alternatives for the same index: a list name and a key at the
             // same position choose the same technique. They must therefore keep the same order.
             return in.choice(o, shadow_mode_names, strip_technique_keys(), &v.live.shadow_mode, e);
         }},
        {"--detail1", nullptr, nullptr, "tick the technique's first detail switch",
         detail(&v.live.shadow_detail1)},
        {"--detail2", nullptr, nullptr, "tick its second", detail(&v.live.shadow_detail2)},
        {"--detail3", nullptr, nullptr, "tick its third", detail(&v.live.shadow_detail3)},
        {"--resolution", nullptr, "NAME",
         "shadow-map resolution: " + listOf(shadowmap_res_names) + " (default High)",
         resolution(&v.live.shadowmap_res)},
        {"--model", nullptr, "NAME", listOf(model_mode_names) + " (default Sphere)",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             return in.choice(o, model_mode_names, nullptr, &v.live.model_mode, e);
         }},
        {"--light-tilt", nullptr, "DEG",
         "light's angle from straight overhead, 0 to " + formatNumber(kMaxTilt) + " (default 0)",
         degrees({0, kMaxTilt}, &light->tilt)},
        {"--light-turn", nullptr, "DEG", "direction the light leans, counter-clockwise from +x",
         degrees({-kMaxTurn, kMaxTurn}, &light->turn)},
        {"--eye", nullptr, "X,Y,Z", eye.str(),
         [&v](optionReader& in, const std::string& o, std::string* e) {
             // point limits each coordinate on its own, so an eye may lie further than kMaxEye
             // from the origin along a diagonal.
             return in.point(o, kMaxEye, &v.eye, e);
         }},
        {"--yaw", nullptr, "DEG", "view heading, counter-clockwise from +y (default 0)",
         degrees({-kMaxTurn, kMaxTurn}, &v.yaw)},
        {"--pitch", nullptr, "DEG",
         "view elevation above the horizon, -" + formatNumber(kMaxPitch) + " to " +
             formatNumber(kMaxPitch) + " (default 0, or the camera's reset's on another --ground)",
         degrees({-kMaxPitch, kMaxPitch}, &v.pitch)},
        {"--steps", nullptr, "N",
         "animation steps of " + formatNumber(kStepSeconds) + " s before the picture, 0 to " +
             std::to_string(kMaxSteps) + " (default 0: the bodies hang)",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             return in.count(o, 0, kMaxSteps, &v.steps, e);
         }},
        groundOption(&v.live.ground_mode),
        spreadOption(&v.live.ground_spread),
        {"--compare", nullptr, "MODE",
         "split the view: " + listOf(kCompareKeys) +
             ", or the list's own name (default off); each pane's label shows its cost measured in "
             "this run",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             // kCompareKeys has to follow the order of compare_mode_names: "side" is its entry 1,
             // so it selects whatever mode has index 1 there.
             return in.choice(o, compare_mode_names, kCompareKeys, &v.live.compare_mode, e);
         }},
        {"--against", nullptr, "NAME",
         "the right pane of --compare side: a technique as above, or exact (the ray-traced "
         "shadow; default maps)",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             // These tables differ from those of --technique because the right pane can also show
             // the exact shadow, which is not a technique of the strip.
             return in.choice(o, against_names(), technique_keys(), &v.live.compare_against, e);
         }},
        {"--against-resolution", nullptr, "NAME",
         "the right pane's shadow-map resolution, with --against maps: " +
             listOf(shadowmap_res_names) + " (default the --resolution)",
         resolution(&v.live.compare_against_resolution)},
    };
    // The place in the table matters for the usage. A heading stands above one option and by its
    // position covers those after it, so the lab's options must follow the general ones and end
    // before --accuracy, which opens the next group.
    appendLabOptions(&v, overlays, &table);
    table.insert(
        table.end(),
        {
            {"--accuracy", nullptr, nullptr,
             "print, for each pane, how many of its pixels facing the light it shadows wrongly "
             "(false %, missed %, wrong %)",
             setsFlag(&s->accuracy), false,
             "Against the exact shadow (rays traced through the same scene):"},
            {"--show-errors", nullptr, nullptr,
             "the error picture: false shadow red, missed shadow blue; with --light-size the "
             "difference from the soft reference, too dark red, too light blue",
             setsFlag(&s->showErrors)},
            {"--samples", nullptr, "N",
             "the soft reference's rays a pixel over the light's disc, 1 to " +
                 std::to_string(kMaxSoftSamples) + " (default " + std::to_string(kSoftSamples) +
                 ", within about 1/256 of converged); with --light-size and --accuracy or "
                 "--show-errors",
             [s](optionReader& in, const std::string& o, std::string* e) {
                 return in.count(o, 1, kMaxSoftSamples, &s->samples, e);
             }},
            {"--probe", nullptr, "X,Y",
             "after the picture, print the probe's readout of window pixel X,Y (from the top left, "
             "within the " +
                 std::to_string(kStartWindowWidth) + " x " + std::to_string(kStartWindowHeight) +
                 " window): what decided its colour",
             [s](optionReader& in, const std::string& o, std::string* e) {
                 std::string text;
                 if (!in.value(o, &text, e))
                     return false;
                 // Only the first comma splits the text, so "10,20,30" leaves "20,30" for Y and is
                 // refused as not a whole number. "10, 20" is refused too, for its blank.
                 const size_t comma = text.find(',');
                 long x = 0, y = 0;
                 // The test for a missing comma must come first. npos + 1 wraps to 0, so without
                 // it the text "12" would be read whole for both parts and pass as pixel 12,12.
                 if (comma == std::string::npos || !wholeNumber(text.substr(0, comma), &x) ||
                     !wholeNumber(text.substr(comma + 1), &y)) {
                     *e = o + ": '" + text + "' is not X,Y (two whole numbers)";
                     return false;
                 }
                 // Checked while the values are still long, so the conversions to int below cannot
                 // lose anything. In a window W pixels wide the last X accepted is W - 1.
                 if (x < 0 || y < 0 || x >= kStartWindowWidth || y >= kStartWindowHeight) {
                     *e = o + " " + text + ": not in the window, X 0 to " +
                          std::to_string(kStartWindowWidth - 1) + " and Y 0 to " +
                          std::to_string(kStartWindowHeight - 1);
                     return false;
                 }
                 // Set only after every check has passed, so a refused value leaves the probe's
                 // settings as they were.
                 s->probe = true;
                 s->probeX = int(x);
                 s->probeY = int(y);
                 return true;
             }},
            helpOption(),
        });
    return table;
}

// The usage's column where the options' help starts.
const int kUsageColumn = 21;

} // namespace

parseOutcome parseSnapshotOptions(int argc, const char* const* argv, snapshotSettings* s) {
    // These three hold what the readers collect but the settings do not keep: which overlays were
    // named, the two light angles, and which options were given at all. The table that points into
    // them lasts only for the parseOptions call.
    std::vector<int> overlays;
    lightAngles light;
    givenOptions given;
    parseOutcome result = parseOptions(argc, argv, snapshotOptions(s, &overlays, &light), &given);
    // On help or an error the steps below are skipped, so *s may be half filled and must not be
    // drawn from.
    if (result.what != parseOutcome::render)
        return result;
    // Done after the whole line is read, so the two options may come in either order. With neither
    // given, the view keeps the light it started with.
    if (given.has("--light-tilt") || given.has("--light-turn"))
        s->view.live.light1Mat = lightRotation(light.tilt, light.turn);
    // The eye stands where the camera's reset puts it on the ground chosen.
    if (!given.has("--eye"))
        s->view.eye = groundOf(s->view.live.ground_mode).eye;
    // Eye and pitch fall back separately, so giving one still takes the other from the ground. The
    // test is whether the option was given, not its value, so --pitch 0 stays level on a ground
    // whose reset looks down.
    if (!given.has("--pitch"))
        s->view.pitch = groundOf(s->view.live.ground_mode).pitch;
    // The first complaint wins: each later check runs only while the message is empty. idleOption
    // needs the complete settings, which is why it waits until all options are read.
    result.message = idleOption(*s, given, overlays);
    if (result.message.empty())
        result.message = spreadMisfit(given, s->view.live.ground_mode, s->view.live.ground_spread);
    // With a scenario, main takes the scenario's view in place of s->view. This flag tells it to
    // carry the typed reduction over into that view.
    s->bleedingReductionGiven = given.has("--bleeding-reduction");
    // The two lists end the tool before anything is written, so they alone need no output file.
    if (result.message.empty() && s->output.empty() && !s->listScenarios && !s->listTechniques)
        result.message = "no output file: name the PNG to write with --output FILE";
    // The checks above only leave a message; this is where it turns the outcome from render into
    // an error.
    if (!result.message.empty())
        result.what = parseOutcome::error;
    return result;
}

int framesToDraw(const snapshotSettings& s) {
    // Zero stands for --frames not given. A count that was given wins over both defaults, for a
    // scenario as well.
    if (s.frames)
        return s.frames;
    // A scenario can bring a split view of its own, so the compare mode has to be read from the
    // view that will be shown, not from the options.
    const viewSetup& shown = s.scenario >= 0 ? kScenarios[s.scenario].view : s.view;
    // The short count needs both an unsplit view and no Explore sections; either one alone is
    // enough to call for the settling frames.
    return shown.live.compare_mode == compare_off && s.exploreSections.empty() ? kSingleViewFrames
                                                                               : kSettlingFrames;
}

std::string snapshotUsage(const char* tool) {
    // The usage is made from the same table that parses, so the two cannot list different options.
    // The table needs targets for its readers to point at, but optionsUsage uses only the texts,
    // so these locals are thrown away.
    snapshotSettings unused;
    std::vector<int> overlays;
    lightAngles light;
    std::ostringstream out;
    out << "usage: " << tool << " --output FILE.png [options]\n"
        << "Renders frames of the program in its " << kStartWindowWidth << " x "
        << kStartWindowHeight << " window, the control strip\n"
        << "included, and writes the whole window of the last one as a PNG.\n"
        << optionsUsage(snapshotOptions(&unused, &overlays, &light), kUsageColumn)
        << "The animation is stepped on that fixed clock, so a picture depends on its\n"
        << "options alone. Needs an X display (e.g. xvfb-run -a -s '-screen 0 1280x1024x24').\n";
    return out.str();
}
