// The window-space box of points: which pixels it keeps under an affine and
// a perspective clip matrix, where it gives up (points at or behind the eye
// plane, non-finite ones), points off the screen, no points at all, hulls and
// cubes cut by the near plane, and the intersection of two rectangles.
#include "qel/window_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace qel {
// How the checks below print a rectangle.
static void PrintTo(const pixelRect& r, std::ostream* out) {
    *out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
} // namespace qel

namespace {

using qel::mat4;
using qel::pixelRect;
using V3d = qel::Vector3dT<double>;

// 200 x 100 pixels from (10, 20): clip x -1..1 maps to window x 10..210,
// clip y -1..1 to window y 20..120.
const pixelRect kViewport{10, 20, 200, 100};

// A perspective looking down -z with a 90 degree field across both axes and
// the near plane at 0.1: clip w is the distance in front of the eye.
mat4 perspective() {
    mat4 m;
    m[0][0] = 1;
    m[1][1] = 1;
    m[2][2] = -1;
    m[2][3] = -1;
    m[3][2] = -0.2f;
    return m;
}

TEST(WindowBox, KeepsThePixelsOfThePointsWithAPixelMoreAround) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        bool perspective;
        std::vector<V3d> points;
        pixelRect expected;
    };
    const Case cases[] = {
        // Window x 60 and 135, y 45 and 95: the pixels holding them, one more
        // on every side.
        {"in front", false, {V3d(-0.5, -0.5, 0), V3d(0.25, 0.5, 0)}, {59, 44, 78, 53}},
        // One point alone still covers its pixel and the margin.
        {"one point", false, {V3d(0.001, 0.001, 0)}, {109, 69, 3, 3}},
        // Half off the right and the top: cut at the viewport's edges.
        {"half off", false, {V3d(0.5, 0.5, 0), V3d(3, 7, 0)}, {159, 94, 51, 26}},
        {"off to the right", false, {V3d(1.5, 0, 0), V3d(2, 0.5, 0)}, {10, 20, 0, 0}},
        {"off below", false, {V3d(0, -3, 0), V3d(0.5, -1.2, 0)}, {10, 20, 0, 0}},
        {"nothing", false, {}, {10, 20, 0, 0}},
        // Through the perspective, at 2 and 4 in front of the eye: window x
        // 110 + 100 * x / distance.
        {"perspective", true, {V3d(1, 0.5, -2), V3d(-2, -1, -4)}, {59, 56, 103, 28}},
        // So close to the eye plane that it projects far outside: clamped.
        {"near the eye plane", true, {V3d(0, 0, -2), V3d(1, 0, -1e-4)}, {109, 69, 101, 3}},
        // A point at or behind the plane of the eye, or not finite: the whole
        // viewport.
        {"behind the eye", true, {V3d(0, 0, -2), V3d(0.1, 0, 1)}, kViewport},
        {"on the eye plane", true, {V3d(0, 0, -2), V3d(1, 1, 0)}, kViewport},
        {"just before the eye plane", true, {V3d(0, 0, -2), V3d(0, 0, -1e-6)}, kViewport},
        {"not a number", false, {V3d(0, 0, 0), V3d(nan, 0, 0)}, kViewport},
        {"infinite", false, {V3d(inf, 0, 0), V3d(0, 0, 0)}, kViewport},
        {"behind the eye and off screen", true, {V3d(50, 0, -2), V3d(0, 0, 3)}, kViewport},
    };
    for (const Case& c : cases) {
        qel::windowBox box(c.perspective ? perspective() : mat4::identity(), kViewport);
        for (const V3d& p : c.points)
            box.add(p);
        EXPECT_EQ(box.pixels(), c.expected) << c.what;
    }
}

// A hull is cut by the near plane, 0.1 in front of the eye, before it is
// projected: what lies behind the plane adds only where the plane crosses it.
TEST(WindowBox, HullsAreCutByTheNearPlane) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using V3f = qel::Vector3dT<float>;
    struct Case {
        const char* what;
        std::vector<V3f> points;
        pixelRect expected;
    };
    const Case cases[] = {
        {"in front", {V3f(1, 0.5f, -2), V3f(-2, -1, -4)}, {59, 56, 103, 28}},
        // From 2 in front of the eye to 1 behind it: the segment crosses the
        // plane at x 0.079, window x 189.2.
        {"through the plane", {V3f(0, 0, -2), V3f(0.125f, 0, 1)}, {109, 69, 82, 3}},
        {"wholly behind the plane", {V3f(0, 0, -0.05f), V3f(1, 1, 0.5f)}, {10, 20, 0, 0}},
        {"not a number", {V3f(0, 0, -2), V3f(nan, 0, -2)}, kViewport},
        {"nothing", {}, {10, 20, 0, 0}},
    };
    for (const Case& c : cases) {
        qel::windowBox box(perspective(), kViewport);
        box.addHull(c.points);
        EXPECT_EQ(box.pixels(), c.expected) << c.what;
    }
    // Two lists make one hull: the segment between them counts.
    qel::windowBox two(perspective(), kViewport);
    two.addHull({V3f(0, 0, -2)}, {V3f(0.125f, 0, 1)});
    EXPECT_EQ(two.pixels(), (pixelRect{109, 69, 82, 3}));
}

TEST(WindowBox, CubesAreCutByTheNearPlaneToo) {
    struct Case {
        const char* what;
        V3d centre;
        double h;
        pixelRect expected;
    };
    const Case cases[] = {
        // The near face, 1.5 in front of the eye, spans window x 110 -+ 33.3
        // and y 70 -+ 16.7.
        {"in front", V3d(0, 0, -2), 0.5, {75, 52, 70, 36}},
        // Reaching behind the eye on the right: from window x 200.9 (its near
        // face's left edge) outward, and at the plane all the way up and down.
        {"through the plane", V3d(0.75, 0, -0.3), 0.25, {199, 20, 11, 100}},
        // Beside the eye, reaching behind it: wholly off the screen.
        {"beside the eye", V3d(2, 0, -0.5), 0.5, {10, 20, 0, 0}},
        {"around the eye", V3d(0, 0, -0.3), 0.5, kViewport},
    };
    for (const Case& c : cases) {
        qel::windowBox box(perspective(), kViewport);
        box.addCube(c.centre, c.h);
        EXPECT_EQ(box.pixels(), c.expected) << c.what;
    }
}

TEST(PixelRect, IntersectionKeepsThePixelsInBoth) {
    struct Case {
        pixelRect a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 2, 10, 3}, {5, 2, 5, 3}},
        {{5, 2, 10, 3}, {0, 0, 10, 10}, {5, 2, 5, 3}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
        // Touching edges share no pixel; apart, none either.
        {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 0}},
        {{0, 0, 10, 10}, {20, 30, 5, 5}, {20, 30, 0, 0}},
        {{0, 0, 10, 10}, {3, 3, 0, 0}, {3, 3, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qel::intersection(c.a, c.b), c.expected)
            << ::testing::PrintToString(c.a) << " and " << ::testing::PrintToString(c.b);
}

} // namespace
