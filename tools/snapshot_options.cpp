// Reading and checking the snapshot tool's options (snapshot_options.h).
#include "tools/snapshot_options.h"

#include "app/display.h"
#include "frame/techniques.h"
#include "live/settings.h"
#include "scene/world.h"
#include "sections/scenarios.h"
#include "tools/option_reader.h"
#include "ui/explore.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace {

// Short names of the compare modes, in the order of compare_mode_names.
const char* const kCompareKeys[] = {"off", "side", "all", nullptr};

// The lab's map sizes as --map-size takes them, in the order of kLabMapSizes.
const char* const kMapSizeKeys[] = {"1024", "2048", nullptr};
static_assert(std::size(kMapSizeKeys) == std::size(kLabMapSizes) + 1, "one key per size");

// The overlays of the shadow lab, by the names --overlay takes.
const char* const kOverlayKeys[] = {"box", "depth", "loops", "prisms", "overdraw", nullptr};
enum overlayKey { kOverlayBox, kOverlayDepth, kOverlayLoops, kOverlayPrisms, kOverlayOverdraw };

// Turns on the overlay of kOverlayKeys' entry i.
void setOverlay(int i, snapshotSettings* s) {
    bool* const overlays[] = {&s->view.mapLab.showBox, &s->view.mapLab.showDepth,
                              &s->view.volumeLab.showLoops, &s->view.volumeLab.showPrisms,
                              &s->view.volumeLab.showOverdraw};
    *overlays[i] = true;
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

// The scenarios' keys, for messages and the usage.
std::string scenarioKeys() {
    std::string out;
    for (int i = 0; i < kScenarioCount; i++)
        out += std::string(i ? ", " : "") + kScenarios[i].key;
    return out;
}

// The options that say where the picture goes or what to list, not what it
// shows; every other one sets part of the view.
bool setsTheView(const std::string& option) {
    return option != "--output" && option != "--scenario" && option != "--list-scenarios" &&
           option != "--list-techniques" && option != "--frames" && option != "--accuracy" &&
           option != "--show-errors" && option != "--samples" && option != "--probe" &&
           option != "--explore" && option != "--explore-width";
}

// The docked Explore window's widths in the tool's window, as the program
// lets its left edge be dragged.
const int kNarrowestExplore = int(exploreWindow::kMinWidth);
const int kWidestExplore = int(kStartWindowWidth * exploreWindow::kMaxDockShare);

// The Explore window's section titles as a null-terminated name table
// (pointing into titles), for the readers' name look-up and lists.
std::vector<const char*> nameTable(const std::vector<std::string>& titles) {
    std::vector<const char*> table;
    for (const std::string& t : titles)
        table.push_back(t.c_str());
    table.push_back(nullptr);
    return table;
}

// Reads --explore's comma-separated section titles, in any case, into
// *sections as the window titles them.
bool readExploreSections(optionReader& in, const std::string& o, std::vector<std::string>* sections,
                         std::string* e) {
    std::string text;
    if (!in.value(o, &text, e))
        return false;
    const std::vector<std::string> titles = exploreSectionTitles();
    const std::vector<const char*> names = nameTable(titles);
    for (size_t from = 0; from <= text.size();) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const std::string name = text.substr(from, comma - from);
        const int i = nameIndex(names.data(), name);
        if (i < 0) {
            *e = o + ": unknown section '" + name + "' (" + listOf(names.data()) + ")";
            return false;
        }
        if (std::find(sections->begin(), sections->end(), titles[size_t(i)]) != sections->end()) {
            *e = o + ": section '" + name + "' is named twice";
            return false;
        }
        sections->push_back(titles[size_t(i)]);
        from = comma + 1;
    }
    return true;
}

// True when a pane of the view draws technique. Which techniques the panes
// draw does not depend on their sizes: any viewport will do.
bool inAPane(const viewSetup& view, int technique) {
    for (const viewPane& pane :
         layoutPanes(view.compare, view.technique, view.against, 0, 0, kStartWindowWidth,
                     kStartWindowHeight, view.resolution, view.againstResolution))
        if (pane.technique == technique)
            return true;
    return false;
}

// The shadow map's lab options: each changes only a "Shadow Maps" pane.
const char* const kMapLabOptions[] = {"--bias",     "--slope-bias", "--outside",
                                      "--filter",   "--map-size",   "--bleeding-reduction"};

