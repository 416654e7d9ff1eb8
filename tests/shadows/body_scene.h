// Scene pieces for the shadow tests, used with AppTest: motionless bodies to
// place where a test needs them, the light tilted by a known angle, the
// ground's expected brightness, the viewport's stencil counts, and two
// checks the techniques share.
#pragma once

#include "app/display.h"
#include "live/detail_boxes.h"
#include "live/settings.h"
#include "scene/world.h"
#include "ui/controls.h"

#include "support/app_fixture.h"

#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace bodyscene {

using V3d = qel::Vector3dT<double>;

constexpr double kPi = 3.14159265358979323846;

// The ground's colour under the shared lighting program with the light at
// angle theta from the vertical, in 1/255 steps (0.54 grey, 138, overhead).
inline double groundGrey(double theta = 0.0) {
    return 0.6 * (0.1 + 0.8 * std::cos(theta)) * 255.0;
}

// A motionless, unrotated grey body.
inline drawObject body(const V3d& pos, double radius) {
    drawObject o{};
    o.radius = radius;
    o.pos = pos;
    o.vel = V3d(0, 0, 0);
    o.color = V3d(0.5, 0.5, 0.5);
    o.orient[0] = V3d(1, 0, 0);
    o.orient[1] = V3d(0, 1, 0);
    o.orient[2] = V3d(0, 0, 1);
    o.spin = V3d(0, 0, 0);
    return o;
}

// The light ball turned by theta about y: the light direction becomes
// (sin theta, 0, cos theta), tilted toward +x.
inline qel::mat4 lightTowardX(double theta) {
    float c = float(std::cos(theta)), s = float(std::sin(theta));
    qel::mat4 m = qel::mat4::identity();
    m[0] = qel::Vector4dT<float>(c, 0, -s, 0);
    m[2] = qel::Vector4dT<float>(s, 0, c, 0);
    return m;
}

// The light ball turned a quarter turn about y: the light lies in the ground's
// plane, direction (1, 0, 0).
inline qel::mat4 grazingLight() {
    qel::mat4 m = qel::mat4::identity();
    m[0] = qel::Vector4dT<float>(0, 0, -1, 0);
    m[2] = qel::Vector4dT<float>(1, 0, 0, 0);
    return m;
}

// The whole viewport's stencil counts, as the last frame left them.
inline std::vector<unsigned char> viewportStencil() {
    const std::array<GLint, 4> v = AppTest::viewportBox();
    std::vector<unsigned char> s(size_t(v[2]) * v[3]);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(v[0], v[1], v[2], v[3], GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, s.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return s;
}

// Leaves the whole stencil at a count other drawing might have left (any
// but 0), for a technique called on its own to start from.
inline void leaveStencilCount() {
    const GLint kLeftOver = 7;
    glClearStencil(kLeftOver);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
}

// How many of the viewport's pixels have a stencil count other than 0.
inline long nonZeroStencil() {
    std::vector<unsigned char> stencil = viewportStencil();
    return long(stencil.size()) - std::count(stencil.begin(), stencil.end(), 0);
}

// The labels of the three detail boxes, in order.
inline void expectDetailLabels(const std::string& first, const std::string& second,
                               const std::string& third) {
    EXPECT_EQ(check_detail1->name, first);
    EXPECT_EQ(check_detail2->name, second);
    EXPECT_EQ(check_detail3->name, third);
}

// A light in the ground's plane under technique `mode`: the frame draws
// without a GL error, the flattening stays finite, and the shadows, sent far
// along the ground, leave the ground under a hanging body lit by the ambient
// tenth alone.
inline void expectGrazingLightHarmless(int mode) {
    shadow_mode = mode;
    light1Mat = grazingLight();
    const V3d centre(0.3, 1.5, 0.6);
    AppTest::place({body(centre, 0.2)});
    AppTest::renderFrame(2);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (int i = 0; i < 16; i++)
        EXPECT_TRUE(std::isfinite(mainObject->flatten.data()[i])) << "element " << i;
    EXPECT_NEAR(AppTest::greyAt(V3d(centre.x, centre.y, 0)), groundGrey(kPi / 2), 3);
}

} // namespace bodyscene
