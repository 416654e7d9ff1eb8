// Reading and checking the snapshot tool's options (snapshot_options.h).
#include "tools/snapshot_options.h"

#include "live/settings.h"
#include "scene/world.h"
#include "tools/option_reader.h"

#include <cmath>
#include <sstream>

namespace {

const double kPi = 3.14159265358979323846;

// Short names of the techniques, in the order of shadow_mode_names.
const char* const kTechniqueKeys[] = {"none",    "decal", "projected", "projected-stencil",
                                      "volumes", "maps",  nullptr};

// Short names of the compare modes, in the order of compare_mode_names.
const char* const kCompareKeys[] = {"off", "side", "all", nullptr};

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

} // namespace

parseOutcome parseSnapshotOptions(int argc, const char* const* argv, snapshotSettings* s) {
    optionReader in(argc, argv);
    parseOutcome result;
    std::string& error = result.message;
    bool ok = true;
    while (ok && in.more()) {
        const std::string option = in.take();
        if (option == "--help" || option == "-h") {
            result.what = parseOutcome::help;
            return result;
        } else if (option == "--output" || option == "-o") {
            ok = in.value(option, &s->output, &error);
            if (ok && s->output.empty()) {
                error = option + " needs a file name";
                ok = false;
            }
        } else if (option == "--technique") {
            ok = in.choice(option, shadow_mode_names, kTechniqueKeys, &s->technique, &error);
        } else if (option == "--detail1" || option == "--detail2" || option == "--detail3") {
            s->detail[option.back() - '1'] = 1;
        } else if (option == "--resolution") {
            ok = in.choice(option, shadowmap_res_names, nullptr, &s->resolution, &error);
        } else if (option == "--model") {
            ok = in.choice(option, model_mode_names, nullptr, &s->model, &error);
        } else if (option == "--light-tilt") {
            ok = in.number(option, {0, kMaxTilt}, " degrees", &s->lightTilt, &error);
        } else if (option == "--light-turn") {
            ok = in.number(option, {-kMaxTurn, kMaxTurn}, " degrees", &s->lightTurn, &error);
        } else if (option == "--eye") {
            ok = in.point(option, kMaxEye, &s->eye, &error);
            s->eyeGiven = ok;
        } else if (option == "--yaw") {
            ok = in.number(option, {-kMaxTurn, kMaxTurn}, " degrees", &s->yaw, &error);
            s->viewGiven = s->viewGiven || ok;
        } else if (option == "--pitch") {
            ok = in.number(option, {-kMaxPitch, kMaxPitch}, " degrees", &s->pitch, &error);
            s->viewGiven = s->viewGiven || ok;
        } else if (option == "--compare") {
            ok = in.choice(option, compare_mode_names, kCompareKeys, &s->compare, &error);
        } else if (option == "--against") {
            ok = in.choice(option, shadow_mode_names, kTechniqueKeys, &s->against, &error);
        } else if (option == "--steps") {
            ok = in.count(option, 0, kMaxSteps, &s->steps, &error);
        } else {
            error = "unknown option '" + option + "'";
            ok = false;
        }
    }
    if (ok && s->output.empty()) {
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
        << "Renders one frame of the program in its 900 x 750 window, the control strip\n"
        << "included, and writes the whole window as a PNG.\n"
        << "  --output FILE      the PNG to write (required)\n"
        << "  --technique NAME   " << listOf(kTechniqueKeys)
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
        << "  --help             this text\n"
        << "The animation is stepped on that fixed clock, so a picture depends on its\n"
        << "options alone. Needs an X display (e.g. xvfb-run -a -s '-screen 0 1280x1024x24').\n";
    return out.str();
}

qel::mat4 lightRotation(double tiltDegrees, double turnDegrees) {
    const double t = tiltDegrees * kPi / 180, f = turnDegrees * kPi / 180;
    const double ct = std::cos(t), st = std::sin(t), cf = std::cos(f), sf = std::sin(f);
    // R = Rz(turn) Ry(tilt), applied to column vectors.
    const double r[3][3] = {{cf * ct, -sf, cf * st}, {sf * ct, cf, sf * st}, {-st, 0, ct}};
    // GL order holds the columns one after another; a mat4's rows are those runs.
    qel::mat4 m = qel::mat4::identity();
    for (int column = 0; column < 3; column++)
        for (int row = 0; row < 3; row++)
            m[column][row] = float(r[row][column]);
    return m;
}

cameraFrame viewFrame(double yawDegrees, double pitchDegrees) {
    const double y = yawDegrees * kPi / 180, p = pitchDegrees * kPi / 180;
    const qel::Vector3dT<double> look(-std::sin(y) * std::cos(p), std::cos(y) * std::cos(p),
                                      std::sin(p));
    const qel::Vector3dT<double> right(std::cos(y), std::sin(y), 0);
    const qel::Vector3dT<double> up = qel::cross(right, look);
    return cameraFrame{qel::Vector3dT<float>(right), qel::Vector3dT<float>(up),
                       qel::Vector3dT<float>(look * -1.0)};
}
