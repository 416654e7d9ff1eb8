// Lights and camera poses at the edges: the light overhead, tilted, exactly
// in the ground's plane (a quarter turn of the light ball about x and about
// y), along the y axis, within a hair of the ground or of the y axis, and
// below the ground, also with the bodies turned by the model ball; the eye inside a shadow volume,
// below the ground, and looking straight up or down. Every technique with every debug view draws
// without a GL error and leaves the promised state, and nothing that the
// world computes for the GL (flattening, shadow-map light view, silhouettes,
// blob centres, the GL's own matrices) is ever infinite or NaN.
#include "robust_support.h"

#include "app/display.h"
#include "live/camera.h"
#include "live/settings.h"
#include "scene/world.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using robust::setting;
using V3 = qel::Vector3dT<float>;

// Frames per view: each is drawn right after a switch from another view.
const int kFramesPerView = 1;
const double kPi = 3.14159265358979323846;

// A rotation ball as the images of the three axes; for the light ball the
// image of +z is the light direction. Exact quarter and half turns are written out so that
// their zeros are exact, as the ball can produce them.
qel::mat4 lightFrame(const V3& x, const V3& y, const V3& z) {
    qel::mat4 m = qel::mat4::identity();
    m[0] = qel::Vector4dT<float>(x.x, x.y, x.z, 0);
    m[1] = qel::Vector4dT<float>(y.x, y.y, y.z, 0);
    m[2] = qel::Vector4dT<float>(z.x, z.y, z.z, 0);
    return m;
}

// A turn by angle about y: the light leans toward +x (past the horizon for
// angles beyond a quarter turn).
qel::mat4 turnAboutY(double angle) {
    const float c = float(std::cos(angle)), s = float(std::sin(angle));
    return lightFrame(V3(c, 0, -s), V3(0, 1, 0), V3(s, 0, c));
}

// A turn by angle about x: the light leans toward -y.
qel::mat4 turnAboutX(double angle) {
    const float c = float(std::cos(angle)), s = float(std::sin(angle));
    return lightFrame(V3(1, 0, 0), V3(0, c, s), V3(0, -s, c));
}

// The two rotation balls: the light's, and the model's (identity unless the
// case turns the bodies as well).
struct lightCase {
    const char* name;
    qel::mat4 ball;
    qel::mat4 model = qel::mat4::identity();
};

void PrintTo(const lightCase& c, std::ostream* out) {
    *out << c.name;
}

const lightCase kLights[] = {
    {"Overhead", qel::mat4::identity()},
    {"Tilted", turnAboutY(0.6)},
    {"QuarterTurnAboutX", lightFrame(V3(1, 0, 0), V3(0, 0, 1), V3(0, -1, 0))},
    {"QuarterTurnAboutY", lightFrame(V3(0, 0, -1), V3(0, 1, 0), V3(1, 0, 0))},
    {"AlongTheYAxis", lightFrame(V3(1, 0, 0), V3(0, 0, -1), V3(0, 1, 0))},
    {"AHairAboveTheGround", turnAboutY(kPi / 2 - 1e-6)},
    {"AHairBelowTheGround", turnAboutY(kPi / 2 + 1e-6)},
    {"AHairOffTheYAxis", turnAboutX(-(kPi / 2 - 1e-4))},
    {"StraightBelowTheGround", lightFrame(V3(1, 0, 0), V3(0, -1, 0), V3(0, 0, -1))},
    {"TiltedBelowTheGround", turnAboutY(2.2)},
    // The bodies turned onto their side and upside down, below the ground.
    {"TiltedWithTheModelBallAQuarterTurn", turnAboutY(0.6),
     lightFrame(V3(1, 0, 0), V3(0, 0, 1), V3(0, -1, 0))},
    {"QuarterTurnAboutYWithTheModelBallAHalfTurn",
     lightFrame(V3(0, 0, -1), V3(0, 1, 0), V3(1, 0, 0)),
     lightFrame(V3(1, 0, 0), V3(0, -1, 0), V3(0, 0, -1))},
};

// Camera orientations (right, up, back): the camera looks along -back.
const cameraFrame kLevel = kStartOrientation; // along +y
const cameraFrame kDown{V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)};
const cameraFrame kUp{V3(1, 0, 0), V3(0, -1, 0), V3(0, 0, -1)};

struct cameraCase {
    const char* name;
    bool inBodyShadow; // the eye sits under the first body, inside its prism
    V3 eye;            // elsewhere
    cameraFrame look;
};

void PrintTo(const cameraCase& c, std::ostream* out) {
    *out << c.name;
}

const cameraCase kCameras[] = {
    {"InsideAShadowVolumeLookingDown", true, V3(), kDown},
    {"InsideAShadowVolumeLookingLevel", true, V3(), kLevel},
    {"BelowTheGroundLookingUp", false, V3(0.3f, -1.5f, -1.0f), kUp},
    {"BelowTheGroundLookingLevel", false, V3(0.3f, -1.5f, -1.0f), kLevel},
    {"StraightDownFromAbove", false, V3(0.5f, 0.5f, 4.0f), kDown},
    {"StraightUpFromNearTheGround", false, V3(0.5f, 0.5f, 0.3f), kUp},
};

class EdgeCase : public robust::RobustTest {
protected:
    // Every technique with every debug view, two frames each, all checked.
    void drawEveryView(const std::string& context) {
        for (const setting& s : robust::everyView())
            ASSERT_TRUE(drawChecked(s, kFramesPerView)) << context;
    }
};

class EachLight : public EdgeCase, public ::testing::WithParamInterface<lightCase> {};

TEST_P(EachLight, EveryViewDrawsCleanlyWithFiniteMatrices) {
    light1Mat = GetParam().ball;
    gui_modelMat = GetParam().model;
    drawEveryView(std::string("light ") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Lights, EachLight, ::testing::ValuesIn(kLights),
                         [](const ::testing::TestParamInfo<lightCase>& info) {
                             return std::string(info.param.name);
                         });

class EachCamera : public EdgeCase, public ::testing::WithParamInterface<cameraCase> {};

TEST_P(EachCamera, EveryViewDrawsCleanlyUnderAnOverheadAndATiltedLight) {
    const cameraCase& c = GetParam();
    V3 eye = c.eye;
    if (c.inBodyShadow) {
        // Halfway between the body's underside and the ground, on the axis
        // of the prism that the overhead light casts from it.
        const drawObject& body = mainObject->objects.front();
        eye = V3(float(body.pos.x), float(body.pos.y), float((body.pos.z - body.radius) / 2));
        ASSERT_GT(eye.z, 0.1f) << "the first body hangs too low for the eye to fit under it";
    }
    placeCamera(eye, c.look);
    for (const lightCase& light : {kLights[0], kLights[1]}) {
        light1Mat = light.ball;
        drawEveryView(std::string(c.name) + ", light " + light.name);
    }
    // The camera's own update keeps its frame finite and unit length.
    for (const V3* axis : {&camera_orient.right, &camera_orient.up, &camera_orient.back}) {
        EXPECT_TRUE(robust::nonFinite(&axis->x, 3).empty());
        EXPECT_NEAR(qel::length(*axis), 1.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cameras, EachCamera, ::testing::ValuesIn(kCameras),
                         [](const ::testing::TestParamInfo<cameraCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
