// The soft reference without GL: the penumbra a sphere casts on the ground
// under a light with a size, against the width the light's angle makes over
// the distance to the caster; the progressive count's convergence; and the
// scoring of a technique's visibility against the reference.
#include "reference/accuracy.h"
#include "reference/soft.h"
#include "reference/test_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace {

// The light 45 degrees from overhead toward +x, so that a sphere's shadow
// lies on the ground beside it, clear of it.
const double kTilt = M_PI / 4;
const V3f kTowardLight(float(std::sin(kTilt)), 0, float(std::cos(kTilt)));
constexpr float kRadius = 0.3f;
// Points along a line of ground across the shadow, this far apart.
constexpr float kStep = 0.002f;
constexpr int kPoints = 500;

// A line of ground points (lifted as the reference lifts them) across the
// shadow of a sphere centred at height h: along y, through the shadow's
// centre, which lies h tan(tilt) from under the sphere, away from the light.
std::vector<V3f> lineAcrossShadow(float h) {
    std::vector<V3f> points;
    for (int i = 0; i < kPoints; i++)
        points.push_back(V3f(-h * float(std::tan(kTilt)), float(i) * kStep, kShadowRayLift));
    return points;
}

// The ground and one sphere centred at height h above its middle.
void sphereAbove(float h, exactScene* scene) {
    scene->setGround(groundSquare(20));
    scene->setMesh(0, unitSphere());
    scene->setBodies(0, {placement(kRadius, V3f(0, 0, h))});
}

// The visibility along that line from samples rays a point.
std::vector<float> visibilityAlong(float h, float lightSize, int samples) {
    exactScene scene;
    sphereAbove(h, &scene);
    const std::vector<V3f> points = lineAcrossShadow(h);
    const std::vector<std::uint8_t> truth(points.size(), truth_lit);
    softReference reference;
    reference.addSamples(scene, softReference::key{{h, lightSize}}, truth, points, kTowardLight,
                         lightSize, samples, samples);
    EXPECT_EQ(reference.samples(), samples);
    return reference.visibility();
}

// The penumbra's width along the line: from where the visibility first
// passes 0.1 to where it first passes 0.9.
double penumbraWidth(const std::vector<float>& visibility) {
    int first = -1, last = -1;
    for (int i = 0; i < int(visibility.size()); i++) {
        if (first < 0 && visibility[size_t(i)] > 0.1f)
            first = i;
        if (last < 0 && visibility[size_t(i)] > 0.9f)
            last = i;
    }
    EXPECT_GE(first, 1) << "the line starts in the umbra";
    EXPECT_GT(last, first) << "and leaves the penumbra within its length";
    return (last - first) * kStep;
}

struct penumbraCase {
    float height;    // the sphere's centre above the ground
    float lightSize; // degrees
};

class Penumbra : public ::testing::TestWithParam<penumbraCase> {};

// The penumbra spans the light's angle over the distance along the light
// from the sphere's outline to the ground (about the centre's, h / cos tilt):
// between 10 % and 90 % visibility, a disc's edge crossing covers about
// three fifths of that angle. So it grows with the light's size and with
// the caster's height alike.
TEST_P(Penumbra, SpansTheLightsAngleOverTheDistanceToTheCaster) {
    const penumbraCase c = GetParam();
    const double width = penumbraWidth(visibilityAlong(c.height, c.lightSize, kSoftSamples));
    const double full = c.height / std::cos(kTilt) * 2 * std::tan(c.lightSize * M_PI / 360);
    EXPECT_GT(width, 0.45 * full) << "full width " << full;
    EXPECT_LT(width, 0.8 * full) << "full width " << full;
}

INSTANTIATE_TEST_SUITE_P(HeightsAndSizes, Penumbra,
                         ::testing::Values(penumbraCase{1, 4}, penumbraCase{1, 8},
                                           penumbraCase{2, 4}, penumbraCase{2, 8}));

TEST(Penumbra, WidensWithTheLightsSizeAndTheCastersHeight) {
    const double low = penumbraWidth(visibilityAlong(1, 4, kSoftSamples));
    const double larger = penumbraWidth(visibilityAlong(1, 8, kSoftSamples));
    const double higher = penumbraWidth(visibilityAlong(2, 4, kSoftSamples));
    EXPECT_GT(larger, 1.6 * low);
    EXPECT_GT(higher, 1.6 * low);
}

// A point light (size 0) casts the hard shadow: every sample is the one ray
// toward the light's centre.
TEST(Penumbra, NoneFromAPointLight) {
    const std::vector<float> v = visibilityAlong(1, 0, 16);
    for (float share : v)
        EXPECT_TRUE(share == 0 || share == 1) << share;
}

double meanDifference(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); i++)
        sum += std::fabs(a[i] - b[i]);
    return sum / double(a.size());
}

