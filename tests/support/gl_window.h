// The bare GL fixture. Use GLTest for tests of GL pieces on their own (a
// texture, a program, one technique's pass) that need a context but not the
// running program: one real GLUT window per test process (900 x 750, RGBA,
// double-buffered, depth and stencil, GLEW loaded), pixel read-back from the
// back buffer, and colour comparison within a few 1/255 steps. Tests of the
// program as it runs use AppTest (app_fixture.h) instead.
#pragma once

#include <gtest/gtest.h>

#include <vector>

struct RGBA {
    int r, g, b, a;
};

// Makes the test window once and makes it current; returns its GLUT id. Fails
// the test (with how to run it) when there is no display.
int ensureTestWindow();

// Base fixture for GL tests: the window exists and no GL error is pending.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// One pixel of the back buffer, window coordinates from the bottom left.
RGBA readPixel(int x, int y);
// A rectangle of the back buffer as RGBA bytes, rows bottom first.
std::vector<unsigned char> readArea(int x, int y, int w, int h);

// Success when every channel of actual is within tolerance of expected
// (alpha is ignored when expected.a is negative).
::testing::AssertionResult colorNear(const RGBA& actual, const RGBA& expected, int tolerance = 3);
// The same for a grey level of the three colour channels.
::testing::AssertionResult greyNear(const RGBA& actual, int grey, int tolerance = 3);