// What an option of the techniques' own needs, by their names in the list.
std::string needsInAPane(int technique) {
    return std::string("needs ") + shadow_mode_names[technique] + " in a pane";
}
std::string needsMaps() {
    return needsInAPane(kTechniqueMaps) +
           " (--technique maps, --compare side with --against maps, or --compare all)";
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
    const viewSetup& shown = s.scenario >= 0 ? kScenarios[s.scenario].view : s.view;
    // A scenario's note may ask for a change of the VSM's light-bleeding
    // reduction, the one part of its view it takes.
    const bool vsm = shown.mapLab.filter == kFilterVsm;
    if (s.scenario >= 0)
        for (const std::string& option : given.names)
            if (setsTheView(option) && !(option == "--bleeding-reduction" && vsm))
                return "--scenario sets the whole view; it takes no " + option;
    if (given.has("--bleeding-reduction") && !vsm)
        return s.scenario >= 0 ? "--bleeding-reduction needs a scenario with VSM (light-bleeding)"
                               : "--bleeding-reduction needs --filter vsm";
    if (given.has("--explore-width") && s.exploreSections.empty())
        return "--explore-width needs --explore";
    if (given.has("--samples") && (shown.mapLab.lightSize == 0 || !(s.accuracy || s.showErrors)))
        return "--samples needs --light-size above 0 and --accuracy or --show-errors";
    const bool side = s.view.compare == compare_side_by_side;
    if (given.has("--against") && !side)
        return "--against needs --compare side";
    if (given.has("--against-resolution")) {
        if (!side)
            return "--against-resolution needs --compare side";
        if (s.view.against != kTechniqueMaps)
            return "--against-resolution needs --against maps, the pane with a shadow map";
        if (given.has("--map-size"))
            return "--against-resolution does nothing with --map-size, which sizes every pane's "
                   "map";
    }
    const bool maps = inAPane(shown, kTechniqueMaps);
    for (const char* option : kMapLabOptions)
        if (given.has(option) && !maps)
            return std::string(option) + " " + needsMaps();
    const bool volumes = inAPane(s.view, kTechniqueVolumes);
    // The overdraw view counts in the stencil: any technique of the table
    // that makes its shadows there shows it.
    bool stencilled = false;
    std::string stencilTechniques;
    for (int t = 0; t < kPaneTechniqueCount; t++)
        if (kTechniques[t].buffer == shadowBuffer::stencil) {
            stencilled = stencilled || inAPane(s.view, t);
            stencilTechniques += (stencilTechniques.empty() ? "" : " or ") +
                                 std::string(kTechniques[t].name);
        }
    for (int overlay : overlays) {
        const std::string option = std::string("--overlay ") + kOverlayKeys[overlay];
        if ((overlay == kOverlayBox || overlay == kOverlayDepth) && !maps)
            return option + " " + needsMaps();
        if ((overlay == kOverlayLoops || overlay == kOverlayPrisms) && !volumes)
            return option + " " + needsInAPane(kTechniqueVolumes);
        if (overlay == kOverlayOverdraw && !stencilled)
            return option + " needs " + stencilTechniques + " in a pane";
    }
    return "";
}

