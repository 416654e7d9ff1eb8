// The light box's fit to the view, without GL: the view read back from a
// perspective-times-camera matrix, the splits at both ends of the blend, a
// tight square that holds every receiver point of its slice, a slice's
// sphere that holds its corners, and stable squares that keep their size as
// the view turns and move by whole texels as the camera moves; and the
// window rectangle of a slice's receivers, which holds every pixel of them.
#include "shadows/light_fit.h"
#include "shadows/slice_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Sets views, scenes and depth slices of known shape before the fitting functions and compares
// their answers with independent ones, worked out by plain formulas or by point sampling. Views
// come from lookingAlong; where the code under test reads a matrix instead, glMatrixOf first turns
// the view into the one OpenGL would hold. Scenes come from startScene, and sampleReceivers
// scatters points over their ground and balls for the containment tests. Those tests keep the
// points that fall in a slice, require the fitted shape to hold them, and count them so that an
// empty sample cannot pass.
constexpr double kNear = 0.1, kFar = 1000;

// A unit vector from its heading (counter-clockwise from +y) and elevation, in degrees.
fitVector heading(double yawDegrees, double pitchDegrees) {
    // Yaw 0 looks along +y and yaw 90 along -x, since x is minus the sine. Pitch only scales the
    // horizontal part by its cosine, so the result already has length one.
    const double yaw = yawDegrees * qel::kPi / 180, pitch = pitchDegrees * qel::kPi / 180;
    return fitVector(-std::sin(yaw) * std::cos(pitch), std::cos(yaw) * std::cos(pitch),
                     std::sin(pitch));
}

// The view looking along forward from eye with z up, a vertical field of
// fovDegrees and the aspect width over height.
fitView lookingAlong(const fitVector& eye, const fitVector& forward, double fovDegrees,
                     double aspect) {
    fitView v;
    v.eye = eye;
    v.forward = qel::normalize(forward);
    // The cross product with z vanishes when forward is vertical, so callers must keep off a pitch
    // of exactly 90 degrees either way. Looking along +y this gives right = +x, and then up = +z.
    v.right = qel::normalize(qel::cross(v.forward, fitVector(0, 0, 1)));
    // No normalizing is needed here: right and forward are perpendicular unit vectors.
    v.up = qel::cross(v.right, v.forward);
    // Dividing by 360 rather than 180 halves the angle: 70 degrees gives tan 35, about 0.70, and
    // an aspect of 1.2 then makes the half width about 0.84.
    v.tanHalfHeight = std::tan(fovDegrees * qel::kPi / 360);
    v.tanHalfWidth = v.tanHalfHeight * aspect;
    return v;
}

// The GL's matrix of that view: gluPerspective times the camera, column-major.
void glMatrixOf(const fitView& v, double m[16]) {
    // With these two terms a point at depth kNear gets z = -w and one at kFar gets z = w, the
    // limits of GL's clip volume.
    const double a = (kFar + kNear) / (kNear - kFar), b = 2 * kFar * kNear / (kNear - kFar);
    // Dividing by the half-size tangents puts the view's side edges at x = w or -w and its top and
    // bottom at y = w or -w. The camera looks along its own -z, hence the negated forward.
    const fitVector rows[3] = {v.right / v.tanHalfWidth, v.up / v.tanHalfHeight, -v.forward};
    const double scaleZ[4] = {0, 0, a, -1}; // rows 2 and 3 both come from the camera's z row
    for (int c = 0; c < 3; c++) {
        m[c * 4 + 0] = rows[0][c];
        m[c * 4 + 1] = rows[1][c];
        m[c * 4 + 2] = scaleZ[2] * rows[2][c];
        m[c * 4 + 3] = scaleZ[3] * rows[2][c];
    }
    // The camera's translation is minus each row's product with the eye, so the eye itself maps to
    // zero before the depth term b is added.
    const double t[3] = {-qel::dot(rows[0], v.eye), -qel::dot(rows[1], v.eye),
                         -qel::dot(rows[2], v.eye)};
    m[12] = t[0];
    m[13] = t[1];
    m[14] = a * t[2] + b;
    // Together with the last row's -1 this makes w the depth along forward, which the rectangle
    // test below relies on.
    m[15] = -t[2];
}

