// The scripted moves without GL: every move is found by its name, starts at
// its start view, moves what it says at the rate it says and nothing else,
// and gives the same view for the same step every time.
#include "frame/moves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using vec = qel::Vector3dT<float>;

double distance(const vec& a, const vec& b) {
    return double(qel::length(a - b));
}

// The light's direction the world reads from the ball's matrix: its image of +z.
vec lightOf(const viewSetup& v) {
    const float* m = v.live.light1Mat.data();
    return vec(m[8], m[9], m[10]);
}

// A direction turned about the world's x axis by degrees, toward -y from +z.
vec turnedAboutX(const vec& d, double degrees) {
    const double a = degrees * qel::kPi / 180, c = std::cos(a), s = std::sin(a);
    return vec(d.x, float(d.y * c - d.z * s), float(d.y * s + d.z * c));
}

// A start away from the program's own, so that a move that ignored it shows.
viewSetup start() {
    viewSetup v;
    v.eye = vec(1.0f, -2.0f, 0.8f);
    v.yaw = 30;
    v.pitch = -20;
    v.live.light1Mat = lightRotation(25, 60);
    return v;
}

TEST(ScriptedMoves, EachIsFoundByItsNameAndListed) {
    for (int i = 0; i < kScriptedMoveCount; i++) {
        EXPECT_EQ(scriptedMoveNamed(kScriptedMoves[i].name), i);
        EXPECT_NE(std::string(scriptedMoveNames()).find(kScriptedMoves[i].name), std::string::npos);
        EXPECT_GT(std::strlen(kScriptedMoves[i].what), 0u);
    }
    EXPECT_EQ(scriptedMoveNamed("orbit"), -1);
    EXPECT_EQ(scriptedMoveNamed(""), -1);
}

// What each move changes over one second, against the start: the eye's
// travel along the start view's right, look and up, the heading's turn and
// the light's about the world's x axis.
struct moveCase {
    const char* move;
    double right, look, up; // units
    double yaw;             // degrees
    double light;           // degrees
};

TEST(ScriptedMoves, EachMovesWhatItSaysAtItsRate) {
    const moveCase cases[] = {
        {"slide", 0.5, 0, 0, 0, 0},
        {"fly", 0, 0.5, 0, 0, 0},
        {"turn", 0, 0, 0, 10, 0},
        {"light", 0, 0, 0, 0, 10},
    };
    const viewSetup from = start();
    const cameraFrame axes = viewFrame(from.yaw, from.pitch);
    const int second = int(std::lround(1 / kMoveStepSeconds));
    for (const moveCase& c : cases) {
        SCOPED_TRACE(c.move);
        const int m = scriptedMoveNamed(c.move);
        ASSERT_GE(m, 0);
        const viewSetup first = moveView(m, from, 0);
        EXPECT_EQ(distance(first.eye, from.eye), 0.0);
        EXPECT_EQ(first.yaw, from.yaw);
        EXPECT_EQ(first.live.light1Mat, from.live.light1Mat);
        const viewSetup v = moveView(m, from, second);
        const vec travel = v.eye - from.eye;
        EXPECT_NEAR(double(qel::dot(travel, axes.right)), c.right, 1e-5);
        EXPECT_NEAR(double(qel::dot(travel, axes.back * -1.0f)), c.look, 1e-5);
        EXPECT_NEAR(double(qel::dot(travel, axes.up)), c.up, 1e-5);
        EXPECT_NEAR(v.yaw - from.yaw, c.yaw, 1e-9);
        EXPECT_EQ(v.pitch, from.pitch);
        EXPECT_LT(distance(lightOf(v), turnedAboutX(lightOf(from), c.light)), 1e-5);
        // Half the time, half the way: the rate is steady.
        const viewSetup half = moveView(m, from, second / 2);
        EXPECT_NEAR(distance(half.eye, from.eye) * 2, distance(v.eye, from.eye), 1e-5);
        EXPECT_LT(distance(lightOf(half), turnedAboutX(lightOf(from), c.light / 2)), 1e-5);
        // The rest of the view stays the start's.
        EXPECT_EQ(v.live.shadow_mode, from.live.shadow_mode);
        EXPECT_EQ(v.steps, from.steps);
    }
}

// The light stays a pure rotation along the move, so that the world reads a
// unit direction from it.
TEST(ScriptedMoves, TheTurnedLightStaysARotation) {
    const int m = scriptedMoveNamed("light");
    for (int step : {1, 30, kMovePathSteps, 10 * kMovePathSteps}) {
        const qel::mat4 r = moveView(m, start(), step).live.light1Mat;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++) {
                double d = 0;
                for (int k = 0; k < 3; k++)
                    d += double(r[i][k]) * double(r[j][k]);
                EXPECT_NEAR(d, i == j ? 1.0 : 0.0, 1e-5) << step;
            }
    }
}

TEST(ScriptedMoves, TheSameStepIsTheSameView) {
    for (int m = 0; m < kScriptedMoveCount; m++)
        for (int step = 0; step <= kMovePathSteps; step += 7) {
            const viewSetup a = moveView(m, start(), step), b = moveView(m, start(), step);
            EXPECT_EQ(distance(a.eye, b.eye), 0.0);
            EXPECT_EQ(a.yaw, b.yaw);
            EXPECT_EQ(a.live.light1Mat, b.live.light1Mat);
        }
}

} // namespace