// The tool's options: what each reads into s, and its usage. overlays
// collects the --overlay keys given, by index in kOverlayKeys.
std::vector<optionEntry> snapshotOptions(snapshotSettings* s, std::vector<int>* overlays) {
    viewSetup& v = s->view;
    auto resolution = [](int* out) {
        return [out](optionReader& in, const std::string& o, std::string* e) {
            return in.choice(o, shadowmap_res_names, nullptr, out, e);
        };
    };
    auto degrees = [](range r, double* out) {
        return [r, out](optionReader& in, const std::string& o, std::string* e) {
            return in.number(o, r, " degrees", out, e);
        };
    };
    // A lab setting held as a float, 0 to its largest: that float's decimal
    // (0.9, not its binary value just below), so that the largest is allowed.
    auto labFloat = [](float max, const char* unit, float* out) {
        const double largest = std::stod(formatNumber(double(max)));
        return [largest, unit, out](optionReader& in, const std::string& o, std::string* e) {
            double b = 0;
            if (!in.number(o, {0, largest}, unit, &b, e))
                return false;
            *out = float(b);
            return true;
        };
    };
    auto detail = [&v](int i) {
        return [&v, i](optionReader&, const std::string&, std::string*) {
            v.detail[i] = 1;
            return true;
        };
    };
    std::ostringstream eye;
    eye << "eye position (default the start-up eye " << kStartEye.x << ',' << kStartEye.y << ','
        << kStartEye.z << ")";
    return {
        {"--output", "-o", "FILE", "the PNG to write (required)",
         [s](optionReader& in, const std::string& o, std::string* e) {
             return in.fileName(o, &s->output, e);
         }},
        {"--scenario", nullptr, "NAME",
         "one of the Explore window's scenarios, by key or name: " + scenarioKeys() +
             "; it sets the whole view",
         [s](optionReader& in, const std::string& o, std::string* e) {
             std::string name;
             if (!in.value(o, &name, e))
                 return false;
             s->scenario = findScenario(name.c_str());
             if (s->scenario < 0)
                 *e = o + ": unknown scenario '" + name + "' (" + scenarioKeys() + ")";
             return s->scenario >= 0;
         }},
        {"--list-scenarios", nullptr, nullptr,
         "print the scenarios' keys, one a line, and render nothing",
         setsFlag(&s->listScenarios)},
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
             return in.choice(o, shadow_mode_names, strip_technique_keys(), &v.technique, e);
         }},
        {"--detail1", nullptr, nullptr, "tick the technique's first detail switch", detail(0)},
        {"--detail2", nullptr, nullptr, "tick its second", detail(1)},
        {"--detail3", nullptr, nullptr, "tick its third", detail(2)},
        {"--resolution", nullptr, "NAME",
         "shadow-map resolution: " + listOf(shadowmap_res_names) + " (default High)",
         resolution(&v.resolution)},
        {"--model", nullptr, "NAME", listOf(model_mode_names) + " (default Sphere)",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             return in.choice(o, model_mode_names, nullptr, &v.model, e);
         }},
        {"--light-tilt", nullptr, "DEG",
         "light's angle from straight overhead, 0 to " + formatNumber(kMaxTilt) + " (default 0)",
         degrees({0, kMaxTilt}, &v.lightTilt)},
        {"--light-turn", nullptr, "DEG", "direction the light leans, counter-clockwise from +x",
         degrees({-kMaxTurn, kMaxTurn}, &v.lightTurn)},
        {"--eye", nullptr, "X,Y,Z", eye.str(),
         [&v](optionReader& in, const std::string& o, std::string* e) {
             return in.point(o, kMaxEye, &v.eye, e);
         }},
        {"--yaw", nullptr, "DEG", "view heading, counter-clockwise from +y (default 0)",
         degrees({-kMaxTurn, kMaxTurn}, &v.yaw)},
        {"--pitch", nullptr, "DEG",
         "view elevation above the horizon, -" + formatNumber(kMaxPitch) + " to " +
             formatNumber(kMaxPitch) + " (default 0)",
         degrees({-kMaxPitch, kMaxPitch}, &v.pitch)},
        {"--steps", nullptr, "N",
         "animation steps of " + formatNumber(kStepSeconds) + " s before the picture, 0 to " +
             std::to_string(kMaxSteps) + " (default 0: the bodies hang)",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             return in.count(o, 0, kMaxSteps, &v.steps, e);
         }},
        {"--compare", nullptr, "MODE",
         "split the view: " + listOf(kCompareKeys) +
             ", or the list's own name (default off); each pane's label shows its cost measured in "
             "this run",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             return in.choice(o, compare_mode_names, kCompareKeys, &v.compare, e);
         }},
        {"--against", nullptr, "NAME",
         "the right pane of --compare side: a technique as above, or exact (the ray-traced "
         "shadow; default maps)",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             return in.choice(o, against_names(), technique_keys(), &v.against, e);
         }},
        {"--against-resolution", nullptr, "NAME",
         "the right pane's shadow-map resolution, with --against maps: " +
             listOf(shadowmap_res_names) + " (default the --resolution)",
         resolution(&v.againstResolution)},
        {"--bias", nullptr, "X",
         "shadow-map constant bias, 0 to " + formatNumber(kMaxDepthBias) +
             " of the map's depth (default " + formatNumber(kStartDepthBias) + ")",
         labFloat(kMaxDepthBias, "", &v.mapLab.bias), false,
         "Shadow lab (the Explore window's settings; defaults as the program starts; each\n"
         "for a pane of the technique it belongs to):"},
        {"--slope-bias", nullptr, "X",
         "depth-pass polygon-offset factor, 0 to " + formatNumber(kMaxSlopeBias) + " (default 0)",
         labFloat(kMaxSlopeBias, "", &v.mapLab.slopeBias)},
        {"--outside", nullptr, "KEY",
         "outside the map: " + listOf(map_outside_keys) + " (default edge)",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             return in.choice(o, map_outside_names, map_outside_keys, &v.mapLab.outside, e);
         }},
        {"--filter", nullptr, "KEY", listOf(map_filter_keys) + " (default linear)",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             return in.choice(o, map_filter_names, map_filter_keys, &v.mapLab.filter, e);
         }},
        {"--light-size", nullptr, "DEG",
         "the light's angular diameter, 0 to " + formatNumber(kMaxLightSize) +
             " (default 0, a point-like light); softens PCSS and the moment maps, and makes "
             "--accuracy's reference soft",
         labFloat(kMaxLightSize, " degrees", &v.mapLab.lightSize)},
        {"--bleeding-reduction", nullptr, "X",
         "VSM's light-bleeding reduction, 0 to " + formatNumber(kMaxBleedingReduction) +
             " (default " + formatNumber(kStartBleedingReduction) +
             "); with --filter vsm, or --scenario light-bleeding",
         labFloat(kMaxBleedingReduction, "", &v.mapLab.bleedingReduction)},
        {"--map-size", nullptr, "N",
         listOf(kMapSizeKeys) +
             " texels, instead of --resolution in every pane (default: the resolution's)",
         [&v](optionReader& in, const std::string& o, std::string* e) {
             int i = 0;
             if (!in.choice(o, kMapSizeKeys, nullptr, &i, e))
                 return false;
             v.mapLab.mapSize = kLabMapSizes[i];
             return true;
         }},
        {"--overlay", nullptr, "KEY",
         listOf(kOverlayKeys) +
             "; repeat for several (box and depth with Shadow Maps, loops and prisms "
             "with Shadow Volumes, overdraw with either stencil technique)",
         [s, overlays](optionReader& in, const std::string& o, std::string* e) {
             int i = 0;
             if (!in.choice(o, kOverlayKeys, nullptr, &i, e))
                 return false;
             for (int given : *overlays)
                 if (given == i) {
                     *e = o + " " + kOverlayKeys[i] + " is given twice";
                     return false;
                 }
             overlays->push_back(i);
             setOverlay(i, s);
             return true;
         },
         true},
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
             const size_t comma = text.find(',');
             long x = 0, y = 0;
             if (comma == std::string::npos || !wholeNumber(text.substr(0, comma), &x) ||
                 !wholeNumber(text.substr(comma + 1), &y)) {
                 *e = o + ": '" + text + "' is not X,Y (two whole numbers)";
                 return false;
             }
             if (x < 0 || y < 0 || x >= kStartWindowWidth || y >= kStartWindowHeight) {
                 *e = o + " " + text + ": not in the window, X 0 to " +
                      std::to_string(kStartWindowWidth - 1) + " and Y 0 to " +
                      std::to_string(kStartWindowHeight - 1);
                 return false;
             }
             s->probe = true;
             s->probeX = int(x);
             s->probeY = int(y);
             return true;
         }},
        helpOption(),
    };
}

