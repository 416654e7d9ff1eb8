// The rotation ball's math (ui/arcball.h), without GL: the disc-to-sphere
// mapping, the grabbed point following the pointer, and the matrix staying a
// pure rotation in glLoadMatrixf's order.
#include "ui/arcball.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using V = qel::Vector3dT<float>;

// Absolute tolerance for each component or dot product. The values compared are about 1 in size,
// where a float step is roughly 1e-7, so this leaves room for several rounded operations.
static const float kTol = 1e-5f;

// Column-vector matrix m (GL order) times v.
static V apply(const float m[16], const V& v) {
    // Element (row, column) sits at m[column * 4 + row], so m[0], m[4] and m[8] form the top row.
    // Translation and the bottom row are left out here; pureRotation checks those.
    return V(m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
             m[2] * v.x + m[6] * v.y + m[10] * v.z);
}

// Compares component by component, not by distance. A NaN fails every <= and so counts as not
// near.
static ::testing::AssertionResult near(const V& a, const V& b, float tol = kTol) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Columns orthonormal, determinant +1, no translation or projection.
static ::testing::AssertionResult pureRotation(const float m[16], float tol = kTol) {
    V c[3] = {V(m[0], m[1], m[2]), V(m[4], m[5], m[6]), V(m[8], m[9], m[10])};
    // The diagonal pairs (i == j) check that each column has length 1, the others that two columns
    // are perpendicular.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if (std::fabs(qel::dot(c[i], c[j]) - (i == j ? 1.0f : 0.0f)) > tol)
                return ::testing::AssertionFailure()
                       << "columns " << i << " and " << j << " are not orthonormal";
    // A mirror image also has orthonormal columns, but its triple product is -1; this sign tells
    // the two apart.
    if (std::fabs(qel::dot(qel::cross(c[0], c[1]), c[2]) - 1) > tol)
        return ::testing::AssertionFailure() << "determinant is not +1";
    // Compared without tolerance: these elements must be exactly 0 and 1, not merely close.
    if (m[3] != 0 || m[7] != 0 || m[11] != 0 || m[12] != 0 || m[13] != 0 || m[14] != 0 ||
        m[15] != 1)
        return ::testing::AssertionFailure() << "not a linear 3 x 3 block";
    return ::testing::AssertionSuccess();
}

TEST(Arcball, StartsAtTheIdentity) {
    arcball ball;
    float m[16];
    rotationMatrix(ball.rotation, m);
    // In a 4 x 4 array the diagonal is at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f) << "element " << i;
}

TEST(Arcball, DiscPointsLiftOntoTheFrontHemisphere) {
    EXPECT_TRUE(near(ballPoint(0, 0), V(0, 0, 1)));
    // (0.3, 0.4) has length 0.5 and lifts to z = sqrt(0.75), about 0.866. (-0.7, 0.7) has squared
    // length 0.98, just inside the rim, where z is down to about 0.14.
    const float inside[][2] = {{0.5f, 0}, {0, -0.5f}, {0.3f, 0.4f}, {-0.7f, 0.7f}};
    for (const auto& p : inside) {
        V s = ballPoint(p[0], p[1]);
        EXPECT_FLOAT_EQ(s.x, p[0]);
        EXPECT_FLOAT_EQ(s.y, p[1]);
        EXPECT_GT(s.z, 0);
        EXPECT_NEAR(qel::length(s), 1, kTol);
    }
    // Outside the disc: the nearest rim point, in the same direction.
    EXPECT_TRUE(near(ballPoint(2, 0), V(1, 0, 0)));
    // (-3, 4) has length 5, so dividing by it gives (-0.6, 0.8) on the rim, with z = 0.
    EXPECT_TRUE(near(ballPoint(-3, 4), V(-0.6f, 0.8f, 0)));
}

struct dragCase {
    float from[2], to[2];
};

TEST(Arcball, TheGrabbedPointFollowsThePointer) {
    // Besides ordinary drags: one nearly across the whole disc (about 128 degrees), one that ends
    // where it began and must not turn the ball, and one that leaves the disc, whose target is the
    // rim point (1, 0, 0).
    const dragCase cases[] = {
        {{0, 0}, {0.5f, 0}},     {{0, 0}, {0, 0.5f}},          {{-0.4f, 0.2f}, {0.3f, -0.6f}},
        {{0.9f, 0}, {-0.9f, 0}}, {{0.1f, 0.1f}, {0.1f, 0.1f}}, {{0, 0}, {1.5f, 0}},
    };
    for (const dragCase& c : cases) {
        // A new ball for each case starts at the identity, so the matrix holds this drag's turn
        // alone and can be applied directly to the lifted start point.
        arcball ball;
        ball.begin(c.from[0], c.from[1]);
        ball.drag(c.to[0], c.to[1]);
        float m[16];
        rotationMatrix(ball.rotation, m);
        EXPECT_TRUE(near(apply(m, ballPoint(c.from[0], c.from[1])), ballPoint(c.to[0], c.to[1])))
            << "drag from (" << c.from[0] << ", " << c.from[1] << ") to (" << c.to[0] << ", "
            << c.to[1] << ")";
        EXPECT_TRUE(pureRotation(m));
    }
}