// Added a few at a time, as the program adds them frame by frame, the
// samples come nearer a many-sample reference the more there are.
TEST(Progressive, ConvergesTowardManySamples) {
    const float h = 1.5f, size = 6;
    const std::vector<float> many = visibilityAlong(h, size, 4 * kSoftSamples);
    exactScene scene;
    sphereAbove(h, &scene);
    const std::vector<V3f> points = lineAcrossShadow(h);
    const std::vector<std::uint8_t> truth(points.size(), truth_lit);
    const softReference::key key{{h, size}};
    softReference reference;
    double previous = 1;
    for (int target : {4, 16, 64, kSoftSamples}) {
        while (reference.samples() < target)
            reference.addSamples(scene, key, truth, points, kTowardLight, size,
                                 kSoftSamplesPerFrame, target);
        ASSERT_EQ(reference.samples(), target);
        const double error = meanDifference(reference.visibility(), many);
        EXPECT_LT(error, previous) << target << " samples";
        previous = error;
    }
    EXPECT_LT(previous, 1.0 / 256) << "the default count is within its step of converged";
    // Anything moved: the count starts again.
    reference.addSamples(scene, softReference::key{{h + 1, size}}, truth, points, kTowardLight,
                         size, 1, kSoftSamples);
    EXPECT_EQ(reference.samples(), 1);
}

// Each pixel's visibility read between "None" and the full darkening, and
// scored against the reference's: the differences, the sums and the hard
// classes at 0.5.
TEST(SoftScore, VisibilityFromThePicturesAgainstTheReference) {
    struct row {
        int none, dark, shown; // each channel's value in the three pictures
        std::uint8_t truth;
        float reference;
        float difference; // expected: shown's visibility minus the reference's
        std::uint8_t expected;
    };
    const row rows[] = {
        {200, 20, 200, truth_lit, 1.0f, 0.0f, class_lit},
        {200, 20, 110, truth_shadow, 0.5f, 0.0f, class_lit},
        {200, 20, 20, truth_shadow, 0.0f, 0.0f, class_shadowed},
        {200, 20, 20, truth_lit, 0.75f, -0.75f, class_false_shadow},
        {200, 20, 155, truth_shadow, 0.25f, 0.5f, class_missed},
        {200, 20, 20, truth_away, 1.0f, 0.0f, class_left_out},
        {30, 25, 25, truth_lit, 1.0f, 0.0f, class_indistinct}, // too dim to read
    };
    std::vector<std::uint8_t> none, dark, shown, truth, expected;
    std::vector<float> reference;
    for (const row& r : rows) {
        none.insert(none.end(), 3, std::uint8_t(r.none));
        dark.insert(dark.end(), 3, std::uint8_t(r.dark));
        shown.insert(shown.end(), 3, std::uint8_t(r.shown));
        truth.push_back(r.truth);
        reference.push_back(r.reference);
        expected.push_back(r.expected);
    }
    std::vector<std::uint8_t> classes;
    std::vector<float> differences;
    const accuracyFigures f =
        classifySoftPixels(shown, none, dark, truth, reference, &classes, &differences);
    EXPECT_EQ(classes, expected);
    for (size_t i = 0; i < std::size(rows); i++)
        EXPECT_NEAR(differences[i], rows[i].difference, 1e-6) << "row " << i;
    EXPECT_EQ(f.scored, 5);
    EXPECT_NEAR(f.meanError(), (0.75 + 0.5) / 5, 1e-6);
    EXPECT_NEAR(f.rmse(), std::sqrt((0.75 * 0.75 + 0.5 * 0.5) / 5), 1e-6);
    EXPECT_NEAR(f.meanTooLight(), 0.5 / 5, 1e-6);
    // Over the reference's shadow and penumbra alone: the four rows below 1.
    EXPECT_EQ(f.shadeScored, 4);
    EXPECT_NEAR(f.meanShadeError(), (0.75 + 0.5) / 4, 1e-6);
    // The unreadable pixel counts among those facing the light, apart.
    EXPECT_EQ(f.facing, 6);
    EXPECT_EQ(f.indistinct, 1);
    EXPECT_EQ(f.falseShadow, 1);
    EXPECT_EQ(f.missed, 1);
    EXPECT_EQ(accuracyLine("PCSS", f).rfind(
                  "PCSS: mean error 0.250, rmse 0.403, in shade 0.312, wrong 33.33 %", 0),
              0u)
        << accuracyLine("PCSS", f);
    // The error view: too dark toward red, too light toward blue, grey at 0.
    std::vector<std::uint8_t> picture(shown);
    softErrorPicture(classes, differences, &picture);
    EXPECT_GT(picture[3 * 3 + 0], picture[3 * 3 + 2]);
    EXPECT_GT(picture[4 * 3 + 2], picture[4 * 3 + 0]);
    EXPECT_EQ(picture[0], picture[2]);
    EXPECT_LT(picture[6 * 3], shown[6 * 3]) << "left out: dimmed";
}

} // namespace
