// Silhouette loops: the 17-point loop of a body toward the light, its
// orientation, its float rounding, and the accumulator that collects loops.
// No GL: the world is only read for its model matrix.
#include "shadows/silhouette.h"

#include "live/settings.h"
#include "scene/object.h"
#include "scene/world.h"

#include "body_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using bodyscene::body;
using bodyscene::V3d;
using V3f = qel::Vector3dT<float>;

const int kLoopPoints = 17;
const double kStep = 0.39269908169872414; // pi / 8

bool finite(const V3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string text(const V3f& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

// Records the order of the calls a receiver sees.
class CallLog : public silhoutteConsumer {
public:
    std::string calls;
    void silhoutte_first(const V3f&) override { calls += 'F'; }
    void silhoutte_next(const V3f&) override { calls += 'N'; }
};

class Silhouette : public ::testing::Test {
protected:
    // One world for the process, kept reachable; its constructor makes no GL
    // calls. Each test starts from the identity model matrix.
    static drawWorld& world() {
        static drawWorld* w = new drawWorld;
        return *w;
    }
    void SetUp() override {
        world().modelMat = qel::mat4::identity();
        model_mode = kModelSphere;
    }
    silhoutteAccum loopOf(const drawObject& o, const V3f& L) {
        silhoutteAccum accum;
        o.getSilhouette(world(), L, accum);
        return accum;
    }
};

TEST_F(Silhouette, OverheadLightExample) {
    silhoutteAccum loop = loopOf(body(V3d(1, 2, 3), 0.5), V3f(0, 0, 1));
    ASSERT_EQ(loop.points.size(), size_t(kLoopPoints));
    EXPECT_EQ(loop.loopStarts, std::vector<int>{0});
    const std::vector<V3f>& p = loop.points;
    // Starts at c + r b with b = (0, -1, 0), reaches c + r a with a = (-1, 0, 0).
    EXPECT_EQ(p[0].x, 1.0f);
    EXPECT_EQ(p[0].y, 1.5f);
    EXPECT_EQ(p[4].x, 0.5f);
    EXPECT_EQ(p[4].y, 2.0f);
    EXPECT_EQ(p[8].x, 1.0f);
    EXPECT_EQ(p[8].y, 2.5f);
    for (const V3f& q : p)
        EXPECT_EQ(q.z, 3.0f);
    EXPECT_EQ(p[16].x, p[0].x);
    EXPECT_EQ(p[16].y, p[0].y);
}

TEST_F(Silhouette, ReceiverSeesOneFirstThenSixteenNext) {
    CallLog log;
    body(V3d(0, 0, 1), 0.2).getSilhouette(world(), V3f(0, 0, 1), log);
    body(V3d(1, 0, 1), 0.2).getSilhouette(world(), V3f(0, 0, 1), log);
    std::string loop = "F" + std::string(16, 'N');
    EXPECT_EQ(log.calls, loop + loop);
}

// Each corner is c + float(r * (b cos + a sin)): the angle advances in double,
// cos and sin are rounded to float, and the offset is rounded to float only
// after the double radius has scaled it. With the light overhead, a and b are
// the exact axes (-1, 0, 0) and (0, -1, 0).
TEST_F(Silhouette, CornersRoundOnceAfterTheDoubleRadius) {
    const double r = 0.1234567890123;
    const V3d centre(0.3, -0.7, 1.9);
    silhoutteAccum loop = loopOf(body(centre, r), V3f(0, 0, 1));
    ASSERT_EQ(loop.points.size(), size_t(kLoopPoints));
    V3f c(centre);
    double theta = 0.0;
    int differsFromFloatRadius = 0;
    for (int k = 0; k < 16; k++) {
        float cosT = float(std::cos(theta)), sinT = float(std::sin(theta));
        float x = c.x + float(r * -sinT);
        float y = c.y + float(r * -cosT);
        EXPECT_EQ(loop.points[k].x, x) << "corner " << k;
        EXPECT_EQ(loop.points[k].y, y) << "corner " << k;
        EXPECT_EQ(loop.points[k].z, c.z) << "corner " << k;
        // The same corner with the radius rounded to float first.
        if (c.x + float(r) * -sinT != x || c.y + float(r) * -cosT != y)
            differsFromFloatRadius++;
        theta += kStep;
    }
    // The case tells the two roundings apart, so it can catch the wrong one.
    EXPECT_GT(differsFromFloatRadius, 0);
}

TEST_F(Silhouette, ZeroRadiusGivesTheCentreSeventeenTimes) {
    world().modelMat[3] = qel::Vector4dT<float>(0.5f, -2, 4, 1);
    silhoutteAccum loop = loopOf(body(V3d(1, 2, 3), 0.0), qel::normalize(V3f(0.2f, -0.3f, 1)));
    ASSERT_EQ(loop.points.size(), size_t(kLoopPoints));
    for (const V3f& q : loop.points) {
        EXPECT_EQ(q.x, 1.5f);
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(q.z, 7.0f);
    }
}

// The loop around c, for lights of every kind: closed, finite, 16 corners
// pi/8 apart on the circle of radius r across the light, clockwise seen from
// the light: (p_k - c) x (p_k+1 - c) points along -L. The lights on and next
// to the y axis take the other reference axis.
TEST_F(Silhouette, LoopIsAClockwiseCircleAcrossEveryLight) {
    const V3f lights[] = {
        V3f(0, 0, 1),
        V3f(0, 0, -1),
        V3f(1, 0, 0),
        V3f(-1, 0, 0),
        qel::normalize(V3f(0.3f, -0.4f, 0.866f)),
        qel::normalize(V3f(-0.6f, 0.64f, 0.48f)),
        qel::normalize(V3f(0.2f, 0.9f, -0.1f)),
        V3f(0, 1, 0),
        V3f(0, -1, 0),
        qel::normalize(V3f(1e-4f, 1, 0)),  // below the switch to the x axis
        qel::normalize(V3f(0, -1, 1e-4f)), // below it
        qel::normalize(V3f(2e-3f, 1, 0)),  // above it
        qel::normalize(V3f(0, -1, 2e-3f)), // above it
        qel::normalize(V3f(1e-30f, 1, 0)), // squares underflow
    };
    const double r = 0.75;
    const V3f c(-2, 0.5, 1.25);
    const float chord = float(2 * r * std::sin(kStep / 2));
    for (const V3f& L : lights) {
        SCOPED_TRACE("light " + text(L));
        silhoutteAccum loop = loopOf(body(V3d(c), r), L);
        const std::vector<V3f>& p = loop.points;
        ASSERT_EQ(p.size(), size_t(kLoopPoints));
        EXPECT_EQ(p[16].x, p[0].x);
        EXPECT_EQ(p[16].y, p[0].y);
        EXPECT_EQ(p[16].z, p[0].z);
        for (int k = 0; k < 16; k++) {
            SCOPED_TRACE("corner " + std::to_string(k));
            ASSERT_TRUE(finite(p[k])) << text(p[k]);
            V3f d = p[k] - c, e = p[k + 1] - c;
            EXPECT_NEAR(qel::length(d), r, 1e-6);
            EXPECT_NEAR(qel::dot(d, L), 0.0, 1e-6);
            EXPECT_NEAR(qel::length(p[k + 1] - p[k]), chord, 1e-6);
            V3f turn = qel::normalize(qel::cross(d, e));
            EXPECT_NEAR(qel::dot(turn, L), -1.0, 1e-5);
        }
    }
}

TEST_F(Silhouette, SameLoopWhateverTheModelKindOrTheBodysOwnState) {
    const V3f L = qel::normalize(V3f(0.3f, -0.4f, 0.866f));
    drawObject plain = body(V3d(0.4, 0.6, 1.5), 0.17);
    silhoutteAccum reference = loopOf(plain, L);
    drawObject turned = plain;
    turned.orient[0] = V3d(0, 1, 0);
    turned.orient[1] = V3d(0, 0, 1);
    turned.orient[2] = V3d(1, 0, 0);
    turned.color = V3d(0.9, 0.1, 0.2);
    turned.vel = V3d(1, 2, 3);
    turned.spin = V3d(0.5, 0.25, 0.125);
    for (int kind = 0; kind < name_count(model_mode_names); kind++) {
        SCOPED_TRACE(model_mode_names[kind]);
        model_mode = kind;
        for (const drawObject& o : {plain, turned}) {
            silhoutteAccum loop = loopOf(o, L);
            ASSERT_EQ(loop.points.size(), reference.points.size());
            for (size_t k = 0; k < loop.points.size(); k++) {
                EXPECT_EQ(loop.points[k].x, reference.points[k].x);
                EXPECT_EQ(loop.points[k].y, reference.points[k].y);
                EXPECT_EQ(loop.points[k].z, reference.points[k].z);
            }
        }
    }
}

TEST_F(Silhouette, AccumulatorKeepsLoopsInOrderWithTheirStarts) {
    const V3f L(0, 0, 1);
    drawObject first = body(V3d(0, 0, 1), 0.1), second = body(V3d(2, 3, 4), 0.3);
    silhoutteAccum both;
    first.getSilhouette(world(), L, both);
    second.getSilhouette(world(), L, both);
    ASSERT_EQ(both.points.size(), size_t(2 * kLoopPoints));
    EXPECT_EQ(both.loopStarts, (std::vector<int>{0, kLoopPoints}));
    silhoutteAccum alone = loopOf(second, L);
    for (int k = 0; k < kLoopPoints; k++) {
        EXPECT_EQ(both.points[kLoopPoints + k].x, alone.points[k].x);
        EXPECT_EQ(both.points[kLoopPoints + k].y, alone.points[k].y);
        EXPECT_EQ(both.points[kLoopPoints + k].z, alone.points[k].z);
    }
    // Fed directly, it copies what it is given.
    silhoutteAccum direct;
    direct.silhoutte_first(V3f(1, 2, 3));
    direct.silhoutte_next(V3f(4, 5, 6));
    direct.silhoutte_first(V3f(7, 8, 9));
    ASSERT_EQ(direct.points.size(), size_t(3));
    EXPECT_EQ(direct.points[1].y, 5.0f);
    EXPECT_EQ(direct.points[2].z, 9.0f);
    EXPECT_EQ(direct.loopStarts, (std::vector<int>{0, 2}));
}

// The centre is pos times the model matrix, as a point, with its fourth
// component ignored: nothing is divided.
TEST_F(Silhouette, ModelMatrixPlacesTheCentre) {
    qel::mat4& m = world().modelMat;
    m = qel::mat4();
    m[0] = qel::Vector4dT<float>(0, 1, 0, 0);  // x -> y
    m[1] = qel::Vector4dT<float>(-1, 0, 0, 0); // y -> -x
    m[2] = qel::Vector4dT<float>(0, 0, 1, 0);
    m[3] = qel::Vector4dT<float>(10, 20, 30, 2);
    const double r = 0.5;
    silhoutteAccum loop = loopOf(body(V3d(1, 2, 3), r), V3f(0, 0, 1));
    ASSERT_EQ(loop.points.size(), size_t(kLoopPoints));
    V3f sum(0, 0, 0);
    for (int k = 0; k < 16; k++)
        sum += loop.points[k];
    V3f centre = sum / 16.0f;
    EXPECT_NEAR(centre.x, 8.0, 1e-5);
    EXPECT_NEAR(centre.y, 21.0, 1e-5);
    EXPECT_NEAR(centre.z, 33.0, 1e-5);
    // The frame follows the light, not the model matrix: c + r b, b = -y.
    EXPECT_FLOAT_EQ(loop.points[0].x, 8.0f);
    EXPECT_FLOAT_EQ(loop.points[0].y, 20.5f);
}

// A light along the y axis, where cross(L, y) vanishes, and lights close to
// it: the loop still lies on the circle of the body's radius across the
// light, clockwise seen from it. Within 1e-3 (the sine of the angle) of the
// axis the frame is built on the x axis, a = normalize(cross(L, x)), and the
// loop starts near c - r x; farther out the usual frame is used, which for
// the lights listed starts it near c + r x.
TEST_F(Silhouette, LightAlongTheYAxisStillGivesTheRightLoop) {
    struct Case {
        V3f L;
        V3f startDirection;
    };
    const Case cases[] = {
        {V3f(0, 1, 0), V3f(-1, 0, 0)},
        {V3f(0, -1, 0), V3f(-1, 0, 0)},
        {qel::normalize(V3f(5e-4f, 1, 0)), V3f(-1, 0, 0)},
        {qel::normalize(V3f(2e-3f, 1, 0)), V3f(1, 0, 0)},
        {qel::normalize(V3f(-5e-4f, -1, 0)), V3f(-1, 0, 0)},
        {qel::normalize(V3f(-2e-3f, -1, 0)), V3f(1, 0, 0)},
    };
    const double r = 0.25;
    const V3f c(1, 2, 3);
    for (const Case& t : cases) {
        SCOPED_TRACE("light " + text(t.L));
        silhoutteAccum loop = loopOf(body(V3d(c), r), t.L);
        ASSERT_EQ(loop.points.size(), size_t(kLoopPoints));
        V3f start = c + t.startDirection * float(r);
        EXPECT_NEAR(loop.points[0].x, start.x, 1e-3);
        EXPECT_NEAR(loop.points[0].y, start.y, 1e-3);
        EXPECT_NEAR(loop.points[0].z, start.z, 1e-3);
        for (int k = 0; k < 16; k++) {
            V3f d = loop.points[k] - c, e = loop.points[k + 1] - c;
            ASSERT_TRUE(finite(loop.points[k]));
            EXPECT_NEAR(qel::length(d), r, 1e-6);
            EXPECT_NEAR(qel::dot(d, t.L), 0.0, 1e-6);
            EXPECT_LT(qel::dot(qel::cross(d, e), t.L), 0.0f);
        }
    }
}

} // namespace