// The usage's column where the options' help starts.
const int kUsageColumn = 21;

} // namespace

parseOutcome parseSnapshotOptions(int argc, const char* const* argv, snapshotSettings* s) {
    std::vector<int> overlays;
    givenOptions given;
    parseOutcome result = parseOptions(argc, argv, snapshotOptions(s, &overlays), &given);
    if (result.what != parseOutcome::render)
        return result;
    result.message = idleOption(*s, given, overlays);
    s->bleedingReductionGiven = given.has("--bleeding-reduction");
    if (result.message.empty() && s->output.empty() && !s->listScenarios && !s->listTechniques)
        result.message = "no output file: name the PNG to write with --output FILE";
    if (!result.message.empty())
        result.what = parseOutcome::error;
    return result;
}

int framesToDraw(const snapshotSettings& s) {
    if (s.frames)
        return s.frames;
    const viewSetup& shown = s.scenario >= 0 ? kScenarios[s.scenario].view : s.view;
    return shown.compare == compare_off && s.exploreSections.empty() ? kSingleViewFrames
                                                                     : kSettlingFrames;
}

std::string snapshotUsage(const char* tool) {
    snapshotSettings unused;
    std::vector<int> overlays;
    std::ostringstream out;
    out << "usage: " << tool << " --output FILE.png [options]\n"
        << "Renders frames of the program in its " << kStartWindowWidth << " x "
        << kStartWindowHeight << " window, the control strip\n"
        << "included, and writes the whole window of the last one as a PNG.\n"
        << optionsUsage(snapshotOptions(&unused, &overlays), kUsageColumn)
        << "The animation is stepped on that fixed clock, so a picture depends on its\n"
        << "options alone. Needs an X display (e.g. xvfb-run -a -s '-screen 0 1280x1024x24').\n";
    return out.str();
}
