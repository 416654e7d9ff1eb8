// Test support for the planar-shadow tests (decal and projected): bodies
// placed where a test needs them, the light tilted by a known angle, and the
// ground's brightness at a world point of the last presented frame.
#pragma once

#include "app/display.h"
#include "app/settings.h"
#include "scene/world.h"
#include "ui/controls.h"

#include "support/app_fixture.h"

#include <GL/glew.h>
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

// Scene for the planar-shadow tests: the bodies replace the twenty of seed 1.
class BodyScene : public AppTest {
protected:
    void place(const std::vector<drawObject>& bodies) { mainObject->objects = bodies; }

    // The pixel a world point lands in.
    void windowPixel(const V3d& p, int& x, int& y) {
        V3d w = worldToWindow(p);
        x = int(std::floor(w.x));
        y = int(std::floor(w.y));
    }
    RGBA pixelAt(const V3d& p) {
        int x, y;
        windowPixel(p, x, y);
        return framePixel(x, y);
    }
    // The 3D viewport: the window above the control strip.
    std::array<GLint, 4> viewportBox() {
        std::array<GLint, 4> v;
        glGetIntegerv(GL_VIEWPORT, v.data());
        return v;
    }
    // The pixels of the 3D viewport in the frame last presented.
    std::vector<unsigned char> viewportPixels() {
        std::array<GLint, 4> v = viewportBox();
        return frameArea(v[0], v[1], v[2], v[3]);
    }
    // The mean of the three colour channels at a world point.
    double greyAt(const V3d& p) {
        RGBA c = pixelAt(p);
        return (c.r + c.g + c.b) / 3.0;
    }

    // The labels of the three detail boxes, in order.
    void expectDetailLabels(const std::string& first, const std::string& second,
                            const std::string& third) {
        EXPECT_EQ(check_detail1->name, first);
        EXPECT_EQ(check_detail2->name, second);
        EXPECT_EQ(check_detail3->name, third);
    }

    // What a technique promises to leave behind, read after a frame (the world
    // and the display callback change none of it after the technique returns).
    void expectTechniqueContract() {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        GLint v[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_BLEND_SRC_RGB, v);
        EXPECT_EQ(v[0], GL_SRC_ALPHA);
        glGetIntegerv(GL_BLEND_DST_RGB, v);
        EXPECT_EQ(v[0], GL_ONE_MINUS_SRC_ALPHA);
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_EQ(depthMask, GL_TRUE);
        GLboolean colorMask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        for (GLboolean channel : colorMask)
            EXPECT_EQ(channel, GL_TRUE);
        EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
        // No matrix left pushed: a leak per frame would overflow the stacks.
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, v);
        EXPECT_EQ(v[0], 1);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, v);
        EXPECT_EQ(v[0], 1);
    }

    // A light in the ground's plane: the frame draws without a GL error, the
    // flattening stays finite, and the shadows, sent far along the ground,
    // leave the ground under a hanging body lit by the ambient tenth alone.
    void expectGrazingLightHarmless(int mode) {
        shadow_mode = mode;
        light1Mat = grazingLight();
        const V3d centre(0.3, 1.5, 0.6);
        place({body(centre, 0.2)});
        renderFrame(2);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        for (int i = 0; i < 16; i++)
            EXPECT_TRUE(std::isfinite(mainObject->flatten.data()[i])) << "element " << i;
        EXPECT_NEAR(greyAt(V3d(centre.x, centre.y, 0)), groundGrey(kPi / 2), 3);
    }
};

} // namespace bodyscene
