// The shadow map's light view without a GL context: the texture-from-world
// matrix for tilted, negated, overhead and grazing lights, and the resolution
// table behind "Resolution:".
#include "shadows/map_params.h"

#include "live/settings.h"
#include "scene/flatten.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vec3 = qel::Vector3dT<float>;
using vec4 = qel::Vector4dT<float>;

// Lights that are not parallel to the ground, some from below.
const vec3 kLights[] = {
    qel::normalize(vec3(0.3f, 0.2f, 0.9f)),  qel::normalize(vec3(-0.5f, 0.4f, 0.7f)),
    qel::normalize(vec3(0.6f, -0.6f, 0.5f)), qel::normalize(vec3(-0.2f, -0.9f, 0.3f)),
    qel::normalize(vec3(0.4f, 0.1f, -0.8f)), vec3(0, 0, 1),
};

// The view's map size comes from the global shadowmap_res when it is constructed, so the setting
// is put back to "High" before and after each test. A test that changes it then cannot affect the
// next one.
class LightView : public ::testing::Test {
protected:
    void SetUp() override { shadowmap_res = kResolutionHigh; }
    void TearDown() override { shadowmap_res = kResolutionHigh; }
};

// The tolerance is absolute and w is compared like the other components, with no perspective
// divide, so a matrix that scaled w would fail here.
void expectNear(const vec4& actual, const vec4& expected, float tolerance, const char* what) {
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ", component " << i;
}

TEST_F(LightView, MakeMatrixTakesTheCornersToTheUnitCubesCorners) {
    const vec3 corners[][2] = {
        {vec3(-1.5f, -1.5f, 3.0f), vec3(1.5f, 1.5f, 0.0f)},
        {vec3(-1.0f, 2.0f, 5.0f), vec3(3.0f, -1.0f, 0.5f)},
    };
    for (const vec3& L : kLights) {
        for (const auto& ab : corners) {
            // Points are row vectors multiplied from the left. In both pairs corner a is the
            // higher one, so depth runs from 0 at the top to 1 at the bottom. The second pair also
            // has a.y above b.y, which covers an axis that runs backwards.
            const qel::mat4 m = makeMatrix(ab[0], ab[1], vec3(1, 0, 0), vec3(0, 1, 0), L);
            expectNear(ab[0] * m, vec4(0, 0, 0, 1), 1e-5f, "corner a");
            expectNear(ab[1] * m, vec4(1, 1, 1, 1), 1e-5f, "corner b");
        }
    }
}

// Sliding a point along the light must leave x and y alone, or an occluder and the ground it
// shades would land on different texels. Depth must ignore u and v, so it is constant over planes
// parallel to the ground.
TEST_F(LightView, EachCoordinateIgnoresTwoOfTheAxes) {
    const vec3 a(-1.0f, 2.0f, 5.0f), b(3.0f, -1.0f, 0.5f), p(0.3f, -0.2f, 1.7f);
    const vec3 u(1, 0, 0), v(0, 1, 0);
    for (const vec3& L : kLights) {
        const qel::mat4 m = makeMatrix(a, b, u, v, L);
        const vec4 at = p * m, alongU = (p + u) * m, alongV = (p + v) * m, alongL = (p + L) * m;
        EXPECT_NEAR(alongV.x, at.x, 1e-5f);
        EXPECT_NEAR(alongL.x, at.x, 1e-5f);
        EXPECT_NEAR(alongU.y, at.y, 1e-5f);
        EXPECT_NEAR(alongL.y, at.y, 1e-5f);
        EXPECT_NEAR(alongU.z, at.z, 1e-5f);
        EXPECT_NEAR(alongV.z, at.z, 1e-5f);
    }
}

TEST_F(LightView, GroundCentreAndThePointTheBoxHeightAboveIt) {
    const vec3 boxes[] = {kShadowMapBox, vec3(2.0f, 1.0f, 4.0f)};
    const double grounds[] = {0.0, 0.5, -1.25};
    for (const vec3& L : kLights) {
        for (const vec3& E : boxes) {
            for (double g : grounds) {
                const shadowMapParameters view(L, E, g);
                const float gf = static_cast<float>(g);
                expectNear(vec3(0, 0, gf) * view.texFmWorld, vec4(0.5f, 0.5f, 1, 1), 1e-5f,
                           "ground centre");
                // The top point slides down the light to -(L.x / L.z) * E.z on the ground. E.x and
                // E.y are half widths, hence the factor 0.5, while E.z is the full height. For L
                // along (0.3, 0.2, 0.9) and E = (2, 1, 4), x is 0.5 - 0.5 * (1/3) * 4 / 2 = 0.167.
                // Strongly tilted lights give values outside 0 to 1.
                const vec4 top(0.5f - 0.5f * (L.x / L.z) * E.z / E.x,
                               0.5f - 0.5f * (L.y / L.z) * E.z / E.y, 0, 1);
                expectNear(vec3(0, 0, gf + E.z) * view.texFmWorld, top, 1e-5f, "top centre");
            }
        }
    }
}

