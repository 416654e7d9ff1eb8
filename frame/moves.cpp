// The scripted moves of moves.h: each one's path as a function of time
// from its start, and the table that names them.
#include "frame/moves.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

using qel::kPi;

// How fast the camera moves: half a unit a second, a slow walk past bodies
// a few tenths of a unit across, so that a shadow's edge crosses a few
// pixels a frame at the start view's distance.
constexpr double kCameraSpeed = 0.5;
// How fast the view or the light turns, degrees a second: a shadow's edge
// on the ground below a body half a unit up moves about a hundredth of a
// unit a frame.
constexpr double kTurnDegreesPerSecond = 10;

viewSetup slide(const viewSetup& start, double seconds) {
    viewSetup v = start;
    // The view's right axis is level: the eye keeps its height.
    const qel::Vector3dT<float> right = viewFrame(start.yaw, start.pitch).right;
    v.eye = start.eye + right * float(kCameraSpeed * seconds);
    return v;
}

viewSetup fly(const viewSetup& start, double seconds) {
    viewSetup v = start;
    const qel::Vector3dT<float> look = viewFrame(start.yaw, start.pitch).back * -1.0f;
    v.eye = start.eye + look * float(kCameraSpeed * seconds);
    return v;
}

viewSetup turn(const viewSetup& start, double seconds) {
    viewSetup v = start;
    v.yaw = start.yaw + kTurnDegreesPerSecond * seconds;
    return v;
}

// The light turned about the world's x axis, its direction tilting toward
// -y (the start camera's side), so that the shadows fall away from the
// start view and stay in it.
viewSetup turnLight(const viewSetup& start, double seconds) {
    viewSetup v = start;
    const double a = kTurnDegreesPerSecond * seconds * kPi / 180;
    const float c = float(std::cos(a)), s = float(std::sin(a));
    // Row vectors: each row of the ball's matrix is the image of an axis,
    // and times this matrix that image turns about x.
    qel::mat4 r = qel::mat4::identity();
    r[1][1] = c;
    r[1][2] = s;
    r[2][1] = -s;
    r[2][2] = c;
    v.live.light1Mat = start.live.light1Mat * r;
    return v;
}

} // namespace

const scriptedMove kScriptedMoves[] = {
    {"slide", "the camera slides to its right at half a unit a second", slide},
    {"fly", "the camera flies forward at half a unit a second", fly},
    {"turn", "the view turns left at 10 degrees a second", turn},
    {"light", "the light turns at 10 degrees a second", turnLight},
};
const int kScriptedMoveCount = int(sizeof kScriptedMoves / sizeof kScriptedMoves[0]);

int scriptedMoveNamed(const char* name) {
    for (int i = 0; i < kScriptedMoveCount; i++)
        if (std::strcmp(kScriptedMoves[i].name, name) == 0)
            return i;
    return -1;
}

const char* scriptedMoveNames() {
    static const std::string names = [] {
        std::string out;
        for (int i = 0; i < kScriptedMoveCount; i++)
            out += std::string(i == 0                        ? ""
                               : i + 1 == kScriptedMoveCount ? " or "
                                                             : ", ") +
                   kScriptedMoves[i].name;
        return out;
    }();
    return names.c_str();
}

viewSetup moveView(int move, const viewSetup& start, int step) {
    return kScriptedMoves[move].at(start, step * kMoveStepSeconds);
}
