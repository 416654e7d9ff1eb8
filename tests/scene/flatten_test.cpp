// The flattening matrix, with no GL: its table, where it puts points, and the
// guard for a light that grazes the ground.
#include "scene/flatten.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V3 = qel::Vector3dT<float>;

TEST(Flatten, LightOverheadOnlyReplacesTheHeight) {
    qel::mat4 m = make_flatten(0.002, V3(0, 0, 1));
    for (V3 p : {V3(1, 2, 3), V3(-4, 0.5f, 0), V3(0.25f, -7, -1)}) {
        qel::Vector4dT<float> q = p * m;
        EXPECT_EQ(q.x, p.x);
        EXPECT_EQ(q.y, p.y);
        EXPECT_FLOAT_EQ(q.z, 0.002f);
        EXPECT_EQ(q.w, 1);
    }
}

TEST(Flatten, MatrixAsTabled) {
    V3 dir(0.3f, -0.4f, 0.5f);
    double h = 0.25;
    qel::mat4 m = make_flatten(h, dir);
    float k = 1.0f / dir.z;
    V3 d(dir.x * k, dir.y * k, dir.z * k);
    const float* f = m.data();
    const float expected[16] = {1,
                                0,
                                0,
                                0,
                                0,
                                1,
                                0,
                                0,
                                -d.x,
                                -d.y,
                                1 - d.z,
                                0,
                                float(h * d.x),
                                float(h * d.y),
                                float(h * d.z),
                                1};
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(f[i], expected[i]) << "float " << i;
}

TEST(Flatten, PointsLandOnThePlaneAlongTheLight) {
    const V3 lights[] = {V3(0.6f, 0, 0.8f), V3(-0.36f, 0.48f, 0.8f), V3(0, -0.6f, -0.8f)};
    for (V3 dir : lights) {
        qel::mat4 m = make_flatten(0.5, dir);
        V3 p(0.3f, -0.2f, 2.0f);
        qel::Vector4dT<float> q = p * m;
        EXPECT_NEAR(q.z, 0.5, 1e-6);
        // The move from p to its image is parallel to the light.
        V3 move(q.x - p.x, q.y - p.y, q.z - p.z);
        V3 c = qel::cross(move, dir);
        EXPECT_NEAR(qel::length(c), 0, 1e-5);
    }
}

TEST(Flatten, GrazingLightStaysFinite) {
    const V3 lights[] = {V3(1, 0, 0), V3(0, -1, 0), V3(0.6f, 0.8f, -0.0f), V3(1, 0, 1e-6f),
                         V3(1, 0, -1e-6f)};
    for (V3 dir : lights) {
        qel::mat4 m = make_flatten(0.002, dir);
        for (int i = 0; i < 16; i++)
            EXPECT_TRUE(std::isfinite(m.data()[i])) << "float " << i;
        // Shadows stretch far away, on the side away from the light.
        qel::Vector4dT<float> q = V3(0, 0, 1) * m;
        EXPECT_NEAR(q.z, 0.002, 1e-3);
        EXPECT_GT(std::fabs(q.x) + std::fabs(q.y), 1000.0f);
    }
    // The guard keeps the sign and treats 0 (either sign) as positive.
    EXPECT_EQ(guardLightZ(V3(1, 0, 0)).z, kMinLightZ);
    EXPECT_EQ(guardLightZ(V3(1, 0, -0.0f)).z, kMinLightZ);
    EXPECT_EQ(guardLightZ(V3(1, 0, -1e-6f)).z, -kMinLightZ);
    EXPECT_EQ(guardLightZ(V3(1, 0, 0.5f)).z, 0.5f);
}

} // namespace
