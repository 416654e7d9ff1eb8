// Start-up as main runs it (umbrarium_start), observed before any frame and
// without the app fixture, which would reset what is to be checked: the
// window, the live settings' start values, the strip's eleven controls in
// order with their labels and bindings, the camera's start pose and the
// viewport of the first reshape; and the check of the stencil and depth bits
// the window was given.
#include "support/gl_window.h"
#include "support/strip_geometry.h"

#include "app/display.h"
#include "frame/techniques.h"
#include "harness/session.h"
#include "live/camera.h"
#include "live/detail_boxes.h"
#include "live/settings.h"
#include "scene/world.h"
#include "ui/controls.h"
#include "ui/explore.h"
#include "ui/master.h"
#include "ui/rotation.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>

// Starts the program on the first call and waits for the window's first
// reshape, with no frame drawn; returns why it did not start, empty when it runs.
static std::string startFailure() {
    static int argc = 1;
    static char name[] = "umbrarium";
    static char* argv[] = {name, nullptr};
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        startProgram(&argc, argv, &failure);
    }
    return failure;
}

// This file's own fixture: the program as start-up left it, with nothing
// reset (AppTest would put back what is to be checked here).
class Startup : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(startFailure(), "") << "(run it under xvfb-run)"; }
};

TEST_F(Startup, OpensTheWindowWithDepthStencilAndDoubleBuffering) {
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), kStartWindowWidth);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), kStartWindowHeight);
    EXPECT_EQ(glutGet(GLUT_WINDOW_DOUBLEBUFFER), 1);
    EXPECT_GE(glutGet(GLUT_WINDOW_DEPTH_SIZE), kMinDepthBits);
    EXPECT_GE(glutGet(GLUT_WINDOW_STENCIL_SIZE), kMinStencilBits);
    EXPECT_NE(mainObject, nullptr);
    EXPECT_EQ(mainObject->objects.size(), 20u);
    // GLEW is loaded: the shader-object entry points exist.
    EXPECT_NE(glUseProgramObjectARB, nullptr);
}

TEST_F(Startup, LiveSettingsHoldTheirStartValues) {
    EXPECT_EQ(shadow_mode, kStartShadowMode);
    EXPECT_EQ(shadow_detail1, 0);
    EXPECT_EQ(shadow_detail2, 0);
    EXPECT_EQ(shadow_detail3, 0);
    EXPECT_EQ(shadowmap_res, kResolutionHigh);
    EXPECT_EQ(model_mode, kModelSphere);
    EXPECT_EQ(model_anim, kAnimationOff);
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(gui_modelMat.data()[i], i % 5 == 0 ? 1.0f : 0.0f) << "model ball, element " << i;
        EXPECT_EQ(light1Mat.data()[i], i % 5 == 0 ? 1.0f : 0.0f) << "light ball, element " << i;
    }
    EXPECT_FALSE(strip_master.explore.open) << "the Explore window starts closed";
}

TEST_F(Startup, TheExploreSectionsStandInTheOrderAUserNeedsThem) {
    // What is what, the comparisons and their costs, the prepared views and
    // the way back, the shadow lab, the figures against the exact shadow and
    // the probe.
    const struct {
        const char* title;
        bool startOpen;
    } expected[] = {{"Help", false},           {"Compare", true},   {"Timings", true},
                    {"Scenarios", true},       {"Reset", true},     {"Shadow map", false},
                    {"Shadow volumes", false}, {"Accuracy", false}, {"Probe", false}};
    const auto& sections = strip_master.explore.sections;
    ASSERT_EQ(sections.size(), std::size(expected));
    for (size_t i = 0; i < sections.size(); i++) {
        EXPECT_EQ(sections[i].title, expected[i].title) << "section " << i;
        EXPECT_EQ(sections[i].startOpen, expected[i].startOpen) << expected[i].title;
    }
}

TEST_F(Startup, TheCameraStandsAtItsStartPose) {
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(camera[i], kStartEye[i]) << "eye, component " << i;
    const qel::Vector3dT<float>* axes[3] = {&camera_orient.right, &camera_orient.up,
                                            &camera_orient.back};
    const qel::Vector3dT<float>* start[3] = {&kStartOrientation.right, &kStartOrientation.up,
                                             &kStartOrientation.back};
    for (int a = 0; a < 3; a++)
        for (int i = 0; i < 3; i++)
            EXPECT_EQ((*axes[a])[i], (*start[a])[i]) << "axis " << a << ", component " << i;
    EXPECT_TRUE(correct_head_tilt);
    EXPECT_EQ(key_down_count, 0);
    EXPECT_EQ(mouse_down_count, 0);
    EXPECT_FALSE(key_first_down);
}

// What the strip must hold, in creation order.
struct expectedControl {
    enum kind { listbox, checkbox, column, rotation } type;
    const char* label; // list and check boxes, rotation balls
    const char* shown; // list boxes: the entry shown
    const void* live;
};