fitScene startScene(const fitVector& light) {
    fitScene s;
    s.lightDir = qel::normalize(light);
    s.groundZ = 0;
    s.groundLow = -20;
    s.groundHigh = 21;
    // The balls run diagonally from x -6 to 5, with centres at heights 0.2, 0.45, 0.7 and 0.95 in
    // turn. The lowest touch the ground and the highest reach 1.15.
    for (int i = 0; i < 12; i++)
        s.balls.push_back({fitVector(-6 + i, 3 - 0.5 * i, 0.2 + 0.25 * (i % 4)), 0.2});
    return s;
}

// A view's cross-section grows with depth, so the side limits are the tangents times the depth.
// Both depth ends are included: a point exactly on a split belongs to the slices on either side.
bool inSlice(const fitView& v, double nearDepth, double farDepth, const fitVector& p) {
    const fitVector d = p - v.eye;
    const double depth = qel::dot(d, v.forward);
    return depth >= nearDepth && depth <= farDepth &&
           std::fabs(qel::dot(d, v.right)) <= depth * v.tanHalfWidth &&
           std::fabs(qel::dot(d, v.up)) <= depth * v.tanHalfHeight;
}

// Calls check with random points of the ground's square and of each ball's surface.
template <typename Check>
void sampleReceivers(const fitScene& scene, std::mt19937& random, Check check) {
    // The generator is passed by reference, so successive calls go on to fresh points while the
    // caller's fixed seed keeps a run repeatable.
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 20000; i++)
        check(fitVector(scene.groundLow + (scene.groundHigh - scene.groundLow) * unit(random),
                        scene.groundLow + (scene.groundHigh - scene.groundLow) * unit(random),
                        scene.groundZ));
    for (const fitBall& ball : scene.balls)
        for (int i = 0; i < 200; i++) {
            // Shifting the unit cube to be centred on zero lets the directions reach every side of
            // the ball. They crowd somewhat toward the cube's corners, which does no harm to a
            // containment check.
            const fitVector n = qel::normalize(
                fitVector(unit(random) - 0.5, unit(random) - 0.5, unit(random) - 0.5));
            check(ball.centre + n * ball.radius);
        }
}

TEST(LightFit, TheViewComesBackFromItsMatrix) {
    const fitView v = lookingAlong(fitVector(0.3, -3.5, 5), heading(20, -55), 70, 1.2);
    double m[16];
    glMatrixOf(v, m);
    const fitView back = fitViewOf(m);
    for (int i = 0; i < 3; i++) {
        // The eye is held only in the matrix's last column, mixed into products with the axes, so
        // it is allowed a larger error than the directions.
        EXPECT_NEAR(back.eye[i], v.eye[i], 1e-9);
        EXPECT_NEAR(back.forward[i], v.forward[i], 1e-12);
        EXPECT_NEAR(back.right[i], v.right[i], 1e-12);
        EXPECT_NEAR(back.up[i], v.up[i], 1e-12);
    }
    EXPECT_NEAR(back.tanHalfWidth, v.tanHalfWidth, 1e-12);
    EXPECT_NEAR(back.tanHalfHeight, v.tanHalfHeight, 1e-12);
}

