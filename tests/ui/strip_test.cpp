// The control strip in the running program: relabelling, check boxes with
// and without labels, list boxes chosen by clicks, ticks that survive
// technique changes, the 3D viewport above the strip at any window height,
// the rotation balls, and where a press and its drag go.
#include "support/app_fixture.h"

#include "support/strip_geometry.h"

#include "app/display.h"
#include "live/camera.h"
#include "live/detail_boxes.h"
#include "live/settings.h"
#include "ui/arcball.h"
#include "ui/controls.h"
#include "ui/rotation.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cmath>
#include <random>

namespace {

int redisplays = 0;
void countRedisplay() {
    redisplays++;
}

// Redisplay requests since the last call: GLUT runs the display callback
// once for any number of them, here a counting one instead of the frame.
int pendingRedisplays() {
    redisplays = 0;
    pumpEvents(countRedisplay);
    return redisplays;
}

// Columns orthonormal with determinant +1, no translation or projection.
::testing::AssertionResult pureRotation(const float* m) {
    using V = qel::Vector3dT<float>;
    V c[3] = {V(m[0], m[1], m[2]), V(m[4], m[5], m[6]), V(m[8], m[9], m[10])};
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            if (std::fabs(qel::dot(c[i], c[j]) - (i == j ? 1.0f : 0.0f)) > 1e-5f)
                return ::testing::AssertionFailure() << "columns " << i << ", " << j;
    if (std::fabs(qel::dot(qel::cross(c[0], c[1]), c[2]) - 1) > 1e-5f)
        return ::testing::AssertionFailure() << "determinant not +1";
    if (m[3] != 0 || m[7] != 0 || m[11] != 0 || m[12] != 0 || m[13] != 0 || m[14] != 0 ||
        m[15] != 1)
        return ::testing::AssertionFailure() << "not a linear 3 x 3 block";
    return ::testing::AssertionSuccess();
}

bool isIdentity(const qel::mat4& m) {
    for (int i = 0; i < 16; i++)
        if (m.data()[i] != (i % 5 == 0 ? 1.0f : 0.0f))
            return false;
    return true;
}

} // namespace

class Strip : public AppTest {
protected:
    // A press and release at window pixel (x, y), through the strip's
    // routing, with the frames that let the strip see both.
    void click(int x, int y) {
        press(x, y);
        release(x, y);
        renderFrame(3);
    }
};

TEST_F(Strip, SetnameRelabelsOnlyOnAChange) {
    renderFrame(1);
    pendingRedisplays();
    std::string same = check_detail1->name;
    setname(check_detail1, same.c_str());
    EXPECT_EQ(pendingRedisplays(), 0) << "an unchanged label costs no redraw";
    setname(check_detail1, "Another label");
    EXPECT_EQ(check_detail1->name, "Another label");
    EXPECT_EQ(pendingRedisplays(), 1);
    // Compared as text, not as pointers.
    std::string copy = "Another label";
    setname(check_detail1, copy.c_str());
    EXPECT_EQ(pendingRedisplays(), 0);

    set_shadow_detail_names("one", "two", "");
    EXPECT_EQ(check_detail1->name, "one");
    EXPECT_EQ(check_detail2->name, "two");
    EXPECT_EQ(check_detail3->name, "");
}

TEST_F(Strip, CheckBoxesToggleWithAndWithoutALabel) {
    renderFrame(1);
    set_shadow_detail_names("A label", "", "");
    renderFrame(1);
    cameraFrame before = camera_orient;
    // Rows 1 to 3 of the first column hold the three boxes.
    click(checkboxX(), firstColumnRowY(2));
    EXPECT_EQ(shadow_detail2, 1) << "an unlabelled box still toggles";
    EXPECT_EQ(shadow_detail1, 0);
    EXPECT_EQ(shadow_detail3, 0);
    click(checkboxX(), firstColumnRowY(2));
    EXPECT_EQ(shadow_detail2, 0);
    click(checkboxX(), firstColumnRowY(1));
    EXPECT_EQ(shadow_detail1, 1);
    click(checkboxX(), firstColumnRowY(3));
    EXPECT_EQ(shadow_detail3, 1);
    // The clicks were the strip's alone.
    EXPECT_EQ(mouse_down_count, 0);
    EXPECT_EQ(camera_orient.back.y, before.back.y);
}

