// Both stencil techniques darken only inside the screen box of what they
// counted: in every view (prisms running on behind the eye, the eye among
// the prisms and inside one included) and in a pane of a split view, the
// picture is the one a quad over the whole viewport makes from the same lit
// picture and the same stencil counts, and the darkening's scissor leaves out
// what the box leaves out.
#include "app/compare.h"
#include "app/techniques.h"
#include "live/camera.h"
#include "qel/window_box.h"
#include "shadows/method.h"
#include "shadows/projected.h"
#include "shadows/volumes.h"

#include "body_scene.h"

#include <GL/glew.h>
#include <cmath>
#include <vector>

namespace {

using bodyscene::body;
using bodyscene::V3d;
using V3f = qel::Vector3dT<float>;

// The scissor the last darkening pass was drawn under, told by the
// technique pass hook: the viewport when no scissor test was on.
qel::pixelRect darkeningScissor;

void recordDarkeningScissor(techniquePass pass) {
    if (pass != techniquePass::darkening)
        return;
    GLint box[4];
    glGetIntegerv(glIsEnabled(GL_SCISSOR_TEST) ? GL_SCISSOR_BOX : GL_VIEWPORT, box);
    darkeningScissor = qel::pixelRect{box[0], box[1], box[2], box[3]};
}

qel::pixelRect currentViewport() {
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    return qel::pixelRect{v[0], v[1], v[2], v[3]};
}

std::vector<unsigned char> pixelsOf(const qel::pixelRect& r) {
    return readArea(r.x, r.y, r.width, r.height);
}

// One darkening seen from around it: the viewport's lit picture before the
// counting, the picture the technique darkened, the one the quad over the
// whole viewport makes, and the scissor of the technique's darkening.
struct darkening {
    qel::pixelRect viewport;
    std::vector<unsigned char> lit, bounded, whole;
    qel::pixelRect scissor;
};

darkening before() {
    darkening d;
    d.viewport = currentViewport();
    d.lit = pixelsOf(d.viewport);
    return d;
}

// After the technique's darkening: the lit picture back in the viewport, and
// every pixel of it whose count is not 0 darkened by the whole-viewport quad.
void after(darkening& d) {
    d.bounded = pixelsOf(d.viewport);
    d.scissor = darkeningScissor;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glWindowPos2i(d.viewport.x, d.viewport.y);
    glDrawPixels(d.viewport.width, d.viewport.height, GL_RGBA, GL_UNSIGNED_BYTE, d.lit.data());
    glPopAttrib();
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 0, 255);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    screenQuad(kShadowAlpha);
    glDisable(GL_STENCIL_TEST);
    d.whole = pixelsOf(d.viewport);
}

class volumesProbe : public shadowVolumes {
public:
    std::vector<darkening> seen;
    void drawShadows(const drawWorld& world, const V3f& L) override {
        darkening d = before();
        shadowVolumes::drawShadows(world, L);
        after(d);
        seen.push_back(d);
    }
};

class projectedProbe : public projectedStencilShadows {
public:
    std::vector<darkening> seen;
    void stencilSquish(const drawWorld& world, const qel::mat4& m) override {
        darkening d = before();
        projectedStencilShadows::stencilSquish(world, m);
        after(d);
        seen.push_back(d);
    }
};

// Looking along the horizontal unit heading (x, y), pitched down by the
// given degrees.
cameraFrame looking(float x, float y, double downDegrees) {
    const float c = float(std::cos(downDegrees * bodyscene::kPi / 180));
    const float s = float(std::sin(downDegrees * bodyscene::kPi / 180));
    const V3f right(y, -x, 0), back(-x * c, -y * c, s);
    return cameraFrame{right, qel::cross(back, right), back};
}

class Darkening : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        hookBefore = technique_pass_hook;
        technique_pass_hook = recordDarkeningScissor;
    }
    void TearDown() override {
        technique_pass_hook = hookBefore;
        AppTest::TearDown();
    }

    // The darkening equals the whole viewport's, darkens something, and when
    // bounded keeps to less than the viewport (else covers all of it).
    static void expectSameAsWholeViewport(const darkening& d, bool bounded) {
        ASSERT_FALSE(d.lit.empty());
        EXPECT_TRUE(d.bounded == d.whole) << "the darkening differs from the whole viewport's";
        EXPECT_FALSE(d.bounded == d.lit) << "nothing was darkened";
        const qel::pixelRect inside = qel::intersection(d.scissor, d.viewport);
        if (bounded)
            EXPECT_LT(long(inside.width) * inside.height,
                      long(d.viewport.width) * d.viewport.height);
        else
            EXPECT_TRUE(inside == d.viewport);
    }

