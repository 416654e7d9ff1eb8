// Reading and checking the snapshot tool's options (snapshot_options.h).
#include "tools/snapshot_options.h"

#include "app/display.h"
#include "app/scenarios.h"
#include "app/settings.h"
#include "scene/world.h"
#include "tools/option_reader.h"
#include "tools/technique_keys.h"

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

// The scenarios' keys, for messages and the usage.
std::string scenarioKeys() {
    std::string out;
    for (int i = 0; i < kScenarioCount; i++)
        out += std::string(i ? ", " : "") + kScenarios[i].key;
    return out;
}

} // namespace

parseOutcome parseSnapshotOptions(int argc, const char* const* argv, snapshotSettings* s) {
    optionReader in(argc, argv);
    parseOutcome result;
    std::string& error = result.message;
    bool ok = true;
    std::string viewOption; // the first option that sets part of the view
    while (ok && in.more()) {
        const std::string option = in.take();
        if (viewOption.empty() && option != "--output" && option != "-o" &&
            option != "--scenario" && option != "--list-scenarios")
            viewOption = option;
        if (option == "--help" || option == "-h") {
            result.what = parseOutcome::help;
            return result;
        } else if (option == "--output" || option == "-o") {
            ok = in.value(option, &s->output, &error);
            if (ok && s->scenario >= 0 && !viewOption.empty()) {
                error = "--scenario sets the whole view; it takes no " + viewOption;
                ok = false;
            }
            if (ok && s->output.empty() && !s->listScenarios) {
                error = option + " needs a file name";
                ok = false;
            }
        } else if (option == "--list-scenarios") {
            s->listScenarios = true;
        } else if (option == "--scenario") {
            std::string name;
            ok = in.value(option, &name, &error);
            if (ok && (s->scenario = findScenario(name.c_str())) < 0) {
                error = option + ": unknown scenario '" + name + "' (" + scenarioKeys() + ")";
                ok = false;
            }
        } else if (option == "--technique") {
            ok = in.choice(option, shadow_mode_names, technique_keys, &s->view.technique, &error);
        } else if (option == "--detail1" || option == "--detail2" || option == "--detail3") {
            s->view.detail[option.back() - '1'] = 1;
        } else if (option == "--resolution") {
            ok = in.choice(option, shadowmap_res_names, nullptr, &s->view.resolution, &error);
        } else if (option == "--model") {
            ok = in.choice(option, model_mode_names, nullptr, &s->view.model, &error);
        } else if (option == "--light-tilt") {
            ok = in.number(option, {0, kMaxTilt}, " degrees", &s->view.lightTilt, &error);
        } else if (option == "--light-turn") {
            ok = in.number(option, {-kMaxTurn, kMaxTurn}, " degrees", &s->view.lightTurn, &error);
        } else if (option == "--eye") {
            ok = in.point(option, kMaxEye, &s->view.eye, &error);
        } else if (option == "--yaw") {
            ok = in.number(option, {-kMaxTurn, kMaxTurn}, " degrees", &s->view.yaw, &error);
        } else if (option == "--pitch") {
            ok = in.number(option, {-kMaxPitch, kMaxPitch}, " degrees", &s->view.pitch, &error);
        } else if (option == "--compare") {
            ok = in.choice(option, compare_mode_names, kCompareKeys, &s->view.compare, &error);
        } else if (option == "--against") {
            ok = in.choice(option, shadow_mode_names, technique_keys, &s->view.against, &error);
        } else if (option == "--against-resolution") {
            ok =
                in.choice(option, shadowmap_res_names, nullptr, &s->view.againstResolution, &error);
        } else if (option == "--steps") {
            ok = in.count(option, 0, kMaxSteps, &s->view.steps, &error);
        } else if (option == "--bias" || option == "--slope-bias") {
            const bool slope = option == "--slope-bias";
            double v = 0;
            ok = in.number(option, {0, slope ? kMaxSlopeBias : kMaxDepthBias}, "", &v, &error);
            (slope ? s->view.mapLab.slopeBias : s->view.mapLab.bias) = float(v);
        } else if (option == "--outside") {
            ok = in.choice(option, map_outside_names, map_outside_keys, &s->view.mapLab.outside,
                           &error);
        } else if (option == "--filter") {
            ok = in.choice(option, map_filter_names, map_filter_keys, &s->view.mapLab.filter,
                           &error);
        } else if (option == "--map-size") {
            ok = in.choice(option, kMapSizeKeys, nullptr, &s->view.mapLab.mapSize, &error);
            if (ok)
                s->view.mapLab.mapSize = kLabMapSizes[s->view.mapLab.mapSize];
        } else if (option == "--overlay") {
            int i = 0;
            ok = in.choice(option, kOverlayKeys, nullptr, &i, &error);
            if (ok)
                setOverlay(i, s);
        } else {
            error = "unknown option '" + option + "'";
            ok = false;
        }
    }
    if (ok && s->scenario >= 0 && !viewOption.empty()) {
        error = "--scenario sets the whole view; it takes no " + viewOption;
        ok = false;
    }
    if (ok && s->output.empty() && !s->listScenarios) {
        error = "no output file: name the PNG to write with --output FILE";
        ok = false;
    }
    if (!ok)
        result.what = parseOutcome::error;
    return result;
}

