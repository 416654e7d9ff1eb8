// The ray-traced reference without GL: the shadow of one finely tessellated
// sphere on the ground, seen straight from above, against the ellipse that
// light at that tilt casts; the start offset of the ray toward the light;
// which cones toward the light nothing can block; and the classing of
// pixels against the truth.
#include "reference/accuracy.h"
#include "reference/soft.h"
#include "reference/tracer.h"
#include "reference/test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A view straight down from above: x and y over -half..half, depth 0 at
// z = top, 1 at z = bottom (row vectors, as glOrtho's matrix transposed).
struct downView {
    float half, top, bottom;
    int pixels;

    traceView view() const {
        traceView v;
        v.clipFromWorld = qel::mat4::identity();
        v.clipFromWorld[0][0] = 1 / half;
        v.clipFromWorld[1][1] = 1 / half;
        v.clipFromWorld[2][2] = -2 / (top - bottom);
        v.clipFromWorld[3][2] = (top + bottom) / (top - bottom);
        v.width = v.height = pixels;
        return v;
    }
    float depthAt(float z) const { return (top - z) / (top - bottom); }
    float worldAt(int pixel) const {
        return (float(pixel) + 0.5f) / float(pixels) * 2 * half - half;
    }
};

class SphereShadow : public ::testing::TestWithParam<double> {};

// One sphere of radius 0.5 with its centre 2.5 above the ground, the light
// tilted along +x: its shadow on the ground is an ellipse of half-axes r
// across and r / cos(tilt) along, centred h tan(tilt) from under the sphere
// (far enough that the sphere, seen from above, hides none of it). The
// pixels in true shadow are counted against the ellipse shrunk and grown by
// a pixel's diagonal.
TEST_P(SphereShadow, GroundShadowIsTheLightsEllipse) {
    const double tilt = GetParam() * M_PI / 180;
    const float r = 0.5f, h = 2.5f;
    exactScene scene;
    scene.setGround(groundSquare(20));
    scene.setMesh(0, unitSphere());
    scene.setBodies(0, {placement(r, V3f(0, 0, h))});
    const downView down{8, 10, -1, 800};
    std::vector<float> depth(size_t(down.pixels) * down.pixels);
    for (int y = 0; y < down.pixels; y++)
        for (int x = 0; x < down.pixels; x++) {
            const float wx = down.worldAt(x), wy = down.worldAt(y);
            const float inside = r * r - wx * wx - wy * wy;
            depth[size_t(y) * down.pixels + x] =
                down.depthAt(inside > 0 ? h + std::sqrt(inside) : 0);
        }
    const V3f towardLight(float(std::sin(tilt)), 0, float(std::cos(tilt)));
    std::vector<std::uint8_t> truth;
    scene.trace(down.view(), depth.data(), towardLight, &truth);

    long groundShadow = 0, sphereShadow = 0, away = 0, lit = 0;
    for (int y = 0; y < down.pixels; y++)
        for (int x = 0; x < down.pixels; x++) {
            const std::uint8_t t = truth[size_t(y) * down.pixels + x];
            const bool onSphere =
                down.worldAt(x) * down.worldAt(x) + down.worldAt(y) * down.worldAt(y) < r * r;
            groundShadow += t == truth_shadow && !onSphere;
            sphereShadow += t == truth_shadow && onSphere;
            away += t == truth_away;
            lit += t == truth_lit;
            EXPECT_NE(t, truth_sky);
        }
    const double pixel = 2.0 * down.half / down.pixels, diagonal = pixel * std::sqrt(2.0);
    const double a = r / std::cos(tilt), b = r;
    const double inner = M_PI * (a - diagonal) * (b - diagonal) / (pixel * pixel);
    const double outer = M_PI * (a + diagonal) * (b + diagonal) / (pixel * pixel);
    EXPECT_GE(groundShadow, inner);
    EXPECT_LE(groundShadow, outer);
    // The sphere shades none of its own side toward the light; seen from
    // above, the part turned from a tilted light is a crescent.
    EXPECT_EQ(sphereShadow, 0);
    EXPECT_EQ(away > 0, tilt > 0);
    EXPECT_GT(lit, down.pixels * down.pixels / 2);
}

INSTANTIATE_TEST_SUITE_P(LightTilts, SphereShadow, ::testing::Values(30.0, 45.0, 60.0, 65.0));

