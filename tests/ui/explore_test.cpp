// The Explore window in the running program: F1 and the strip's button show
// and hide it, the button clears the strip's controls at every width;
// floating, the window moves and collapses by its title bar; the pointer
// over it is its own and never the camera's, and its sections are drawn in
// order. Its docking beside the 3D view is explore_dock_test's.
#include "support/explore_fixture.h"

#include "support/strip_geometry.h"

#include "live/camera.h"
#include "support/strip_input.h"
#include "ui/master.h"
#include "ui/panel.h"
#include "ui/rotation.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

exploreWindow& explore() {
    return strip_master.explore;
}

// Centre of the Explore window's title bar, window pixels from the top left.
int titleX() {
    return int(explore().area.left + explore().area.width / 2);
}
int titleY() {
    return int(explore().area.top + stripFrameHeight() / 2);
}

} // namespace

class Explore : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        explore().open = false;
        renderFrame(1);
    }
    void TearDown() override { explore().open = false; }

    // A press and release at window pixel (x, y), with the frames that let
    // ImGui see both.
    void click(int x, int y) {
        press(x, y);
        renderFrame(1);
        release(x, y);
        renderFrame(2);
    }
    // The 3D area's pixels under the docked panel's top right.
    std::vector<unsigned char> underTheWindow() {
        return frameArea(glutGet(GLUT_WINDOW_WIDTH) - 110, glutGet(GLUT_WINDOW_HEIGHT) - 60, 100,
                         40);
    }
    // Undocks the window, open, and lets it settle where it floats.
    void floatIt() {
        explore().open = true;
        explore().setDocked(false);
        renderFrame(2);
    }
};

TEST_F(Explore, F1ShowsAndHidesIt) {
    std::vector<unsigned char> closed = underTheWindow();
    EXPECT_EQ(explore().area.width, 0) << "closed, it takes no room";
    strip_special(GLUT_KEY_F1, 0, 0);
    renderFrame(2);
    EXPECT_TRUE(explore().open);
    EXPECT_GT(explore().area.width, 0);
    EXPECT_GT(explore().area.height, 0);
    EXPECT_NE(underTheWindow(), closed) << "the window is drawn over the 3D view";
    // Other special keys are not the window's.
    for (int key : {GLUT_KEY_F2, GLUT_KEY_LEFT, GLUT_KEY_HOME})
        strip_special(key, 0, 0);
    renderFrame(1);
    EXPECT_TRUE(explore().open);
    strip_special(GLUT_KEY_F1, 0, 0);
    renderFrame(2);
    EXPECT_FALSE(explore().open);
    EXPECT_EQ(explore().area.width, 0);
    EXPECT_EQ(underTheWindow(), closed);
}

TEST_F(Explore, TheStripButtonShowsAndHidesIt) {
    const windowRect button = strip_master.panel->exploreButton;
    ASSERT_GT(button.width, 0) << "the button is drawn at 900 px";
    const int x = int(button.left + button.width / 2), y = int(button.top + button.height / 2);
    cameraFrame before = camera_orient;
    click(x, y);
    EXPECT_TRUE(explore().open);
    click(x, y);
    EXPECT_FALSE(explore().open);
    EXPECT_EQ(mouse_down_count, 0) << "the clicks were the strip's";
    EXPECT_TRUE(sameOrientation(camera_orient, before));
}

TEST_F(Explore, TheButtonSitsAtTheStripsRightEndClearOfEveryControl) {
    const stripRotation* light = nullptr;
    for (stripControl* c : strip_master.panel->controls)
        if (auto* r = dynamic_cast<stripRotation*>(c); r && r->name == "Light:")
            light = r;
    ASSERT_NE(light, nullptr);
    for (int w : {900, 600, 500, 300}) {
        SCOPED_TRACE("window width " + std::to_string(w));
        resizeWindow(w, 750);
        renderFrame(2);
        const windowRect button = strip_master.panel->exploreButton;
        if (button.width == 0)
            continue; // no room: F1 still opens the window
        EXPECT_GE(button.top, stripTop());
        EXPECT_LE(button.top + button.height, 750);
        EXPECT_LE(button.left + button.width, w);
        // The last column, the light ball's, ends left of the button.
        EXPECT_GT(button.left, light->centreX + light->radius);
        EXPECT_GT(button.left, light->centreX + ImGui::CalcTextSize("Light:").x / 2);
    }
    resizeWindow(900, 750);
    renderFrame(1);
    EXPECT_GT(strip_master.panel->exploreButton.width, 0);
}