TEST_F(Strip, ABoxKeepsItsStateWhenRelabelledMidClick) {
    renderFrame(1);
    press(checkboxX(), firstColumnRowY(1));
    renderFrame(1);
    setname(check_detail1, "Relabelled while held");
    renderFrame(1);
    release(checkboxX(), firstColumnRowY(1));
    renderFrame(2);
    EXPECT_EQ(shadow_detail1, 1) << "the box is the same widget under its new label";
}

TEST_F(Strip, ClickingAListAndAnItemChoosesIt) {
    renderFrame(1);
    click(listboxX("Shadows:"), firstColumnRowY(0));
    EXPECT_TRUE(strip_master.panel->popupOpen) << "the list's menu opened";
    EXPECT_EQ(shadow_mode, kTechniqueVolumes);
    click(listboxX("Shadows:"), menuItemY(0, 0, 6));
    EXPECT_EQ(shadow_mode, kTechniqueNone) << "\"None\" is chosen";
    EXPECT_FALSE(strip_master.panel->popupOpen);
    auto* list = dynamic_cast<stripListbox*>(strip_master.panel->controls[0]);
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->shownText(), "None");
    click(listboxX("Shadows:"), firstColumnRowY(0));
    click(listboxX("Shadows:"), menuItemY(0, 5, 6));
    EXPECT_EQ(shadow_mode, kTechniqueMaps) << "\"Shadow Maps\" is chosen";
    EXPECT_EQ(mouse_down_count, 0);
}

TEST_F(Strip, APressInTheViewClosesAnOpenMenuAndItsDragTurnsTheView) {
    renderFrame(1);
    click(listboxX("Shadows:"), firstColumnRowY(0));
    ASSERT_TRUE(strip_master.panel->popupOpen);
    ASSERT_FALSE(list_menu.area.contains(450, 100));
    cameraFrame before = camera_orient;
    press(450, 100);
    EXPECT_EQ(mouse_down_count, 1) << "the press reached the camera";
    strip_motion(500, 100);
    renderFrame(1);
    EXPECT_FALSE(strip_master.panel->popupOpen) << "the menu closed at the press";
    release(500, 100);
    renderFrame(3);
    EXPECT_EQ(shadow_mode, kTechniqueVolumes) << "nothing was chosen";
    EXPECT_EQ(mouse_down_count, 0);
    EXPECT_NE(camera_orient.back.x, before.back.x) << "the drag turned the view";
}

TEST_F(Strip, AReleaseOnAnotherItemOfTheMenuChoosesThatItem) {
    renderFrame(1);
    // Pressed on one item, dragged to another and released there, and the
    // plain click on one item: the item under the release is chosen.
    struct drag {
        int pressItem, releaseItem, chosen;
    };
    const drag drags[] = {
        {0, 5, kTechniqueMaps}, {1, 1, kTechniqueDecal}, {4, 2, kTechniqueProjected}};
    const int x = listboxX("Shadows:");
    for (const drag& d : drags) {
        SCOPED_TRACE(::testing::Message() << "item " << d.pressItem << " to " << d.releaseItem);
        click(x, firstColumnRowY(0));
        ASSERT_TRUE(strip_master.panel->popupOpen);
        press(x, menuItemY(0, d.pressItem, 6));
        renderFrame(1);
        strip_motion(x, menuItemY(0, d.releaseItem, 6));
        renderFrame(1);
        release(x, menuItemY(0, d.releaseItem, 6));
        renderFrame(3);
        EXPECT_EQ(shadow_mode, d.chosen);
        EXPECT_FALSE(strip_master.panel->popupOpen);
    }
    EXPECT_EQ(mouse_down_count, 0);
}

