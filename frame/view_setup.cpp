// Applying a view set-up, and its two rotations (view_setup.h).
#include "frame/view_setup.h"

#include "frame/frame.h"
#include "scene/world.h"

#include <cmath>

using qel::kPi;

// The bodies are rebuilt before they are stepped, so they end up view.steps steps from their
// start, wherever they were before.
void applyView(const viewSetup& view) {
    live_settings = view.live;
    oglCameraPlace(view.eye, viewFrame(view.yaw, view.pitch));
    mainObject->initObjects();
    advanceBodies(view.steps);
}

// Every step has the same length, whatever the frame rate; zero or fewer steps leave the bodies
// alone.
void advanceBodies(int steps) {
    for (int i = 0; i < steps; i++)
        for (drawObject& o : mainObject->objects)
            o.animate(mainObject->groundHeight, kStepSeconds);
}

// Tilt 90 with turn 0 takes +z to +x; turn 90 then takes it to +y.
qel::mat4 lightRotation(double tiltDegrees, double turnDegrees) {
    const double t = tiltDegrees * kPi / 180, f = turnDegrees * kPi / 180;
    const double ct = std::cos(t), st = std::sin(t), cf = std::cos(f), sf = std::sin(f);
    // R = Rz(turn) Ry(tilt), applied to column vectors.
    const double r[3][3] = {{cf * ct, -sf, cf * st}, {sf * ct, cf, sf * st}, {-st, 0, ct}};
    // GL order holds the columns one after another; a mat4's rows are those runs.
    qel::mat4 m = qel::mat4::identity();
    // This transposes: r[0][2] lands in m[2][0].
    for (int column = 0; column < 3; column++)
        for (int row = 0; row < 3; row++)
            m[column][row] = float(r[row][column]);
    return m;
}

cameraFrame viewFrame(double yawDegrees, double pitchDegrees) {
    const double y = yawDegrees * kPi / 180, p = pitchDegrees * kPi / 180;
    const qel::Vector3dT<double> look(-std::sin(y) * std::cos(p), std::cos(y) * std::cos(p),
                                      std::sin(p));
    // Pitch is left out, so right stays level and of unit length even looking straight up.
    const qel::Vector3dT<double> right(std::cos(y), std::sin(y), 0);
    // Both factors are perpendicular unit vectors, so up needs no normalising. Yaw 90, pitch 0:
    // look -x, right +y, up +z.
    const qel::Vector3dT<double> up = qel::cross(right, look);
    return cameraFrame{qel::Vector3dT<float>(right), qel::Vector3dT<float>(up),
                       qel::Vector3dT<float>(look * -1.0)};
}
