// Projected planar shadows through the real program: layer counting with and
// without the stencil buffer, the detail switches of both variants, the
// shadow at a body's foot, the full-viewport quad, and the state both
// techniques leave behind, also under a grazing light.
#include "shadows/projected.h"

#include "body_scene.h"

#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using bodyscene::body;
using bodyscene::groundGrey;
using bodyscene::V3d;

// One squashed layer keeps this much of the colour below it (black at 0.7 alpha).
const double kLayer = 0.3;
// The stencil variant's quad keeps this much.
const double kQuad = 1 - kShadowAlpha;
// The cleared background, (0.2, 0.3, 0.4), in 1/255 steps.
const RGBA kSky = {51, 77, 102, -1};

RGBA scaled(const RGBA& c, double f) {
    return RGBA{int(std::lround(c.r * f)), int(std::lround(c.g * f)), int(std::lround(c.b * f)),
                -1};
}

class Projected : public AppTest {};

TEST_F(Projected, SingleSphereShadowCountsItsTwoSidesUnlessDepthIsWritten) {
    // Depth writes off: the near and far sides both land, 0.3 * 0.3 everywhere.
    // On: the first side writes the plane's depth and the second fails GL_LESS
    // wherever its depth comes out the same, which is most of the shadow;
    // nowhere is it darker than the two layers.
    shadow_mode = kTechniqueProjected;
    const V3d centre(0.3, 1.5, 0.6);
    const double r = 0.2;
    place({body(centre, r)});
    const double g = groundGrey();
    struct Case {
        int depthWrites;
        double oneLayerShare, twoLayerShare; // at least
    };
    for (Case c : {Case{0, 0.0, 1.0}, Case{1, 0.75, 0.0}}) {
        SCOPED_TRACE(::testing::Message() << "depth writes " << c.depthWrites);
        shadow_detail3 = c.depthWrites;
        renderFrame();
        // The pixels wholly inside the square of half side 0.6 r around the
        // foot, inside the shadow. Seen this flat, a pixel row spans a fiftieth
        // of a unit of ground, so a pixel only touched by the square's edge
        // may reach past the sphere's shadow, a decagon of inner radius 0.9 r.
        const V3d low = worldToWindow(V3d(centre.x - 0.6 * r, centre.y - 0.6 * r, 0));
        const V3d high = worldToWindow(V3d(centre.x + 0.6 * r, centre.y + 0.6 * r, 0));
        const int x0 = int(std::ceil(low.x)), y0 = int(std::ceil(low.y));
        const int x1 = int(std::floor(high.x)), y1 = int(std::floor(high.y));
        std::vector<unsigned char> area = frameArea(x0, y0, x1 - x0, y1 - y0);
        int oneLayer = 0, twoLayers = 0, neither = 0;
        const int pixels = int(area.size() / 4);
        for (int i = 0; i < pixels; i++) {
            double grey = (area[4 * i] + area[4 * i + 1] + area[4 * i + 2]) / 3.0;
            if (std::abs(grey - kLayer * g) <= 3)
                oneLayer++;
            else if (std::abs(grey - kLayer * kLayer * g) <= 3)
                twoLayers++;
            else
                neither++;
        }
        ASSERT_GT(pixels, 100);
        EXPECT_EQ(neither, 0) << "pixels of another shade";
        EXPECT_GE(oneLayer, c.oneLayerShare * pixels) << "of " << pixels;
        EXPECT_GE(twoLayers, c.twoLayerShare * pixels) << "of " << pixels;
        EXPECT_NEAR(greyAt(V3d(centre.x + 1.3 * r, centre.y, 0)), g, 3);
    }
}

TEST_F(Projected, DetailsOneAndTwoChangeNothingWithoutTheStencil) {
    shadow_mode = kTechniqueProjected;
    place({body(V3d(0.3, 1.5, 0.6), 0.2), body(V3d(-0.5, 2.0, 0.9), 0.15)});
    renderFrame();
    std::vector<unsigned char> plain = viewportPixels();
    shadow_detail1 = shadow_detail2 = 1;
    renderFrame();
    EXPECT_TRUE(viewportPixels() == plain);
}

