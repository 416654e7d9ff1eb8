// Stencil shadow volumes through the real program: the shade of one and of two
// overlapping prisms, depth-pass against depth-fail counting with the eye
// outside and inside a prism, the prisms' length and cross-section (a sphere's
// for every model kind), the three detail switches, the culling of each pass,
// and the state left behind.
#include "shadows/volumes.h"

#include "live/camera.h"
#include "shadows/projected.h"
#include "ui/controls.h"

#include "body_scene.h"

#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using bodyscene::body;
using bodyscene::groundGrey;
using bodyscene::V3d;
using V3f = qel::Vector3dT<float>;

// A darkened pixel keeps this much of its colour.
const double kShadowKeep = 1 - kShadowAlpha;
// Each visible prism face blends this yellow over what lies behind it.
const double kVolumeAlpha = 0.2;

// The start camera: eye at (0.3, -1.5, 1), looking level along +y. A body
// hanging above the line of sight, its shadow disc on the ground ahead, and
// ground beyond the disc that the eye sees through the prism.
const V3d kBodyA(0.3, 1.0, 2.5);
const double kRadiusA = 0.3;
const V3d kDiscA(0.3, 1.0, 0);
const V3d kThroughA(0.3, 3.0, 0);
const V3d kOpenGround(-1.0, 3.0, 0);

// The lit ground grey behind n layers of the translucent yellow.
RGBA yellowed(double grey, int layers) {
    double rg = grey, b = grey;
    for (int i = 0; i < layers; i++) {
        rg = kVolumeAlpha * 255 + (1 - kVolumeAlpha) * rg;
        b = (1 - kVolumeAlpha) * b;
    }
    return RGBA{int(std::lround(rg)), int(std::lround(rg)), int(std::lround(b)), -1};
}

class Volumes : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        shadow_mode = kTechniqueVolumes;
    }
    void setDetails(int show, int depthFail, int skipBack) {
        shadow_detail1 = show;
        shadow_detail2 = depthFail;
        shadow_detail3 = skipBack;
    }
    // The stencil count at a world point, as the last frame left it.
    int stencilAt(const V3d& p) {
        int x, y;
        windowPixel(p, x, y);
        unsigned char s = 0;
        glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &s);
        return s;
    }
    // After one real frame, a frame of the world drawn with the given
    // technique, outside the table of the display callback but in the entry
    // state the callback gives; the result stays in the back buffer.
    void drawAfterARealFrame(shadowMethod& technique) {
        renderFrame();
        drawWith(technique);
    }
    RGBA backPixelAt(const V3d& p) {
        int x, y;
        windowPixel(p, x, y);
        return readPixel(x, y);
    }
    // The viewport of the frame under "None", for comparison.
    std::vector<unsigned char> litViewport() {
        shadow_mode = kTechniqueNone;
        renderFrame();
        shadow_mode = kTechniqueVolumes;
        return viewportPixels();
    }
};

TEST_F(Volumes, StripBoxesCarryTheTechniquesLabels) {
    set_shadow_detail_names("", "", "");
    renderFrame();
    EXPECT_EQ(check_detail1->name, "Show shadow volumes");
    EXPECT_EQ(check_detail2->name, "Use Carmack depth-flip");
    EXPECT_EQ(check_detail3->name, "Skip back faces");
}

// A second body hangs inside the first one's prism: under both the count is
// 2, under the first alone 1, and both pixels keep a fifth of the lit grey.
TEST_F(Volumes, OneShadowOrTwoKeepAFifthOfTheLitColour) {
    const V3d inBoth = kDiscA, inAOnly(kDiscA.x + 0.22, kDiscA.y, 0);
    place({body(kBodyA, kRadiusA), body(V3d(0.3, 1.0, 1.6), 0.15)});
    for (int depthFail : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "depth-fail " << depthFail);
        setDetails(0, depthFail, 0);
        renderFrame();
        EXPECT_EQ(stencilAt(inBoth), 2);
        EXPECT_EQ(stencilAt(inAOnly), 1);
        EXPECT_EQ(stencilAt(kOpenGround), 0);
        EXPECT_NEAR(greyAt(inBoth), kShadowKeep * groundGrey(), 2);
        EXPECT_NEAR(greyAt(inAOnly), kShadowKeep * groundGrey(), 2);
        EXPECT_NEAR(greyAt(kOpenGround), groundGrey(), 2);
    }
}