// A body resting on the ground shades the ground right next to its contact,
// and the lifted start keeps a lit surface from shading itself.
TEST(ShadowRay, StartsClearOfItsSurfaceButUnderARestingBody) {
    exactScene scene;
    scene.setGround(groundSquare(20));
    scene.setMesh(0, unitSphere());
    const float r = 0.1f; // the bodies' smallest radius
    scene.setBodies(0, {placement(r, V3f(0, 0, r))});
    const V3f up(0, 0, 1);
    const float lift = kShadowRayLift;
    EXPECT_TRUE(scene.blocked(V3f(0.01f, 0, lift), up));
    EXPECT_TRUE(scene.blocked(V3f(0.001f, 0.001f, lift), up));
    EXPECT_FALSE(scene.blocked(V3f(0.2f, 0, lift), up));
    // The sphere's top, lifted along its normal, sees the light.
    EXPECT_FALSE(scene.blocked(V3f(0, 0, 2 * r + lift), up));
}

// The instances move with their transforms; the mesh stays.
TEST(ShadowRay, MovedBodiesMoveTheirShadows) {
    exactScene scene;
    scene.setGround(groundSquare(20));
    scene.setMesh(0, unitSphere());
    const V3f up(0, 0, 1), ground(1, 0, 0.001f);
    scene.setBodies(0, {placement(0.3f, V3f(0, 0, 1))});
    EXPECT_FALSE(scene.blocked(ground, up));
    scene.setBodies(0, {placement(0.3f, V3f(1, 0, 1))});
    EXPECT_TRUE(scene.blocked(ground, up));
    scene.setBodies(0, {});
    EXPECT_FALSE(scene.blocked(ground, up));
}

// A cone toward the light that coneClear finds clear has no ray that hits
// anything: from points on the ground and in the air around bodies of three
// sizes (one squashed and turned), under lights of several tilts and sizes,
// every one of many rays across the cone leaves the scene. Most points away
// from the shadows are found clear, and none whose central ray is blocked;
// a cone that reaches below the horizon never is.
TEST(ConeClear, NoRayOfAClearConeHitsAnything) {
    exactScene scene;
    scene.setGround(groundSquare(20));
    scene.setMesh(0, unitSphere());
    qel::mat4 squashed = placement(0.6f, V3f(-1.5f, 1, 1.2f));
    squashed[2][2] = 0.2f;
    squashed[0][1] = 0.3f;
    scene.setBodies(
        0, {placement(0.1f, V3f(0, 0, 0.1f)), placement(0.5f, V3f(1.5f, -0.5f, 2)), squashed});
    constexpr double kDegree = M_PI / 180;
    constexpr int kRays = 256;
    for (const double tilt : {20.0, 45.0, 70.0})
        for (const float sizeDegrees : {0.5f, 3.0f, 10.0f}) {
            SCOPED_TRACE(testing::Message() << "tilt " << tilt << ", size " << sizeDegrees);
            const V3f toward = qel::normalize(
                V3f(float(std::sin(tilt * kDegree)), 0.3f, float(std::cos(tilt * kDegree))));
            const float halfAngle = float(sizeDegrees / 2 * kDegree);
            int clear = 0, points = 0;
            for (float x = -4; x <= 4; x += 0.25f)
                for (float y = -3; y <= 3; y += 0.25f)
                    for (const float z : {kShadowRayLift, 0.7f, 1.6f}) {
                        const V3f from(x, y, z);
                        points++;
                        if (!scene.coneClear(from, toward, halfAngle))
                            continue;
                        clear++;
                        ASSERT_FALSE(scene.blocked(from, toward)) << x << ", " << y << ", " << z;
                        for (int k = 0; k < kRays; k++)
                            ASSERT_FALSE(scene.blocked(
                                from, lightDiscDirection(toward, sizeDegrees, k, 0.37f, 0.61f)))
                                << x << ", " << y << ", " << z << ", ray " << k;
                    }
            EXPECT_GT(clear, points / 2);
            EXPECT_LT(clear, points);
        }
    const V3f low = qel::normalize(V3f(1, 0, 0.02f));
    EXPECT_FALSE(scene.coneClear(V3f(5, 5, 1), low, float(2 * kDegree)))
        << "a cone that dips below the horizon";
}