TEST_F(Projected, ShadowOfARestingBodyStartsAtItsFoot) {
    // Light 45 degrees toward +x: a sphere's shadow reaches from 1 + sqrt 2
    // radii beyond its foot (away from the light) to sqrt 2 - 1 radii past it.
    // On the ground half a radius in front of the foot that spans -2.22 r to
    // +0.22 r. Lifted by two radii, the shadow moves two radii further off and
    // leaves lit ground at the foot.
    const double theta = bodyscene::kPi / 4, r = 0.2;
    const V3d foot(0.3, 1.5, 0);
    light1Mat = bodyscene::lightTowardX(theta);
    const double lit = groundGrey(theta);
    struct Case {
        double lift;
        std::vector<double> dark, bright; // x offsets in radii from the foot
    };
    const Case cases[] = {{0.0, {0.0, -1.0, -1.8}, {0.6, -2.7}},
                          {2.0 * r, {-2.2, -3.0, -3.8}, {0.0, -1.0, 0.6, -4.7}}};
    for (int mode : {kTechniqueProjected, kTechniqueProjectedStencil})
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << ", lift " << c.lift);
            shadow_mode = mode;
            place({body(V3d(foot.x, foot.y, r + c.lift), r)});
            renderFrame();
            for (double dx : c.dark)
                EXPECT_LT(greyAt(V3d(foot.x + dx * r, foot.y - 0.5 * r, 0)), 0.5 * lit)
                    << dx << " radii";
            for (double dx : c.bright)
                EXPECT_NEAR(greyAt(V3d(foot.x + dx * r, foot.y - 0.5 * r, 0)), lit, 3)
                    << dx << " radii";
        }
}

// Two spheres whose shadows overlap under the overhead light: each shadow is
// two layers deep, the overlap four.
class TwoShadows : public AppTest {
protected:
    const V3d onlyA{-0.05, 1.5, 0}, overlap{0.2, 1.5, 0}, onlyB{0.45, 1.5, 0};
    const V3d openGround{1.2, 1.5, 0}, skyPoint{0.3, 20.0, 8.0};

    void SetUp() override {
        AppTest::SetUp();
        place({body(V3d(0.1, 1.5, 0.5), 0.2), body(V3d(0.3, 1.5, 0.9), 0.2)});
    }
};

TEST_F(TwoShadows, WithoutTheStencilOverlapsDarkenEachOther) {
    shadow_mode = kTechniqueProjected;
    renderFrame();
    EXPECT_NEAR(greyAt(onlyA), kLayer * kLayer * groundGrey(), 3);
    EXPECT_NEAR(greyAt(onlyB), kLayer * kLayer * groundGrey(), 3);
    EXPECT_NEAR(greyAt(overlap), std::pow(kLayer, 4) * groundGrey(), 3);
}

TEST_F(TwoShadows, StencilSwitchesDecideWhatTheQuadDarkens) {
    shadow_mode = kTechniqueProjectedStencil;
    const double g = groundGrey(), dark = kQuad * groundGrey();
    struct Case {
        int detail1, detail2;
        double onlyA, overlap, onlyB, openGround;
        bool skyDark;
    };
    const Case cases[] = {
        // Every counted pixel darkened once, however many layers.
        {0, 0, dark, dark, dark, g, false},
        // Double-shadow locations: the pixels counted exactly twice stay bright.
        {1, 0, g, dark, g, dark, true},
        // Stencil buffer shown: no quad, no shadow.
        {0, 1, g, g, g, g, false},
        {1, 1, g, g, g, g, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "details " << c.detail1 << c.detail2);
        shadow_detail1 = c.detail1;
        shadow_detail2 = c.detail2;
        renderFrame();
        EXPECT_NEAR(greyAt(onlyA), c.onlyA, 3);
        EXPECT_NEAR(greyAt(overlap), c.overlap, 3);
        EXPECT_NEAR(greyAt(onlyB), c.onlyB, 3);
        EXPECT_NEAR(greyAt(openGround), c.openGround, 3);
        EXPECT_TRUE(colorNear(pixelAt(skyPoint), c.skyDark ? scaled(kSky, kQuad) : kSky, 2));
    }
}

TEST_F(TwoShadows, StencilShadowsIgnoreDepthWritesInTheirShade) {
    shadow_mode = kTechniqueProjectedStencil;
    shadow_detail3 = 1;
    renderFrame();
    for (V3d p : {onlyA, overlap, onlyB})
        EXPECT_NEAR(greyAt(p), kQuad * groundGrey(), 3);
    EXPECT_NEAR(greyAt(openGround), groundGrey(), 3);
}

TEST_F(Projected, CalledOnItsOwnTheStencilCountClearsTheStencilFirst) {
    // Within a frame the frame's own clear serves; called over a stencil that
    // other drawing left, the count starts from 0 all the same.
    place({});
    renderFrame();
    bodyscene::leaveStencilCount();
    projectedStencilShadows projected;
    projected.stencilSquish(*mainObject, mainObject->flatten);
    EXPECT_EQ(bodyscene::nonZeroStencil(), 0);
}

TEST_F(Projected, BothVariantsLeaveTheTechniqueContractState) {
    place({body(V3d(0.3, 1.5, 0.6), 0.2), body(V3d(-0.5, 2.0, 0.9), 0.15)});
    struct Case {
        int mode, detail1, detail2, detail3;
    };
    for (Case c :
         {Case{kTechniqueProjected, 0, 0, 0}, Case{kTechniqueProjected, 0, 0, 1},
          Case{kTechniqueProjectedStencil, 0, 0, 0}, Case{kTechniqueProjectedStencil, 1, 0, 0},
          Case{kTechniqueProjectedStencil, 0, 1, 0}, Case{kTechniqueProjectedStencil, 0, 0, 1}}) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << c.mode << ", details " << c.detail1 << c.detail2 << c.detail3);
        shadow_mode = c.mode;
        shadow_detail1 = c.detail1;
        shadow_detail2 = c.detail2;
        shadow_detail3 = c.detail3;
        renderFrame(2);
        EXPECT_EQ(frameStateBreaches(), "");
    }
}