// With the light overhead and the eye outside every prism both counts agree
// on every pixel but a few where a prism face meets a surface at equal depth.
TEST_F(Volumes, DepthPassAndDepthFailAgreeWithTheEyeOutside) {
    const std::vector<unsigned char> lit = litViewport();
    setDetails(0, 0, 0);
    renderFrame();
    const std::vector<unsigned char> pass = viewportPixels();
    setDetails(0, 1, 0);
    renderFrame();
    const std::vector<unsigned char> fail = viewportPixels();
    ASSERT_EQ(pass.size(), fail.size());
    // The twenty bodies of seed 1 shadow the ground and each other.
    EXPECT_GT(differingPixels(pass, lit), 2000);
    EXPECT_LE(differingPixels(pass, fail), 20);
}

// The shadow of a large body under the overhead light: the 16-gon of its
// radius straight below its centre, corners at c + r (-sin t, -cos t) for
// t = k pi / 8. Ground points are checked where they lie clearly (more than
// 1.5 pixels) inside or outside; among them are points between the 16-gon
// and its circumcircle, which a round shadow would darken.
TEST_F(Volumes, OverheadLightCastsTheSixteenGonBelowTheCentre) {
    const V3d centre(0.3, 2.0, 5.0);
    const double r = 1.5;
    place({body(centre, r)});
    const double kPi = bodyscene::kPi;
    std::vector<V3d> corners;
    for (int k = 0; k <= 16; k++)
        corners.push_back(
            V3d(centre.x - r * std::sin(k * kPi / 8), centre.y - r * std::cos(k * kPi / 8), 0));
    auto nearestOnOutline = [&](const V3d& q) {
        V3d best = corners[0];
        double bestD = 1e9;
        for (int k = 0; k < 16; k++) {
            V3d e = corners[k + 1] - corners[k];
            double t = qel::dot(q - corners[k], e) / qel::dot(e, e);
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            V3d onEdge = corners[k] + e * t;
            double d = qel::length(q - onEdge);
            if (d < bestD) {
                bestD = d;
                best = onEdge;
            }
        }
        return best;
    };
    const double apothem = r * std::cos(kPi / 16);
    for (int depthFail : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "depth-fail " << depthFail);
        setDetails(0, depthFail, 0);
        renderFrame();
        int checked = 0, betweenGonAndCircle = 0;
        for (int i = 0; i < 128; i++) {
            double phi = i * kPi / 64;
            for (double s : {0.0, 0.5, 0.9, 0.97, 0.99, 1.01, 1.05, 1.2}) {
                V3d q(centre.x + s * r * std::cos(phi), centre.y + s * r * std::sin(phi), 0);
                V3d w = worldToWindow(q), edge = worldToWindow(nearestOnOutline(q));
                if (std::hypot(w.x - edge.x, w.y - edge.y) <= 1.5)
                    continue;
                // Inside the convex 16-gon: on the inner side of every edge.
                bool inside = true;
                for (int k = 0; k < 16; k++) {
                    V3d mid = (corners[k] + corners[k + 1]) * 0.5;
                    V3d outward = mid - V3d(centre.x, centre.y, 0);
                    if (qel::dot(q - mid, outward) > 0)
                        inside = false;
                }
                double expected = inside ? kShadowKeep * groundGrey() : groundGrey();
                EXPECT_NEAR(greyAt(q), expected, 3) << "phi " << phi << ", " << s << " r";
                checked++;
                double rho = s * r;
                if (!inside && rho < r && rho > apothem)
                    betweenGonAndCircle++;
            }
        }
        EXPECT_GT(checked, 600);
        EXPECT_GT(betweenGonAndCircle, 10);
    }
}

// The eye inside the same body's prism: depth-pass counting misses that
// prism, depth-fail counting darkens the ground inside it.
TEST_F(Volumes, EyeInsideAPrismNeedsTheDepthFlip) {
    place({body(V3d(0.3, 2.0, 5.0), 1.5)});
    camera = V3f(0.3f, 1.0f, 1.0f);
    const V3d insidePrism(0.3, 3.0, 0), beyondPrism(0.3, 5.0, 0);
    struct Case {
        int depthFail;
        double inside;
    };
    for (Case c : {Case{0, groundGrey()}, Case{1, kShadowKeep * groundGrey()}}) {
        SCOPED_TRACE(::testing::Message() << "depth-fail " << c.depthFail);
        setDetails(0, c.depthFail, 0);
        renderFrame();
        EXPECT_NEAR(greyAt(insidePrism), c.inside, 2);
        EXPECT_NEAR(greyAt(beyondPrism), groundGrey(), 2);
    }
}