// Whether two areas of the window share a pixel.
static bool overlap(const windowRect& a, const windowRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

TEST_F(Strip, TheReadoutNeverOverlapsAControlAtAnyWidth) {
    for (int w : {900, 600, 500, 300}) {
        SCOPED_TRACE("window width " + std::to_string(w));
        resizeWindow(w, 750);
        renderFrame(3);
        const stripPanel& strip = *strip_master.panel;
        const windowRect readout = strip.readoutArea;
        if (w == 900) {
            ASSERT_GT(readout.width, 0) << "the readout is shown in the start-up window";
        }
        if (readout.width == 0)
            continue; // no room beside the controls
        EXPECT_GE(readout.top, stripTop());
        EXPECT_LE(readout.left + readout.width, w);
        for (const stripControl* c : strip.controls) {
            if (!c->isColumn()) {
                EXPECT_FALSE(overlap(readout, c->area)) << "over a control at x " << c->area.left;
            }
        }
        EXPECT_FALSE(overlap(readout, strip.exploreButton));
        // The text is drawn there: dark pixels on the strip's light background.
        const std::vector<unsigned char> pixels =
            frameArea(int(readout.left), 750 - int(readout.top + readout.height),
                      int(readout.width), int(readout.height));
        int dark = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            dark += pixels[i] < 100 && pixels[i + 1] < 100 && pixels[i + 2] < 100;
        EXPECT_GT(dark, 20) << "the readout's text";
    }
}

TEST_F(Strip, TicksSurviveTechniqueChanges) {
    shadow_mode = kTechniqueProjectedStencil;
    renderFrame(1);
    click(checkboxX(), firstColumnRowY(2));
    ASSERT_EQ(shadow_detail2, 1);
    for (int mode : {kTechniqueDecal, kTechniqueNone, kTechniqueProjected, kTechniqueMaps,
                     kTechniqueVolumes, kTechniqueProjectedStencil}) {
        shadow_mode = mode;
        renderFrame(1);
        EXPECT_EQ(shadow_detail1, 0) << "technique " << mode;
        EXPECT_EQ(shadow_detail2, 1) << "technique " << mode;
        EXPECT_EQ(shadow_detail3, 0) << "technique " << mode;
    }
}

TEST_F(Strip, TheViewportIsTheWindowAboveTheStripAtAnyHeight) {
    const int strip = strip_master.panel->height();
    for (int h : {750, 420, strip + 1, strip, strip - 1, strip / 2}) {
        SCOPED_TRACE("window height " + std::to_string(h));
        resizeWindow(900, h);
        ASSERT_EQ(glutGet(GLUT_WINDOW_HEIGHT), h);
        EXPECT_EQ(win_h, h);
        int expected[4] = {0, strip, 900, std::max(0, h - strip)};
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        int area[4];
        strip_master.get_viewport_area(&area[0], &area[1], &area[2], &area[3]);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(viewport[i], expected[i]) << "viewport component " << i;
            EXPECT_EQ(area[i], expected[i]) << "viewport area component " << i;
        }
        renderFrame(1);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(Strip, TheRotationBallsStartAtTheIdentityAndStayPureRotations) {
    EXPECT_TRUE(isIdentity(gui_modelMat));
    EXPECT_TRUE(isIdentity(light1Mat));
    renderFrame(1);
    stripRotation* model = ball("Model:");
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->radius, 0);
    std::vector<unsigned char> before =
        frameArea(int(model->centreX - model->radius),
                  glutGet(GLUT_WINDOW_HEIGHT) - int(model->centreY + model->radius),
                  int(2 * model->radius), int(2 * model->radius));

    // One drag: the surface point grabbed ends under the pointer.
    auto at = [model](float bx, float by) {
        return std::pair<int, int>(int(std::lround(model->centreX + bx * model->radius)),
                                   int(std::lround(model->centreY - by * model->radius)));
    };
    auto [x0, y0] = at(-0.3f, 0.2f);
    press(x0, y0);
    renderFrame(1);
    for (int step = 1; step <= 4; step++) {
        auto [x, y] = at(-0.3f + 0.175f * step, 0.2f - 0.125f * step);
        strip_motion(x, y);
        renderFrame(1);
    }
    auto [x1, y1] = at(0.4f, -0.3f);
    release(x1, y1);
    renderFrame(2);
    ASSERT_FALSE(isIdentity(gui_modelMat));
    EXPECT_TRUE(pureRotation(gui_modelMat.data()));
    EXPECT_TRUE(isIdentity(light1Mat)) << "each ball writes its own variable";
    const float* m = gui_modelMat.data();
    // Ball coordinates of the pixels actually pressed and released.
    qel::Vector3dT<float> p0 =
        ballPoint((x0 - model->centreX) / model->radius, (model->centreY - y0) / model->radius);
    qel::Vector3dT<float> p1 =
        ballPoint((x1 - model->centreX) / model->radius, (model->centreY - y1) / model->radius);
    EXPECT_NEAR(m[0] * p0.x + m[4] * p0.y + m[8] * p0.z, p1.x, 1e-4);
    EXPECT_NEAR(m[1] * p0.x + m[5] * p0.y + m[9] * p0.z, p1.y, 1e-4);
    EXPECT_NEAR(m[2] * p0.x + m[6] * p0.y + m[10] * p0.z, p1.z, 1e-4);
    EXPECT_EQ(mouse_down_count, 0) << "the drag was the strip's";

    // The ball's picture turned with it.
    std::vector<unsigned char> after =
        frameArea(int(model->centreX - model->radius),
                  glutGet(GLUT_WINDOW_HEIGHT) - int(model->centreY + model->radius),
                  int(2 * model->radius), int(2 * model->radius));
    EXPECT_NE(before, after);

    // Many more drags, some leaving the ball: still a pure rotation.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> point(-0.9f, 0.9f);
    for (int drag = 0; drag < 25; drag++) {
        auto [px, py] = at(point(random), point(random));
        press(px, py);
        renderFrame(1);
        for (int step = 0; step < 3; step++) {
            auto [mx, my] = at(1.5f * point(random), 1.5f * point(random));
            strip_motion(mx, my);
            renderFrame(1);
        }
        release(px, py);
        renderFrame(1);
    }
    EXPECT_TRUE(pureRotation(gui_modelMat.data()));
}

TEST_F(Strip, ADragThatBeginsInTheViewStaysWithTheCamera) {
    renderFrame(1);
    stripRotation* model = ball("Model:");
    ASSERT_NE(model, nullptr);
    cameraFrame before = camera_orient;
    press(int(model->centreX), stripTop() - 40);
    EXPECT_EQ(mouse_down_count, 1);
    // Down across the strip and over the ball, still the camera's.
    for (int y = stripTop() - 20; y <= int(model->centreY); y += 20) {
        strip_motion(int(model->centreX), y);
        renderFrame(1);
    }
    strip_motion(int(model->centreX), int(model->centreY));
    release(int(model->centreX), int(model->centreY));
    renderFrame(3);
    EXPECT_EQ(mouse_down_count, 0);
    EXPECT_GT(-camera_orient.back.z, -before.back.z + 0.1f) << "the view tilted up";
    EXPECT_TRUE(isIdentity(gui_modelMat)) << "the ball under the pointer stayed still";
}

TEST_F(Strip, ADragThatBeginsInTheStripStaysWithTheStrip) {
    renderFrame(1);
    stripRotation* model = ball("Model:");
    ASSERT_NE(model, nullptr);
    cameraFrame before = camera_orient;
    int x = int(model->centreX), y = int(model->centreY);
    press(x, y);
    renderFrame(1);
    EXPECT_EQ(mouse_down_count, 0);
    // Up out of the strip into the 3D view.
    for (int up = 20; up <= 400; up += 60) {
        strip_motion(x + up / 4, y - up);
        renderFrame(1);
    }
    release(x + 100, y - 400);
    renderFrame(2);
    EXPECT_EQ(mouse_down_count, 0);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(camera_orient.back[i], before.back[i]);
    EXPECT_FALSE(isIdentity(gui_modelMat)) << "the ball followed the drag";
    EXPECT_TRUE(pureRotation(gui_modelMat.data()));
}

TEST_F(Strip, ABallStartsItsDragFromWhatItsVariableHolds) {
    renderFrame(1);
    stripRotation* light = ball("Light:");
    ASSERT_NE(light, nullptr);
    // A quarter turn about x, set from outside the ball.
    light1Mat = qel::mat4::identity();
    float* m = light1Mat.data();
    m[5] = 0, m[6] = 1, m[9] = -1, m[10] = 0;
    int x = int(light->centreX), y = int(light->centreY);
    press(x, y);
    renderFrame(1);
    strip_motion(x + 1, y);
    renderFrame(1);
    strip_motion(x, y);
    renderFrame(1);
    release(x, y);
    renderFrame(1);
    // Back where the drag began: the quarter turn, not the identity.
    EXPECT_NEAR(m[6], 1, 1e-5);
    EXPECT_NEAR(m[9], -1, 1e-5);
    EXPECT_NEAR(m[0], 1, 1e-5);
}

// Whether an area lies wholly inside another.
static bool inside(const windowRect& a, const windowRect& outer) {
    return a.left >= outer.left && a.top >= outer.top &&
           a.left + a.width <= outer.left + outer.width &&
           a.top + a.height <= outer.top + outer.height;
}

// In a window too narrow for the strip's columns side by side they wrap
// into rows: every control and the "Explore" button lie wholly inside the
// strip, none over another, and each still does its work where it is drawn.
TEST_F(Strip, EveryControlLiesInsideANarrowWindowAndWorks) {
    const std::pair<int, int> kSizes[] = {{400, 300}, {500, 300}, {320, 400}};
    for (auto [w, h] : kSizes) {
        SCOPED_TRACE("window " + std::to_string(w) + " x " + std::to_string(h));
        resizeWindow(w, h);
        renderFrame(3);
        stripPanel& strip = *strip_master.panel;
        ASSERT_LT(strip.height(), h) << "some of the 3D view is left";
        expectViewportAboveStrip(w, h);
        const windowRect stripArea{0, float(stripTop()), float(w), float(strip.height())};
        std::vector<windowRect> areas = {strip.exploreButton};
        for (const stripControl* c : strip.controls)
            if (!c->isColumn())
                areas.push_back(c->area);
        for (size_t i = 0; i < areas.size(); i++) {
            const windowRect& a = areas[i];
            SCOPED_TRACE("the area at " + std::to_string(int(a.left)) + ", " +
                         std::to_string(int(a.top)));
            ASSERT_GT(a.width * a.height, 0) << "drawn";
            EXPECT_TRUE(inside(a, stripArea));
            for (size_t j = 0; j < i; j++)
                EXPECT_FALSE(overlap(a, areas[j]));
        }
        if (strip.readoutArea.width > 0) {
            EXPECT_TRUE(inside(strip.readoutArea, stripArea));
        }

        // The balls turn from where they are drawn.
        for (const char* name : {"Model:", "Light:"}) {
            stripRotation* r = ball(name);
            ASSERT_NE(r, nullptr);
            const float before = r->live[0];
            const int x = int(r->centreX), y = int(r->centreY);
            press(x, y);
            renderFrame(1);
            for (int step = 1; step <= 3; step++) {
                strip_motion(x + 6 * step, y);
                renderFrame(1);
            }
            release(x + 18, y);
            renderFrame(2);
            EXPECT_NE(r->live[0], before) << name << " turned";
            EXPECT_TRUE(pureRotation(r->live));
        }
        // The check boxes tick and the list boxes open their menus there.
        for (stripControl* c : strip.controls) {
            const int y = int(c->area.top + c->area.height / 2);
            if (auto* box = dynamic_cast<stripCheckbox*>(c)) {
                const int was = *box->live;
                click(int(c->area.left + stripFrameHeight() / 2), y);
                EXPECT_NE(*box->live, was) << box->name;
            } else if (auto* list = dynamic_cast<stripListbox*>(c)) {
                click(int(c->area.left + c->area.width) - 4, y);
                EXPECT_TRUE(strip.popupOpen) << list->name;
                click(w / 2, stripTop() / 2); // in the 3D view: closes it
                EXPECT_FALSE(strip.popupOpen) << list->name;
            }
        }
        EXPECT_EQ(mouse_down_count, 0) << "every press was the strip's";
        // The button shows the Explore window, and hides it again.
        ASSERT_FALSE(strip_master.explore.open);
        const int bx = int(strip.exploreButton.left + strip.exploreButton.width / 2),
                  by = int(strip.exploreButton.top + strip.exploreButton.height / 2);
        click(bx, by);
        EXPECT_TRUE(strip_master.explore.open);
        click(bx, by);
        EXPECT_FALSE(strip_master.explore.open);
    }
}