TEST_F(Projected, EachVariantRelabelsTheDetailBoxes) {
    struct Case {
        int mode;
        const char *first, *second, *third;
    };
    for (Case c : {Case{kTechniqueProjected, "", "", "Enable depth writes"},
                   Case{kTechniqueProjectedStencil, "Show double-shadow locations",
                        "Show stencil buffer", "Enable depth writes"}}) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode);
        shadow_mode = c.mode;
        renderFrame();
        bodyscene::expectDetailLabels(c.first, c.second, c.third);
    }
}

TEST_F(Projected, SwitchingTechniquesKeepsTheTicks) {
    // Ticks set under the stencil variant survive the decal and projected
    // labels, and the boxes still show them.
    shadow_mode = kTechniqueProjectedStencil;
    shadow_detail2 = 1;
    renderFrame();
    for (int mode : {kTechniqueDecal, kTechniqueProjected, kTechniqueProjectedStencil}) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        shadow_mode = mode;
        renderFrame();
        EXPECT_EQ(shadow_detail1, 0);
        EXPECT_EQ(shadow_detail2, 1);
        EXPECT_EQ(shadow_detail3, 0);
        EXPECT_EQ(check_detail2->live, &shadow_detail2);
    }
    bodyscene::expectDetailLabels("Show double-shadow locations", "Show stencil buffer",
                                  "Enable depth writes");
}

TEST_F(Projected, GrazingLightStaysFiniteAndErrorFree) {
    for (int mode : {kTechniqueProjected, kTechniqueProjectedStencil}) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode);
        bodyscene::expectGrazingLightHarmless(mode);
    }
}

// screenQuad on its own, in the program's window after a real frame.
class ScreenQuad : public AppTest {
protected:
    std::array<float, 16> matrix(GLenum which) {
        std::array<float, 16> m;
        glGetFloatv(which, m.data());
        return m;
    }
    GLint integer(GLenum which) {
        GLint v = 0;
        glGetIntegerv(which, &v);
        return v;
    }
};

TEST_F(ScreenQuad, DarkensWhereTheStencilPassesAndRestoresTheRest) {
    shadow_mode = kTechniqueNone;
    renderFrame();
    const std::array<GLint, 4> viewport = viewportBox();
    const int inX = viewport[0] + viewport[2] / 4, outX = viewport[0] + 3 * viewport[2] / 4;
    const int rowY = viewport[1] + viewport[3] / 2;
    struct Case {
        bool lighting;
        GLenum mode;
    };
    for (Case c : {Case{false, GL_MODELVIEW}, Case{true, GL_PROJECTION}}) {
        SCOPED_TRACE(::testing::Message() << "lighting " << c.lighting << ", mode " << c.mode);
        // Stencil 1 on the left half of the viewport, 0 elsewhere.
        glClearColor(1, 1, 1, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0], viewport[1], viewport[2] / 2, viewport[3]);
        glClearStencil(1);
        glClear(GL_STENCIL_BUFFER_BIT);
        glClearStencil(0);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 1, 255);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);

        // Something on both stacks to come back to; the depth test off.
        if (c.lighting)
            glEnable(GL_LIGHTING);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glTranslatef(1, 2, 3);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glRotatef(30, 0, 0, 1);
        glMatrixMode(c.mode);
        glDisable(GL_DEPTH_TEST);
        const std::array<float, 16> projection = matrix(GL_PROJECTION_MATRIX);
        const std::array<float, 16> modelview = matrix(GL_MODELVIEW_MATRIX);
        const GLint projectionDepth = integer(GL_PROJECTION_STACK_DEPTH);
        const GLint modelviewDepth = integer(GL_MODELVIEW_STACK_DEPTH);

        screenQuad(0.8);

        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_TRUE(greyNear(readPixel(inX, rowY), 51, 2));
        EXPECT_TRUE(greyNear(readPixel(outX, rowY), 255, 0));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(bool(glIsEnabled(GL_LIGHTING)), c.lighting);
        EXPECT_EQ(integer(GL_MATRIX_MODE), GLint(c.mode));
        EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), projectionDepth);
        EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
        EXPECT_EQ(matrix(GL_PROJECTION_MATRIX), projection);
        EXPECT_EQ(matrix(GL_MODELVIEW_MATRIX), modelview);

        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glDisable(GL_LIGHTING);
        glDisable(GL_STENCIL_TEST);
    }
}

} // namespace