// A prism reaches 20 units along the light from its body's centre: ground
// 19.5 units away along the light is shadowed, 20.5 units away is not.
TEST_F(Volumes, PrismEndsTwentyUnitsAlongTheLight) {
    const V3d ground(0.3, 3.0, 0);
    for (double theta : {0.0, bodyscene::kPi / 6}) {
        light1Mat = bodyscene::lightTowardX(theta);
        const V3d L(std::sin(theta), 0, std::cos(theta));
        for (int depthFail : {0, 1})
            for (double along : {19.5, 20.5}) {
                SCOPED_TRACE(::testing::Message() << "light at " << theta << ", depth-fail "
                                                  << depthFail << ", " << along << " along");
                setDetails(0, depthFail, 0);
                place({body(ground + L * along, 0.3)});
                renderFrame();
                double expected = along < 20 ? kShadowKeep * groundGrey(theta) : groundGrey(theta);
                EXPECT_NEAR(greyAt(ground), expected, 2);
            }
    }
}

// "Show shadow volumes": no darkening, the prisms' faces drawn as yellow of
// alpha 0.2 wherever they pass the depth test; under depth-fail counting only
// the faces behind the visible surface pass.
TEST_F(Volumes, ShowShadowVolumesDrawsTranslucentYellowAndDarkensNothing) {
    place({body(kBodyA, kRadiusA)});
    const double g = groundGrey();
    struct Case {
        int depthFail;
        int disc, through; // yellow layers on the pixel
    };
    for (Case c : {Case{0, 1, 2}, Case{1, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "depth-fail " << c.depthFail);
        setDetails(1, c.depthFail, 0);
        renderFrame();
        EXPECT_TRUE(colorNear(pixelAt(kDiscA), yellowed(g, c.disc), 3));
        EXPECT_TRUE(colorNear(pixelAt(kThroughA), yellowed(g, c.through), 3));
        EXPECT_TRUE(greyNear(pixelAt(kOpenGround), int(std::lround(g)), 2));
    }
}

// "Skip back faces": under depth-pass counting only the front faces count,
// so ground seen through a prism is darkened too; under depth-fail counting
// only the subtracting pass is left, and nothing is darkened.
TEST_F(Volumes, SkipBackFacesLeavesOnlyTheFrontFacePass) {
    place({body(kBodyA, kRadiusA)});
    const double g = groundGrey(), dark = kShadowKeep * g;
    struct Case {
        int depthFail;
        double disc, through;
    };
    for (Case c : {Case{0, dark, dark}, Case{1, g, g}}) {
        SCOPED_TRACE(::testing::Message() << "depth-fail " << c.depthFail);
        setDetails(0, c.depthFail, 1);
        renderFrame();
        EXPECT_NEAR(greyAt(kDiscA), c.disc, 2);
        EXPECT_NEAR(greyAt(kThroughA), c.through, 2);
        EXPECT_NEAR(greyAt(kOpenGround), g, 2);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    }
}

TEST_F(Volumes, WithoutBodiesNothingIsCountedOrDarkened) {
    place({});
    const std::vector<unsigned char> lit = litViewport();
    for (int depthFail : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "depth-fail " << depthFail);
        setDetails(0, depthFail, 0);
        renderFrame();
        EXPECT_EQ(differingPixels(viewportPixels(), lit), 0);
        std::vector<unsigned char> stencil = bodyscene::viewportStencil();
        EXPECT_EQ(std::count(stencil.begin(), stencil.end(), 0), long(stencil.size()));
    }
}

TEST_F(Volumes, CalledOnItsOwnTheCountingClearsTheStencilFirst) {
    // Within a frame the frame's own clear serves; called over a stencil that
    // other drawing left, the counting starts from 0 all the same.
    place({});
    renderFrame();
    bodyscene::leaveStencilCount();
    shadowVolumes volumes;
    volumes.drawShadows(*mainObject, mainObject->lightDir);
    EXPECT_EQ(bodyscene::nonZeroStencil(), 0);
}

TEST_F(Volumes, EveryFrameLeavesTheTechniqueStateWithCullingOff) {
    place({body(kBodyA, kRadiusA), body(V3d(-0.5, 2.0, 0.9), 0.15)});
    for (int details = 0; details < 8; details++) {
        SCOPED_TRACE(::testing::Message() << "details " << details);
        setDetails(details & 1, (details >> 1) & 1, (details >> 2) & 1);
        renderFrame(2);
        EXPECT_EQ(frameStateBreaches(), "");
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        GLint depthFunc = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        EXPECT_EQ(depthFunc, GL_LESS);
    }
}