TEST(Arcball, AHorizontalDragTurnsAboutTheVerticalAxis) {
    arcball ball;
    ball.begin(0, 0);
    // x = sin(0.5) lifts to (sin 0.5, 0, cos 0.5), which is half a radian from the front point (0,
    // 0, 1) where the drag began.
    ball.drag(std::sin(0.5f), 0);
    float m[16];
    rotationMatrix(ball.rotation, m);
    // Half a radian about +y: the front point swings right, y stays put.
    EXPECT_TRUE(near(apply(m, V(0, 1, 0)), V(0, 1, 0)));
    EXPECT_TRUE(near(apply(m, V(0, 0, 1)), V(std::sin(0.5f), 0, std::cos(0.5f))));
    // The negative z fixes the direction of the turn: as the front swings right, the right side
    // swings to the back.
    EXPECT_TRUE(near(apply(m, V(1, 0, 0)), V(std::cos(0.5f), 0, -std::sin(0.5f))));
}

TEST(Arcball, ADragBuildsOnTheRotationItStartedFrom) {
    arcball ball;
    ball.begin(0, 0);
    ball.drag(0.6f, 0);
    quaternion first = ball.rotation;
    // The second drag starts from a ball already turned, at a point off the centre, so its axis
    // differs from the first drag's and the order of the two turns matters.
    ball.begin(0, -0.2f);
    ball.drag(0.3f, 0.5f);
    // Returning to where the second drag began gives back the first rotation.
    quaternion second = ball.rotation;
    // There is no new begin, so this still belongs to the second drag; back at its starting point,
    // the drag's own turn is nothing.
    ball.drag(0, -0.2f);
    EXPECT_NEAR(std::fabs(ball.rotation.w * first.w + ball.rotation.x * first.x +
                          ball.rotation.y * first.y + ball.rotation.z * first.z),
                1, kTol);
    // And the second drag's rotation is the first one followed by the drag's own turn.
    quaternion turn = rotationBetween(ballPoint(0, -0.2f), ballPoint(0.3f, 0.5f));
    V probe(0.2f, 0.3f, 0.9f);
    // The inner rotate acts first. The drag's turn is measured in the view's fixed axes, so it
    // comes after the earlier rotation; swapped, the probe would land elsewhere.
    EXPECT_TRUE(near(rotate(second, probe), rotate(turn, rotate(first, probe))));
}

TEST(Arcball, StaysAPureRotationOverManyDrags) {
    std::mt19937 random(7);
    // The range passes the disc's radius of 1, so points on the sphere and points pulled back to
    // the rim both occur.
    std::uniform_real_distribution<float> point(-1.2f, 1.2f);
    arcball ball;
    float m[16];
    // The ball is never reset: each begin goes on from the rotation the last drag left, so
    // rounding errors from 10000 drag steps could pile up in the quaternion.
    for (int drag = 0; drag < 2000; drag++) {
        ball.begin(point(random), point(random));
        for (int step = 0; step < 5; step++)
            ball.drag(point(random), point(random));
    }
    rotationMatrix(ball.rotation, m);
    EXPECT_TRUE(pureRotation(m));
    // The squared length must stay 1 as well, since the quaternion itself is carried from drag to
    // drag.
    EXPECT_NEAR(ball.rotation.w * ball.rotation.w + ball.rotation.x * ball.rotation.x +
                    ball.rotation.y * ball.rotation.y + ball.rotation.z * ball.rotation.z,
                1, kTol);
}

// Opposite vectors have a zero cross product, which gives no axis. Any axis perpendicular to them
// will do, so the test checks where the vector lands and not which axis was picked.
TEST(Arcball, OppositeVectorsGiveAHalfTurn) {
    // No single fixed axis serves all three pairs: a half turn about z reverses the first and
    // third, but leaves (0, 0, 1) where it is.
    const V pairs[][2] = {{V(1, 0, 0), V(-1, 0, 0)},
                          {V(0, 0, 1), V(0, 0, -1)},
                          {V(0.6f, 0.8f, 0), V(-0.6f, -0.8f, 0)}};
    for (const auto& p : pairs) {
        quaternion q = rotationBetween(p[0], p[1]);
        EXPECT_TRUE(near(rotate(q, p[0]), p[1]));
        float m[16];
        rotationMatrix(q, m);
        EXPECT_TRUE(pureRotation(m));
    }
}

TEST(Arcball, AMatrixGivesBackItsQuaternion) {
    // Includes half turns about each axis, where w vanishes and the other branches decide.
    const quaternion cases[] = {
        quaternion(),
        quaternion(0, 1, 0, 0),
        quaternion(0, 0, 1, 0),
        quaternion(0, 0, 0, 1),
        normalize(quaternion(0.1f, 0.7f, -0.2f, 0.3f)),
        normalize(quaternion(0.9f, -0.1f, 0.3f, 0.2f)),
        normalize(quaternion(-0.2f, 0.1f, 0.1f, -0.95f)),
    };
    for (const quaternion& q : cases) {
        float m[16];
        rotationMatrix(q, m);
        quaternion back = rotationOf(m);
        // q and -q are the same rotation.
        float d = q.w * back.w + q.x * back.x + q.y * back.y + q.z * back.z;
        // The dot product of two unit quaternions is the cosine of half the angle between their
        // rotations, so it reaches 1 in size only when both describe the same one.
        EXPECT_NEAR(std::fabs(d), 1, kTol)
            << "quaternion (" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
    }
}