TEST_F(Startup, TheStripHoldsTheElevenControlsInOrder) {
    const expectedControl expected[] = {
        {expectedControl::listbox, "Shadows:", "Shadow Volumes", &shadow_mode},
        {expectedControl::checkbox, "Detail 1:", nullptr, &shadow_detail1},
        {expectedControl::checkbox, "Detail 2:", nullptr, &shadow_detail2},
        {expectedControl::checkbox, "Detail 3:", nullptr, &shadow_detail3},
        {expectedControl::listbox, "Resolution:", "High", &shadowmap_res},
        {expectedControl::column, "separator", nullptr, nullptr},
        {expectedControl::rotation, "Model:", nullptr, gui_modelMat.data()},
        {expectedControl::listbox, "Type:", "Sphere", &model_mode},
        {expectedControl::listbox, "Animate:", "Off", &model_anim},
        {expectedControl::column, "no separator", nullptr, nullptr},
        {expectedControl::rotation, "Light:", nullptr, light1Mat.data()},
    };
    ASSERT_NE(strip_master.panel, nullptr);
    const std::vector<stripControl*>& controls = strip_master.panel->controls;
    ASSERT_EQ(controls.size(), std::size(expected));
    for (size_t i = 0; i < controls.size(); i++) {
        const expectedControl& e = expected[i];
        SCOPED_TRACE("control " + std::to_string(i + 1) + ", " + e.label);
        EXPECT_EQ(controls[i]->parent, strip_master.panel);
        switch (e.type) {
        case expectedControl::listbox: {
            auto* box = dynamic_cast<stripListbox*>(controls[i]);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->name, e.label);
            EXPECT_EQ(box->live, e.live);
            EXPECT_STREQ(box->shownText(), e.shown);
            break;
        }
        case expectedControl::checkbox: {
            auto* box = dynamic_cast<stripCheckbox*>(controls[i]);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->name, e.label);
            EXPECT_EQ(box->live, e.live);
            EXPECT_EQ(*box->live, 0);
            break;
        }
        case expectedControl::column: {
            auto* column = dynamic_cast<stripColumn*>(controls[i]);
            ASSERT_NE(column, nullptr);
            EXPECT_EQ(column->separator, std::string(e.label) == "separator");
            break;
        }
        case expectedControl::rotation: {
            auto* ball = dynamic_cast<stripRotation*>(controls[i]);
            ASSERT_NE(ball, nullptr);
            EXPECT_EQ(ball->name, e.label);
            EXPECT_EQ(ball->live, e.live);
            break;
        }
        }
    }
    EXPECT_EQ(controls[1], static_cast<stripControl*>(check_detail1));
    EXPECT_EQ(controls[2], static_cast<stripControl*>(check_detail2));
    EXPECT_EQ(controls[3], static_cast<stripControl*>(check_detail3));
}

TEST_F(Startup, ListBoxesOfferTheirNameTablesWithIndicesAsIds) {
    const std::pair<const char*, const char* const*> tables[] = {
        {"Shadows:", shadow_mode_names},
        {"Resolution:", shadowmap_res_names},
        {"Type:", model_mode_names},
        {"Animate:", model_anim_names}};
    for (const auto& [label, names] : tables) {
        stripListbox* box = nullptr;
        for (stripControl* c : strip_master.panel->controls)
            if (auto* l = dynamic_cast<stripListbox*>(c); l && l->name == label)
                box = l;
        ASSERT_NE(box, nullptr) << label;
        size_t n = 0;
        while (names[n])
            n++;
        ASSERT_EQ(box->items.size(), n) << label;
        for (size_t i = 0; i < n; i++) {
            EXPECT_EQ(box->items[i].id, int(i)) << label;
            EXPECT_EQ(box->items[i].text, names[i]) << label;
        }
    }
}

TEST_F(Startup, TheFirstReshapeKeepsTheViewportClearOfTheStrip) {
    EXPECT_EQ(win_h, kStartWindowHeight);
    int strip = strip_master.panel->height();
    EXPECT_GT(strip, 0);
    EXPECT_LT(strip, kStartWindowHeight / 3)
        << "the strip is as high as its controls need, no more";
    expectViewportAboveStrip(kStartWindowWidth, kStartWindowHeight);
}

TEST_F(Startup, TheStripIsAsHighBeforeTheFirstFrameAsItIsDrawn) {
    // The first reshape comes before any frame; its viewport must already
    // leave out the strip as the frames will draw it.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    int before = strip_master.panel->height();
    main_display();
    EXPECT_EQ(strip_master.panel->height(), before);
    EXPECT_EQ(viewport[1], before);
    // As high as its tallest column: a rotation ball with its label above
    // it and two list boxes below.
    EXPECT_GE(before, int(kRotationBallSize + 3 * stripFrameHeight()));
}

TEST(WindowBuffers, TooFewStencilOrDepthBitsEndStartUpWithOneLineAndStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct bits {
        int stencil, depth;
    };
    for (const bits& enough : {bits{8, 16}, bits{8, 24}, bits{16, 32}})
        requireWindowBuffers(enough.stencil, enough.depth); // returns
    for (const bits& short_ : {bits{0, 24}, bits{7, 24}, bits{8, 15}, bits{8, 0}, bits{0, 0}}) {
        const std::string line = "^Umbrarium needs a window with at least 8 stencil bits and 16 "
                                 "depth bits; the display gave it " +
                                 std::to_string(short_.stencil) + " stencil and " +
                                 std::to_string(short_.depth) + " depth bits\\.\n$";
        EXPECT_EXIT(requireWindowBuffers(short_.stencil, short_.depth),
                    ::testing::ExitedWithCode(1), line);
    }
}