// The technique's own passes, seen from inside: drawSilhouettes is reached
// through the virtual table, in the order and with the state of each method,
// and draw returns with the state the techniques promise.
class PassRecorder : public shadowVolumes {
public:
    struct Pass {
        unsigned int faces;
        bool caps;
        GLint depthFunc, stencilFunc, stencilRef, stencilPassOp;
        bool colourWrites, depthWrites, program;
    };
    std::vector<Pass> passes;
    bool cullAfter = true, stencilAfter = true, programAfter = true;
    bool depthWritesAfter = false, colourWritesAfter = false;
    GLint depthFuncAfter = 0;

    void drawSilhouettes(const drawWorld& world, const V3f& L, unsigned int faces,
                         bool caps) override {
        Pass p{faces,
               caps,
               integer(GL_DEPTH_FUNC),
               integer(GL_STENCIL_FUNC),
               integer(GL_STENCIL_REF),
               integer(GL_STENCIL_PASS_DEPTH_PASS),
               colourWrites(),
               boolean(GL_DEPTH_WRITEMASK),
               glGetHandleARB(GL_PROGRAM_OBJECT_ARB) != 0};
        passes.push_back(p);
        shadowVolumes::drawSilhouettes(world, L, faces, caps);
    }
    void draw(const drawWorld& world) override {
        shadowVolumes::draw(world);
        cullAfter = glIsEnabled(GL_CULL_FACE);
        stencilAfter = glIsEnabled(GL_STENCIL_TEST);
        programAfter = glGetHandleARB(GL_PROGRAM_OBJECT_ARB) != 0;
        depthWritesAfter = boolean(GL_DEPTH_WRITEMASK);
        colourWritesAfter = colourWrites();
        depthFuncAfter = integer(GL_DEPTH_FUNC);
    }

private:
    static GLint integer(GLenum which) {
        GLint v = 0;
        glGetIntegerv(which, &v);
        return v;
    }
    static bool boolean(GLenum which) {
        GLboolean v = GL_FALSE;
        glGetBooleanv(which, &v);
        return v == GL_TRUE;
    }
    static bool colourWrites() {
        GLboolean m[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
        glGetBooleanv(GL_COLOR_WRITEMASK, m);
        return m[0] && m[1] && m[2] && m[3];
    }
};

TEST_F(Volumes, CountingPassesRunInOrderWithTheirStencilAndDepthState) {
    place({body(kBodyA, kRadiusA)});
    struct Case {
        int show, depthFail;
        unsigned int first, second; // faces of the incrementing, then the decrementing pass
        GLint depthFunc;
    };
    const Case cases[] = {
        {0, 0, GL_FRONT, GL_BACK, GL_LESS},
        {0, 1, GL_BACK, GL_FRONT, GL_GREATER},
        {1, 0, GL_FRONT, GL_BACK, GL_LESS},
        {1, 1, GL_BACK, GL_FRONT, GL_GREATER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "show " << c.show << ", depth-fail " << c.depthFail);
        setDetails(c.show, c.depthFail, 0);
        PassRecorder recorder;
        drawAfterARealFrame(recorder);
        ASSERT_EQ(recorder.passes.size(), size_t(2));
        const GLint ops[2] = {GL_INCR, GL_DECR};
        const unsigned int faces[2] = {c.first, c.second};
        for (int i = 0; i < 2; i++) {
            const PassRecorder::Pass& p = recorder.passes[i];
            SCOPED_TRACE(::testing::Message() << "pass " << i);
            EXPECT_EQ(p.faces, faces[i]);
            EXPECT_TRUE(p.caps);
            EXPECT_EQ(p.depthFunc, c.depthFunc);
            EXPECT_EQ(p.stencilFunc, GL_ALWAYS);
            EXPECT_EQ(p.stencilRef, 1);
            EXPECT_EQ(p.stencilPassOp, ops[i]);
            EXPECT_EQ(p.colourWrites, c.show == 1);
            EXPECT_FALSE(p.depthWrites);
            EXPECT_FALSE(p.program);
        }
        EXPECT_FALSE(recorder.cullAfter);
        EXPECT_FALSE(recorder.stencilAfter);
        EXPECT_FALSE(recorder.programAfter);
        EXPECT_TRUE(recorder.depthWritesAfter);
        EXPECT_TRUE(recorder.colourWritesAfter);
        EXPECT_EQ(recorder.depthFuncAfter, GL_LESS);
    }
}

// drawSilhouettes on its own, the prisms drawn visibly in yellow with the
// depth test at GL_LESS: which faces each request draws shows in the layers.
// Seen on the ground through the prism the eye crosses one front face and one
// back face; on the ground inside the prism only a front face.
class FaceProbe : public shadowVolumes {
public:
    unsigned int faces = GL_FRONT;
    GLenum presetCull = GL_BACK;
    bool cullAfter = true;