// Worked case: from 1 to 9 in 2 slices, the step is 4 and the ratio 3, so the uniform splits are
// 1, 5, 9, the logarithmic ones 1, 3, 9, and the half blend 1, 4, 9.
TEST(LightFit, SplitsAreUniformAtBlendZeroAndLogarithmicAtOne) {
    const struct {
        double nearDepth, farDepth;
        int count;
    } cases[] = {{0.1, 40, 4}, {1, 9, 2}, {0.5, 120, 3}};
    for (const auto& c : cases) {
        const std::vector<double> uniform = cascadeSplits(c.nearDepth, c.farDepth, c.count, 0),
                                  logarithmic = cascadeSplits(c.nearDepth, c.farDepth, c.count, 1),
                                  half = cascadeSplits(c.nearDepth, c.farDepth, c.count, 0.5);
        ASSERT_EQ(uniform.size(), size_t(c.count) + 1);
        const double step = (c.farDepth - c.nearDepth) / c.count,
                     ratio = std::pow(c.farDepth / c.nearDepth, 1.0 / c.count);
        for (int i = 0; i <= c.count; i++) {
            EXPECT_NEAR(uniform[size_t(i)], c.nearDepth + i * step, 1e-9);
            EXPECT_NEAR(logarithmic[size_t(i)], c.nearDepth * std::pow(ratio, i), 1e-9);
            EXPECT_NEAR(half[size_t(i)], (uniform[size_t(i)] + logarithmic[size_t(i)]) / 2, 1e-9);
            if (i > 0) {
                EXPECT_GT(half[size_t(i)], half[size_t(i) - 1]);
            }
        }
        // The ends are compared exactly, not within a tolerance: the outer splits must be the very
        // depths passed in, free of rounding from the blend.
        EXPECT_EQ(half.front(), c.nearDepth);
        EXPECT_EQ(half.back(), c.farDepth);
    }
}

TEST(LightFit, ATightSquareHoldsEveryReceiverPointOfItsSlice) {
    std::mt19937 random(7);
    const fitVector lights[] = {fitVector(0, 0, 1), fitVector(0.4, -0.3, 0.8),
                                fitVector(-0.7, 0.2, 0.35)};
    const fitView views[] = {lookingAlong(fitVector(0.3, -3.5, 5), heading(0, -55), 70, 1.2),
                             lookingAlong(fitVector(-4, 2, 1.5), heading(140, -15), 70, 0.8),
                             lookingAlong(fitVector(2, -8, 12), heading(-30, -70), 70, 1.5)};
    const double depths[][2] = {{0.1, 3}, {3, 9}, {9, 40}};
    for (const fitVector& light : lights) {
        const fitScene scene = startScene(light);
        for (const fitView& view : views)
            for (const auto& d : depths) {
                groundSquare square;
                // A false result means there is no square to test for this slice. A true one is
                // held to account below, where at least one sampled receiver must lie in the
                // slice.
                if (!tightSquare(view, d[0], d[1], scene, &square))
                    continue;
                const double slack = 1e-6;
                int checked = 0;
                auto check = [&](const fitVector& p) {
                    if (!inSlice(view, d[0], d[1], p))
                        return;
                    checked++;
                    // The square is measured in groundPoint's coordinates, so a ball's point is
                    // compared where that function puts it, not at its own x and y.
                    const fitVector g = groundPoint(scene, p);
                    EXPECT_LE(std::fabs(g.x - square.x), square.half + slack);
                    EXPECT_LE(std::fabs(g.y - square.y), square.half + slack);
                };
                sampleReceivers(scene, random, check);
                EXPECT_GT(checked, 0) << "a slice with receivers has sampled points in it";
            }
    }
}

TEST(LightFit, ASliceSphereHoldsItsCornersAndKeepsItsRadiusAsTheViewTurns) {
    const double depths[][2] = {{0.1, 0.5}, {0.5, 6}, {6, 60}, {0.1, 60}};
    for (const auto& d : depths) {
        const fitView first = lookingAlong(fitVector(1, 2, 3), heading(10, -40), 70, 1.2);
        const fitSphere sphere = sliceSphere(first, d[0], d[1]);
        fitVector corners[8];
        sliceCorners(first, d[0], d[1], corners);
        for (const fitVector& c : corners)
            EXPECT_LE(qel::length(c - sphere.centre), sphere.radius * (1 + 1e-12));
        for (double yaw : {35.0, 170.0, -95.0}) {
            const fitView turned = lookingAlong(first.eye, heading(yaw, -10), 70, 1.2);
            // Exact equality is intended. Eye, field of view and aspect stay the same, so the
            // radius may depend only on the depths and tangents; one measured from turned corners
            // could differ in its last bits.
            EXPECT_EQ(sliceSphere(turned, d[0], d[1]).radius, sphere.radius);
        }
    }
}

