// The player of move_player.h: the move, its start and the next step.
#include "frame/move_player.h"

#include "frame/moves.h"
#include "live/camera.h"
#include "live/settings.h"

#include <cmath>

namespace {

struct playing {
    int move = -1;
    viewSetup start;
    int step = 0, steps = 0;
    viewSetup placed; // the last step's, once one was drawn
};
playing player;

bool same(const qel::Vector3dT<float>& a, const qel::Vector3dT<float>& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

void play_move(int move, const viewSetup& start, int steps) {
    player = playing{move, start, 0, steps, start};
}

void stop_move() {
    player.move = -1;
}

int move_playing() {
    return player.move;
}

viewSetup current_move_start() {
    viewSetup v;
    v.eye = camera;
    const qel::Vector3dT<float> look = camera_orient.back * -1.0f;
    // viewFrame's angles: yaw counter-clockwise from +y, pitch above the horizon.
    v.yaw = std::atan2(-double(look.x), double(look.y)) * 180 / qel::kPi;
    v.pitch = std::asin(std::fmax(-1.0, std::fmin(1.0, double(look.z)))) * 180 / qel::kPi;
    v.live.light1Mat = light1Mat;
    return v;
}

void advance_move() {
    if (player.move < 0)
        return;
    // Something else put the camera or the light since the last step.
    const bool moved = player.step > 0 && (!same(camera, player.placed.eye) ||
                                           light1Mat != player.placed.live.light1Mat);
    if (key_down_count > 0 || mouse_down_count > 0 || moved || player.step > player.steps) {
        stop_move();
        return;
    }
    player.placed = moveView(player.move, player.start, player.step++);
    oglCameraPlace(player.placed.eye, viewFrame(player.placed.yaw, player.placed.pitch));
    light1Mat = player.placed.live.light1Mat;
}