    void drawShadows(const drawWorld& world, const V3f& L) override {
        glUseProgramObjectARB(0);
        glDepthMask(GL_FALSE);
        glColor4f(1, 1, 0, float(kVolumeAlpha));
        glCullFace(presetCull);
        drawSilhouettes(world, L, faces, true);
        cullAfter = glIsEnabled(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }
};

TEST_F(Volumes, EachFaceRequestCullsAsTheTableSays) {
    place({body(kBodyA, kRadiusA)});
    const double g = groundGrey();
    struct Case {
        unsigned int faces;
        int skipBack;
        GLenum presetCull;
        int through, disc; // yellow layers
    };
    const Case cases[] = {
        {GL_FRONT, 0, GL_FRONT, 1, 1},
        {GL_FRONT, 1, GL_FRONT, 1, 1},
        {GL_BACK, 0, GL_BACK, 1, 0},
        {GL_BACK, 1, GL_FRONT, 0, 0},
        {GL_FRONT_AND_BACK, 0, GL_BACK, 2, 1},
        {GL_FRONT_AND_BACK, 1, GL_FRONT, 1, 1},
        // Not a face selector: culling on, with the mode already set.
        {GL_NONE, 0, GL_FRONT, 1, 0},
        {GL_NONE, 1, GL_BACK, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "faces " << c.faces << ", skip " << c.skipBack
                                          << ", preset cull " << c.presetCull);
        setDetails(0, 0, c.skipBack);
        FaceProbe probe;
        probe.faces = c.faces;
        probe.presetCull = c.presetCull;
        drawAfterARealFrame(probe);
        EXPECT_TRUE(colorNear(backPixelAt(kThroughA), yellowed(g, c.through), 3));
        EXPECT_TRUE(colorNear(backPixelAt(kDiscA), yellowed(g, c.disc), 3));
        EXPECT_FALSE(probe.cullAfter);
    }
}

} // namespace

TEST_F(Volumes, EveryModelKindCastsTheRoundShadowOfItsSphere) {
    // One body above the ground the map covers, the light tilted so that its
    // shadow falls clear of it. The prism is a sphere's of the body's size,
    // whatever the model kind: the ground darkens exactly where the sphere's does, while
    // the shadow map, which sees the model itself, darkens it elsewhere.
    place({bodyscene::body(V3d(0.5, 0.8, 1.0), 0.4)});
    light1Mat = bodyscene::lightTowardX(bodyscene::kPi / 5);
    // The pixels of lit ground in the frame of a kind without shadows, and
    // which of them a technique darkens.
    auto groundShadow = [](int kind, int technique, std::vector<bool>& ground) {
        model_mode = kind;
        shadow_mode = kTechniqueNone;
        renderFrame();
        const std::vector<unsigned char> lit = viewportPixels();
        shadow_mode = technique;
        renderFrame();
        const std::vector<unsigned char> shadowed = viewportPixels();
        std::vector<bool> dark(lit.size() / 4);
        ground.assign(lit.size() / 4, false);
        for (size_t i = 0; i < dark.size(); i++) {
            const unsigned char* p = &lit[4 * i];
            ground[i] = std::abs(p[0] - p[1]) <= 2 && std::abs(p[1] - p[2]) <= 2 && p[0] > 60;
            dark[i] = shadowed[4 * i] < 0.5 * p[0];
        }
        return dark;
    };
    std::vector<bool> sphereGround, kindGround;
    const std::vector<bool> sphereVolume =
        groundShadow(kModelSphere, kTechniqueVolumes, sphereGround);
    const std::vector<bool> sphereMap = groundShadow(kModelSphere, kTechniqueMaps, sphereGround);
    const int shadowPixels = int(std::count(sphereVolume.begin(), sphereVolume.end(), true));
    ASSERT_GT(shadowPixels, 500) << "the shadow is in view";
    for (int kind : {kModelTeapot, kModelTorus, kModelPlane}) {
        SCOPED_TRACE(model_mode_names[kind]);
        const std::vector<bool> volume = groundShadow(kind, kTechniqueVolumes, kindGround);
        const std::vector<bool> map = groundShadow(kind, kTechniqueMaps, kindGround);
        int volumesDiffer = 0, mapsDiffer = 0;
        for (size_t i = 0; i < volume.size(); i++) {
            if (!sphereGround[i] || !kindGround[i])
                continue;
            volumesDiffer += volume[i] != sphereVolume[i];
            mapsDiffer += map[i] != sphereMap[i];
        }
        EXPECT_EQ(volumesDiffer, 0) << "the sphere's shadow";
        EXPECT_GT(mapsDiffer, shadowPixels / 10) << "the model's own shadow differs from it";
    }
}