TEST(LightFit, AStableSquareKeepsItsSizeAndMovesByWholeTexels) {
    const int texels = 512;
    const fitScene scene = startScene(fitVector(0.4, -0.3, 0.8));
    const fitView start = lookingAlong(fitVector(0.3, -3.5, 5), heading(0, -55), 70, 1.2);
    const groundSquare first = stableSquare(start, 0.1, 8, scene, texels);
    // The square spans 2 * half across 512 texels. This size is the unit for the grid check, which
    // makes sense only because every square must have the same half.
    const double texel = 2 * first.half / texels;
    for (const fitVector& forward : {heading(60, -30), heading(-120, -75), heading(180, 5)}) {
        for (const fitVector& move : {fitVector(0, 0, 0), fitVector(0.013, 0, 0),
                                      fitVector(-0.4, 0.27, 0.05), fitVector(3, -2, 1)}) {
            const fitView moved = lookingAlong(start.eye + move, forward, 70, 1.2);
            const groundSquare square = stableSquare(moved, 0.1, 8, scene, texels);
            EXPECT_EQ(square.half, first.half) << "the same size wherever the view turns";
            // Its edges on the same grid of texels as the first square's.
            const double steps = (square.x - first.x) / texel, rows = (square.y - first.y) / texel;
            // With equal halves, centres a whole number of texels apart mean edges that far apart
            // too. The tolerance is in texels, not world units.
            EXPECT_NEAR(steps, std::round(steps), 1e-6);
            EXPECT_NEAR(rows, std::round(rows), 1e-6);
        }
    }
    // The square holds the whole slice, receivers or not.
    fitVector corners[8];
    sliceCorners(start, 0.1, 8, corners);
    for (const fitVector& c : corners) {
        const fitVector g = groundPoint(scene, c);
        // The extra texel leaves room for the centre having been moved onto the grid.
        EXPECT_LE(std::fabs(g.x - first.x), first.half + texel);
        EXPECT_LE(std::fabs(g.y - first.y), first.half + texel);
    }
}

TEST(LightFit, StableFarDepthsHoldTheReachOnALadder) {
    double last = 0;
    int changes = 0;
    for (double reach = 5; reach < 6; reach += 0.01) {
        const double far = stableFarDepth(reach);
        EXPECT_GE(far, reach);
        // The far depth may exceed the reach by at most one rung, a factor of about 1.09.
        EXPECT_LE(far, reach * std::pow(2.0, 1.0 / 8) * (1 + 1e-12));
        // Since last starts at 0, the first depth counts as a change, leaving two more. Rungs at
        // powers of 2 to the eighths would give 5.19, 5.66 and 6.17 over this range.
        changes += far != last ? 1 : 0;
        last = far;
    }
    EXPECT_LE(changes, 3) << "a small move keeps the far depth as it was";
}

TEST(LightFit, NoReceiverDepthsInASliceOfSky) {
    const fitScene scene = startScene(fitVector(0, 0, 1));
    // Tilted up 80 degrees with a 40 degree field, even the view's lower edge climbs at 60
    // degrees, so nothing below the eye can enter it.
    const fitView sky = lookingAlong(fitVector(0, 0, 30), heading(0, 80), 40, 1);
    double nearest = 0, farthest = 0;
    EXPECT_FALSE(receiverDepths(sky, scene, kNear, kFar, &nearest, &farthest));
    // One degree short of straight down keeps lookingAlong's cross product usable. The tilt also
    // carries ground at the view's upper edge slightly past depth 10, to about 10.07, as the last
    // check expects.
    const fitView down = lookingAlong(fitVector(0, 0, 10), heading(0, -89), 40, 1);
    ASSERT_TRUE(receiverDepths(down, scene, kNear, kFar, &nearest, &farthest));
    // The ground lies 10 below, the highest ball's top 1.15 above it.
    EXPECT_NEAR(nearest, 10 - 1.15, 0.05);
    EXPECT_GT(farthest, 10);
}