TEST_F(Explore, ThePointerOverItIsItsOwnAndItsTitleBarMovesIt) {
    floatIt();
    // Smaller, so that it has room to move in every direction.
    ImGui::SetWindowSize("Explore", ImVec2(300, 300));
    renderFrame(1);
    const windowRect at = explore().area;
    cameraFrame before = camera_orient;
    // A drag by the title bar moves the window, and the camera sees none of it.
    const int x = titleX() - 40, y = titleY();
    press(x, y);
    renderFrame(1);
    for (int step = 1; step <= 4; step++) {
        strip_motion(x - 20 * step, y + 10 * step);
        renderFrame(1);
    }
    release(x - 80, y + 40);
    renderFrame(2);
    EXPECT_EQ(mouse_down_count, 0);
    EXPECT_TRUE(sameOrientation(camera_orient, before));
    EXPECT_NEAR(explore().area.left, at.left - 80, 1);
    EXPECT_NEAR(explore().area.top, at.top + 40, 1);

    // A drag inside the window's body is not the camera's either, and does
    // not move the window: low in the body, where no widget lies.
    const windowRect moved = explore().area;
    const int bodyX = int(explore().area.left + explore().area.width / 2);
    const int bodyY = int(explore().area.top + explore().area.height) - 12;
    press(bodyX, bodyY);
    renderFrame(1);
    strip_motion(bodyX - 30, bodyY - 30);
    renderFrame(1);
    release(bodyX - 30, bodyY - 30);
    renderFrame(3);
    EXPECT_EQ(mouse_down_count, 0);
    EXPECT_TRUE(sameOrientation(camera_orient, before));
    EXPECT_EQ(explore().area.left, moved.left) << "a drag in the body moves nothing";
    EXPECT_EQ(explore().area.top, moved.top);

    // Beside the window, the 3D view has the pointer.
    const int outsideX = int(explore().area.left - 60);
    press(outsideX, 300);
    EXPECT_EQ(mouse_down_count, 1);
    strip_motion(outsideX - 40, 300);
    release(outsideX - 40, 300);
    EXPECT_FALSE(sameOrientation(camera_orient, before));

    // Hidden, its old place is the 3D view's again.
    explore().toggle();
    renderFrame(1);
    before = camera_orient;
    press(bodyX, bodyY);
    EXPECT_EQ(mouse_down_count, 1);
    strip_motion(bodyX + 40, bodyY);
    release(bodyX + 40, bodyY);
    EXPECT_FALSE(sameOrientation(camera_orient, before));
}

TEST_F(Explore, ItCollapsesToItsTitleBar) {
    bool drawn = false;
    explore().addSection("Test section", [&drawn] {
        drawn = true;
        ImGui::Dummy(ImVec2(200, 120));
    });
    floatIt();
    const float fullHeight = explore().area.height;
    EXPECT_GT(fullHeight, 120);
    // The collapse arrow sits at the title bar's left end.
    const ImGuiStyle& style = ImGui::GetStyle();
    click(int(explore().area.left + style.FramePadding.x + stripFontSize() / 2), titleY());
    EXPECT_LT(explore().area.height, stripFrameHeight() + 2);
    EXPECT_TRUE(explore().open) << "collapsed is not closed";
    drawn = false;
    renderFrame(1);
    EXPECT_FALSE(drawn) << "a collapsed window draws no section";
    click(int(explore().area.left + style.FramePadding.x + stripFontSize() / 2), titleY());
    EXPECT_EQ(explore().area.height, fullHeight);
    explore().sections.pop_back();
}

TEST_F(Explore, SectionsAreDrawnInOrderUnderTheirHeadersWhileOpen) {
    std::vector<std::string> order;
    const size_t first = explore().sections.size();
    for (const char* title : {"First", "Second", "Third"})
        explore().addSection(title, [&order, title] { order.push_back(title); });
    renderFrame(1);
    EXPECT_TRUE(order.empty()) << "closed, no section is drawn";
    explore().toggle();
    renderFrame(1);
    EXPECT_EQ(order, (std::vector<std::string>{"First", "Second", "Third"}));
    order.clear();
    renderFrame(1);
    EXPECT_EQ(order.size(), 3u) << "drawn anew every frame";
    explore().sections.resize(first);
}

TEST_F(Explore, OpenOnlySetsEveryHeaderOnceAndClicksDecideFromThenOn) {
    std::vector<std::string> drawn;
    const size_t first = explore().sections.size();
    // Two that start open and one that starts closed: openOnly overrides both.
    for (const auto& [title, startOpen] :
         {std::pair{"First", true}, std::pair{"Second", false}, std::pair{"Third", true}})
        explore().addSection(
            title, [&drawn, title = title] { drawn.push_back(title); }, startOpen);
    explore().open = true;
    renderFrame(1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"First", "Third"})) << "as they start";
    explore().openOnly({"Second"});
    for (int frame = 0; frame < 2; frame++) {
        drawn.clear();
        renderFrame(1);
        EXPECT_EQ(drawn, std::vector<std::string>{"Second"}) << "frame " << frame;
    }
    // Every section before Third is closed but Second, which emits nothing:
    // Third's header is the next row after theirs.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float row = stripFrameHeight() + style.ItemSpacing.y;
    const int y = int(explore().area.top + stripFrameHeight() + style.WindowPadding.y +
                      float(first + 2) * row + stripFrameHeight() / 2);
    click(int(explore().area.left + explore().area.width / 2), y);
    drawn.clear();
    renderFrame(1);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Second", "Third"})) << "the click opened Third";
    explore().sections.resize(first);
}