private:
    void (*hookBefore)(techniquePass) = nullptr;
};

struct view {
    const char* what;
    V3f eye;
    cameraFrame orient;
    double lightTilt; // from overhead, toward +x
    int depthFail;    // under Shadow Volumes
    // Whether the box of the prisms, and of the squashed bodies, leaves out
    // part of the viewport.
    bool prismsBounded, squashedBounded;
};

const view kViews[] = {
    {"start", kStartEye, looking(0, 1, 0), 0, 0, true, true},
    {"start, depth-fail", kStartEye, looking(0, 1, 0), 0, 1, true, true},
    {"from above", V3f(0.4f, -2.0f, 4.0f), looking(0, 1, 50), 35, 0, true, true},
    // The light behind the bodies: the prisms run under the ground toward
    // the eye and on behind it, cut at the near plane.
    {"prisms behind the eye", V3f(-1.5f, -1.0f, 1.0f), looking(1, 0, 30), 40, 0, true, true},
    {"prisms behind the eye, depth-fail", V3f(-1.5f, -1.0f, 1.0f), looking(1, 0, 30), 40, 1, true,
     true},
    // Under the bodies: the prisms reach up past the plane of the eye all
    // round, so their box covers the viewport.
    {"among the prisms", V3f(0.41f, 0.41f, 0.6f), looking(0, 1, 30), 0, 1, false, true},
    {"looking down among the prisms", V3f(0.41f, 0.41f, 0.6f), looking(0, 1, 70), 0, 1, false,
     true},
};

void setView(const view& v) {
    oglCameraPlace(v.eye, v.orient);
    light1Mat = bodyscene::lightTowardX(v.lightTilt * bodyscene::kPi / 180);
}

TEST_F(Darkening, ShadowVolumesDarkenAsTheWholeViewportDoes) {
    for (const view& v : kViews) {
        SCOPED_TRACE(v.what);
        setView(v);
        shadow_detail2 = v.depthFail;
        volumesProbe probe;
        drawWith(probe);
        ASSERT_EQ(probe.seen.size(), size_t(1));
        expectSameAsWholeViewport(probe.seen[0], v.prismsBounded);
    }
}

TEST_F(Darkening, TheEyeInsideOnePrismDarkensTheWholeViewport) {
    place({body(V3d(0.3, 2.0, 5.0), 1.5)});
    oglCameraPlace(V3f(0.3f, 1.0f, 1.0f), looking(0, 1, 0));
    shadow_detail2 = 1;
    volumesProbe probe;
    drawWith(probe);
    ASSERT_EQ(probe.seen.size(), size_t(1));
    expectSameAsWholeViewport(probe.seen[0], false);
}

TEST_F(Darkening, SquashedBodiesDarkenAsTheWholeViewportDoes) {
    for (const view& v : kViews) {
        SCOPED_TRACE(v.what);
        setView(v);
        projectedProbe probe;
        drawWith(probe);
        ASSERT_EQ(probe.seen.size(), size_t(1));
        expectSameAsWholeViewport(probe.seen[0], v.squashedBounded);
    }
}

// Each pane of a split view darkens as a whole-viewport quad in that pane
// would, inside its own scissor.
TEST_F(Darkening, EachPaneDarkensAsItsWholeViewportDoes) {
    volumesProbe volumes;
    projectedProbe projected;
    std::vector<shadowMethod*> techniques(size_t(name_count(shadow_mode_names)), nullptr);
    techniques[kTechniqueVolumes] = &volumes;
    techniques[kTechniqueProjectedStencil] = &projected;
    GLint whole[4];
    glGetIntegerv(GL_VIEWPORT, whole);
    const std::vector<viewPane> panes =
        layoutPanes(compare_side_by_side, kTechniqueVolumes, kTechniqueProjectedStencil, whole[0],
                    whole[1], whole[2], whole[3], kResolutionHigh, kAgainstResolutionFromStrip);
    ASSERT_EQ(panes.size(), size_t(2));
    beginFrame();
    drawPanes(*mainObject, techniques.data(), panes);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_EQ(volumes.seen.size(), size_t(1));
    ASSERT_EQ(projected.seen.size(), size_t(1));
    for (const darkening* d : {&volumes.seen[0], &projected.seen[0]}) {
        expectSameAsWholeViewport(*d, true);
        EXPECT_TRUE(qel::intersection(d->scissor, d->viewport) == d->scissor)
            << "the darkening's scissor stays in its pane";
    }
}

} // namespace