TEST(SliceScreen, EveryPixelOfASlicesReceiversLiesInItsRectangle) {
    std::mt19937 random(11);
    const fitScene scene = startScene(fitVector(0.4, -0.3, 0.8));
    // A viewport away from the window's corner, as a pane's is.
    const screenRect viewport{40, 30, 940, 780};
    const fitView views[] = {lookingAlong(fitVector(0.5, -9, 0.8), heading(0, -6), 70, 1.2),
                             lookingAlong(fitVector(-4, 2, 1.5), heading(140, -15), 70, 0.8),
                             lookingAlong(fitVector(2, -8, 12), heading(-30, -70), 70, 1.5)};
    const double infinite = std::numeric_limits<double>::infinity();
    // The slices meet end to end and the last has no far limit, so both a zero near depth and an
    // infinite far one are exercised.
    const double slices[][2] = {{0, 2}, {2, 6}, {6, 15}, {15, infinite}};
    int narrower = 0, checked = 0;
    for (const fitView& view : views) {
        double m[16];
        glMatrixOf(view, m);
        for (const auto& d : slices) {
            const screenRect rect = sliceScreenRect(m, viewport, d[0], d[1], scene);
            sampleReceivers(scene, random, [&](const fitVector& p) {
                const double x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                             y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                             z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14],
                             w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
                // Since w is the depth, it is tested against the slice directly. The z test drops
                // points before the near plane, which leaves w at least kNear, so the divisions by
                // w below are sound even for the slice starting at 0.
                if (w < d[0] || w > d[1] || z < -w || std::fabs(x) > w || std::fabs(y) > w)
                    return;
                checked++;
                // The pixel whose square the point's image falls in.
                const int px = int(std::floor(viewport.x0 + (x / w + 1) / 2 * 900)),
                          py = int(std::floor(viewport.y0 + (y / w + 1) / 2 * 750));
                // The rectangle is half-open: x0 and y0 are inside, x1 and y1 just past the last
                // pixel. A point at the middle of the view falls in column 40 + 450 = 490.
                EXPECT_TRUE(px >= rect.x0 && px < rect.x1 && py >= rect.y0 && py < rect.y1)
                    << "pixel " << px << "," << py << " outside " << rect.x0 << "," << rect.y0
                    << " to " << rect.x1 << "," << rect.y1;
            });
            EXPECT_TRUE(rect.x0 >= viewport.x0 && rect.x1 <= viewport.x1 &&
                        rect.y0 >= viewport.y0 && rect.y1 <= viewport.y1);
            // 900 by 750 is the viewport's size. Three views of four slices give 12 rectangles, of
            // which at least half must be smaller than that.
            if (rect.y1 - rect.y0 < 750 || rect.x1 - rect.x0 < 900)
                narrower++;
        }
    }
    // Flying low, the near slices hold the bottom of the view and the far
    // ones its top: most rectangles leave part of the viewport out.
    EXPECT_GE(narrower, 6);
    EXPECT_GT(checked, 10000) << "the slices hold sampled points";
}

TEST(SliceScreen, ASliceWithNoReceiverHasAnEmptyRectangle) {
    const fitScene scene = startScene(fitVector(0, 0, 1));
    double m[16];
    glMatrixOf(lookingAlong(fitVector(0.3, -3.5, 5), heading(0, -55), 70, 1.2), m);
    // The ground's far corner lies some 30 units from the eye.
    const screenRect rect =
        sliceScreenRect(m, {0, 0, 900, 750}, 200, std::numeric_limits<double>::infinity(), scene);
    // Empty means low and high meet or cross on either axis; the actual numbers are left open.
    EXPECT_TRUE(rect.x0 >= rect.x1 || rect.y0 >= rect.y1);
}

} // namespace