std::string snapshotUsage(const char* tool) {
    std::ostringstream out;
    out << "usage: " << tool << " --output FILE.png [options]\n"
        << "Renders one frame of the program in its " << kStartWindowWidth << " x "
        << kStartWindowHeight << " window, the control strip\n"
        << "included, and writes the whole window as a PNG.\n"
        << "  --output FILE      the PNG to write (required)\n"
        << "  --scenario NAME    one of the Explore window's scenarios, by key or name:\n"
        << "                     " << scenarioKeys() << "; it sets the whole view\n"
        << "  --list-scenarios   print the scenarios' keys, one a line, and render nothing\n"
        << "  --technique NAME   " << listOf(technique_keys)
        << ", or the list's own name (default volumes)\n"
        << "  --detail1, --detail2, --detail3\n"
        << "                     tick the technique's three detail switches\n"
        << "  --resolution NAME  shadow-map resolution: " << listOf(shadowmap_res_names)
        << " (default High)\n"
        << "  --model NAME       " << listOf(model_mode_names) << " (default Sphere)\n"
        << "  --light-tilt DEG   light's angle from straight overhead, 0 to "
        << formatNumber(kMaxTilt) << " (default 0)\n"
        << "  --light-turn DEG   direction the light leans, counter-clockwise from +x\n"
        << "  --eye X,Y,Z        eye position (default the start-up eye " << kStartEye.x << ','
        << kStartEye.y << ',' << kStartEye.z << ")\n"
        << "  --yaw DEG          view heading, counter-clockwise from +y (default 0)\n"
        << "  --pitch DEG        view elevation above the horizon, -" << formatNumber(kMaxPitch)
        << " to " << formatNumber(kMaxPitch) << " (default 0)\n"
        << "  --steps N          animation steps of " << kStepSeconds
        << " s before the picture, 0 to " << kMaxSteps << " (default 0: the bodies hang)\n"
        << "  --compare MODE     split the view: " << listOf(kCompareKeys)
        << ", or the list's own name (default off);\n"
        << "                     each pane's label shows its cost measured in this run\n"
        << "  --against NAME     the right pane of side: a technique as above (default maps)\n"
        << "  --against-resolution NAME\n"
        << "                     the right pane's shadow-map resolution: "
        << listOf(shadowmap_res_names) << " (default the --resolution)\n"

        << "Shadow lab (the Explore window's settings; defaults as the program starts):\n"
        << "  --bias X           shadow-map constant bias, 0 to " << formatNumber(kMaxDepthBias)
        << " of the map's depth (default " << formatNumber(kStartDepthBias) << ")\n"
        << "  --slope-bias X     depth-pass polygon-offset factor, 0 to "
        << formatNumber(kMaxSlopeBias) << " (default 0)\n"
        << "  --outside KEY      outside the map: " << listOf(map_outside_keys)
        << " (default edge)\n"
        << "  --filter KEY       " << listOf(map_filter_keys) << " (default linear)\n"
        << "  --map-size N       " << listOf(kMapSizeKeys)
        << " texels, instead of --resolution (default: the resolution's)\n"
        << "  --overlay KEY      " << listOf(kOverlayKeys) << "; repeat for several\n"
        << "  --help             this text\n"
        << "The animation is stepped on that fixed clock, so a picture depends on its\n"
        << "options alone. Needs an X display (e.g. xvfb-run -a -s '-screen 0 1280x1024x24').\n";
    return out.str();
}