// Every pairing of what the picture shows and what the rays found, one pixel
// each: a pixel is shown shadowed when its colour lies nearer the technique's
// fully shadowed one than "None"'s, and indistinct where those two cannot
// be told apart.
TEST(Classing, EachPixelByWhereItLiesBetweenLitAndShadowed) {
    struct row {
        int none, dark, shown; // each channel's value in the three pictures
        std::uint8_t truth;
        std::uint8_t expected;
    };
    const row rows[] = {
        {200, 40, 200, truth_lit, class_lit},
        {200, 40, 121, truth_lit, class_lit},          // just above half way
        {200, 40, 119, truth_lit, class_false_shadow}, // just below
        {200, 40, 40, truth_shadow, class_shadowed},
        {200, 40, 10, truth_shadow, class_shadowed}, // darker than the darkest: clamped
        {200, 40, 121, truth_shadow, class_missed},
        {200, 40, 40, truth_away, class_left_out},
        {200, 40, 40, truth_sky, class_left_out},
        {200, 40, 200, truth_unmatched, class_left_out},
        // Lit and shadowed 24 of 765 apart: too close to read, never an error.
        {28, 20, 20, truth_lit, class_indistinct},
        {28, 20, 28, truth_shadow, class_indistinct},
    };
    std::vector<std::uint8_t> none, dark, technique, truth, expected;
    for (const row& r : rows) {
        none.insert(none.end(), 3, std::uint8_t(r.none));
        dark.insert(dark.end(), 3, std::uint8_t(r.dark));
        technique.insert(technique.end(), 3, std::uint8_t(r.shown));
        truth.push_back(r.truth);
        expected.push_back(r.expected);
    }
    std::vector<std::uint8_t> classes;
    const accuracyFigures f = classifyPixels(technique, none, dark, truth, &classes);
    EXPECT_EQ(classes, expected);
    EXPECT_EQ(f.facing, 8);
    EXPECT_EQ(f.falseShadow, 1);
    EXPECT_EQ(f.missed, 1);
    EXPECT_EQ(f.indistinct, 2);
    EXPECT_EQ(f.trulyShadowed, 4);
    EXPECT_DOUBLE_EQ(f.wrongPercent(), 25.0);
    EXPECT_EQ(accuracyLine("Shadow Maps", f),
              "Shadow Maps: wrong 25.00 %, false 12.50 %, missed 12.50 %, indistinct 25.00 % of 8 "
              "pixels facing the light");
    std::vector<std::uint8_t> picture(technique);
    errorPicture(classes, &picture);
    EXPECT_EQ(picture[2 * 3 + 0], 255); // false shadow: red
    EXPECT_EQ(picture[2 * 3 + 2], 0);
    EXPECT_EQ(picture[5 * 3 + 2], 255); // missed: blue
    EXPECT_EQ(picture[5 * 3 + 0], 0);
    EXPECT_LT(picture[0], technique[0]); // correct: dimmed
}

// The hard reading and the soft one against a reference that is all 0 or
// 1 (a light of no size) class every pixel alike.
TEST(Classing, HardAndSoftReadOnePictureAlike) {
    const int values[] = {0, 20, 40, 90, 110, 119, 121, 150, 200, 230};
    std::vector<std::uint8_t> none, dark, technique, truth;
    std::vector<float> reference;
    for (int darkValue : {20, 40, 190, 195})
        for (int shown : values)
            for (std::uint8_t t : {truth_lit, truth_shadow}) {
                none.insert(none.end(), 3, 200);
                dark.insert(dark.end(), 3, std::uint8_t(darkValue));
                technique.insert(technique.end(), 3, std::uint8_t(shown));
                truth.push_back(t);
                reference.push_back(t == truth_lit ? 1.0f : 0.0f);
            }
    std::vector<std::uint8_t> hardClasses, softClasses;
    const accuracyFigures hard = classifyPixels(technique, none, dark, truth, &hardClasses);
    const accuracyFigures soft =
        classifySoftPixels(technique, none, dark, truth, reference, &softClasses, nullptr);
    EXPECT_EQ(hardClasses, softClasses);
    EXPECT_EQ(hard.facing, soft.facing);
    EXPECT_EQ(hard.falseShadow, soft.falseShadow);
    EXPECT_EQ(hard.missed, soft.missed);
    EXPECT_EQ(hard.indistinct, soft.indistinct);
    EXPECT_GT(hard.indistinct, 0);
    EXPECT_GT(hard.falseShadow, 0);
}

} // namespace