TEST_F(LightView, CornersOfTheBoxFollowTheLight) {
    const vec3 L = kLights[1];
    const shadowMapParameters view(L, kShadowMapBox, 0.5);
    EXPECT_NEAR(view.lightOffset.x, L.x / L.z * 3.0f, 1e-5f);
    EXPECT_NEAR(view.lightOffset.y, L.y / L.z * 3.0f, 1e-5f);
    EXPECT_NEAR(view.lightOffset.z, 3.0f, 1e-5f);
    // The light corner is the ground's (-1.5, -1.5) corner moved up the light by lightOffset. Here
    // L.x / L.z is -5/7, so the offset is about -2.143 and the corner about -3.643. Its height is
    // the ground's 0.5 plus 3.
    EXPECT_NEAR(view.lightCorner.x, view.lightOffset.x - 1.5f, 1e-6f);
    EXPECT_NEAR(view.lightCorner.y, view.lightOffset.y - 1.5f, 1e-6f);
    EXPECT_NEAR(view.lightCorner.z, 3.5f, 1e-6f);
    EXPECT_EQ(view.groundCorner.x, 1.5f);
    EXPECT_EQ(view.groundCorner.y, 1.5f);
    EXPECT_EQ(view.groundCorner.z, 0.5f);
    EXPECT_EQ(view.extent.z, 3.0f);
}

// The tilt enters only through L.x / L.z and L.y / L.z, where the sign cancels.
TEST_F(LightView, ALightAndItsNegationGiveTheSameMatrix) {
    for (const vec3& L : kLights) {
        const shadowMapParameters forward(L, kShadowMapBox, 0.25),
            backward(-L, kShadowMapBox, 0.25);
        for (int i = 0; i < 16; i++)
            EXPECT_NEAR(forward.texFmWorld.data()[i], backward.texFmWorld.data()[i], 1e-6f)
                << "float " << i;
    }
}

TEST_F(LightView, OverheadLightRows) {
    const shadowMapParameters view(vec3(0, 0, 1), kShadowMapBox, 0.0);
    // Rows as applied to column vectors, i.e. the columns of the row-vector form.
    const float expected[3][4] = {{1 / (2 * kShadowMapBox.x), 0, 0, 0.5f},
                                  {0, 1 / (2 * kShadowMapBox.y), 0, 0.5f},
                                  {0, 0, -1 / kShadowMapBox.z, 1}};
    // The indices are swapped because the table is written for column vectors: the depth offset
    // expected[2][3] is texFmWorld[3][2].
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 4; col++)
            EXPECT_NEAR(view.texFmWorld[col][row], expected[row][col], 1e-6f)
                << "row " << row << ", column " << col;
    // A last column of 0, 0, 0, 1 keeps w at 1, so the mapping is affine.
    for (int row = 0; row < 3; row++)
        EXPECT_EQ(view.texFmWorld[row][3], 0.0f);
    EXPECT_EQ(view.texFmWorld[3][3], 1.0f);
}

TEST_F(LightView, ResolutionFollowsTheSetting) {
    const int expected[] = {512, 128, 32}; // "High", "Med", "Low"
    // The table needs one entry for each resolution name, in the same order. The setting must be
    // assigned before the view is built.
    for (int res = 0; res < name_count(shadowmap_res_names); res++) {
        shadowmap_res = res;
        const shadowMapParameters view(vec3(0, 0, 1), kShadowMapBox, 0.0);
        EXPECT_EQ(view.xres, expected[res]) << shadowmap_res_names[res];
        EXPECT_EQ(view.yres, expected[res]) << shadowmap_res_names[res];
        EXPECT_EQ(shadowMapResolution(res), expected[res]);
    }
}

TEST(LightViewDeathTest, AnUnknownResolutionIsFatalWithAMessage) {
    // With three names, the count itself is the first index past the end.
    EXPECT_DEATH(shadowMapResolution(name_count(shadowmap_res_names)),
                 "no resolution for \"Resolution:\" index 3");
    EXPECT_DEATH(shadowMapResolution(-1), "no resolution for \"Resolution:\" index -1");
}

TEST_F(LightView, AGrazingLightStaysFinite) {
    // Three lights have z exactly 0, where L.x / L.z cannot be used, and two lie within the limit
    // on either side of zero.
    const vec3 grazing[] = {vec3(1, 0, 0), vec3(0.6f, 0.8f, 0), vec3(0, 1, 0),
                            vec3(0.8f, 0, 0.5f * kMinLightZ), vec3(0, -0.8f, -0.5f * kMinLightZ)};
    for (const vec3& L : grazing) {
        const shadowMapParameters view(L, kShadowMapBox, 0.0);
        for (int i = 0; i < 16; i++)
            EXPECT_TRUE(std::isfinite(view.texFmWorld.data()[i])) << "float " << i;
        // The light the view was built for is the guarded one.
        const vec3 guarded = guardLightZ(L);
        EXPECT_EQ(std::fabs(view.lightDir.z), kMinLightZ);
        EXPECT_EQ(view.lightDir.x, guarded.x);
        EXPECT_EQ(view.lightDir.y, guarded.y);
        EXPECT_EQ(view.lightDir.z, guarded.z);
        // Still a light view: the ground's centre is the map's centre.
        expectNear(vec3(0, 0, 0) * view.texFmWorld, vec4(0.5f, 0.5f, 1, 1), 1e-3f, "ground centre");
    }
}

} // namespace
