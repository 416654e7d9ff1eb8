// The Explore window's controls as a user works them, through the strip's
// routing in the running program: the mouse wheel scrolls the window under
// the pointer and never turns the camera; the shadow lab's constant bias
// runs on a logarithmic slider from exactly 0, and Ctrl+click on it types a
// value, the keys going to the field (not to the camera) until it is done.
#include "support/explore_fixture.h"

#include "support/strip_geometry.h"

#include "live/camera.h"
#include "shadows/lab.h"
#include "ui/explore.h"
#include "support/strip_input.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <string>

namespace {

exploreWindow& explore() {
    return strip_master.explore;
}

ImGuiWindow* exploreImGuiWindow() {
    return ImGui::FindWindowByName("Explore");
}

exploreWindow::section* sectionTitled(const std::string& title) {
    for (exploreWindow::section& s : explore().sections)
        if (s.title == title)
            return &s;
    return nullptr;
}

} // namespace

class ExploreInput : public ExploreClosedTest {
protected:
    void SetUp() override {
        ExploreClosedTest::SetUp();
        explore().open = true;
        renderFrame(2);
    }
    // A key's press and release through the strip's routing, with the frame
    // each needs to reach ImGui.
    static void typeKey(unsigned char key) {
        strip_keyboard(key, 0, 0);
        renderFrame(1);
        strip_keyboard_up(key, 0, 0);
        renderFrame(1);
    }
    static void typeSpecial(int key) {
        strip_special(key, 0, 0);
        renderFrame(1);
        strip_special_up(key, 0, 0);
        renderFrame(1);
    }
    static void click(int x, int y, int modifiers = 0) {
        strip_passive_motion(x, y);
        renderFrame(1);
        strip_master.mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y, modifiers);
        renderFrame(1);
        strip_master.mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y, modifiers);
        renderFrame(2);
    }
};

TEST_F(ExploreInput, TheWheelScrollsTheWindowUnderThePointerAndNeverTheCamera) {
    // A section taller than the panel, so that the window has somewhere to scroll.
    explore().addSection("Tall section", [] { ImGui::Dummy(ImVec2(100, 2000)); });
    renderFrame(2);
    ImGuiWindow* window = exploreImGuiWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_GT(window->ScrollMax.y, 0) << "the window scrolls";
    EXPECT_EQ(window->Scroll.y, 0);
    const cameraFrame before = camera_orient;
    const qel::Vector3dT<float> eye = camera;
    const int x = int(explore().area.left + explore().area.width / 2), y = 300;
    strip_passive_motion(x, y);
    renderFrame(1);
    for (int notch = 0; notch < 3; notch++) {
        strip_mouse_wheel(0, -1, x, y);
        renderFrame(1);
    }
    renderFrame(1);
    const float down = window->Scroll.y;
    EXPECT_GT(down, 0) << "turned toward the user, the wheel scrolls down";
    strip_mouse_wheel(0, 1, x, y);
    renderFrame(2);
    EXPECT_LT(window->Scroll.y, down) << "and back up";

    // Over the 3D view the wheel does nothing at all.
    const float scrolled = window->Scroll.y;
    for (int direction : {-1, 1, -1}) {
        strip_mouse_wheel(0, direction, 200, 300);
        renderFrame(1);
    }
    renderFrame(1);
    EXPECT_EQ(window->Scroll.y, scrolled);
    EXPECT_EQ(mouse_down_count, 0);
    EXPECT_TRUE(sameOrientation(camera_orient, before)) << "the wheel never turns the camera";
    EXPECT_EQ(camera.y, eye.y);
    explore().sections.pop_back();
}

TEST_F(ExploreInput, TheConstantBiasIsLogarithmicFromZeroAndCtrlClickTypesAValue) {
    exploreWindow::section* map = sectionTitled("Shadow map");
    ASSERT_NE(map, nullptr);
    // The slider is the section's first widget: where the section starts,
    // as wide as ImGui makes an item there, one frame high.
    ImVec2 at(0, 0);
    float width = 0;
    const std::function<void()> draw = map->draw;
    map->draw = [&] {
        at = ImGui::GetCursorScreenPos();
        width = ImGui::CalcItemWidth();
        draw();
    };
    openAlone("Shadow map");
    renderFrame(2);
    ASSERT_GT(width, 50) << "the section is open";
    const int y = int(at.y + stripFrameHeight() / 2);

    // Its left end is exactly 0; its middle is a small bias, where a linear
    // slider over 0 to 0.1 would give 0.05.
    click(int(at.x) + 1, y);
    EXPECT_EQ(map_lab.bias, 0.0f);
    click(int(at.x + width / 2), y);
    EXPECT_GT(map_lab.bias, 0.001f);
    EXPECT_LT(map_lab.bias, 0.01f);

    // Ctrl+click makes it a text field; every key goes there, the camera's too.
    const qel::Vector3dT<float> eye = camera;
    click(int(at.x + width / 2), y, GLUT_ACTIVE_CTRL);
    renderFrame(1);
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    // "0." and a camera key the field refuses, "5", back before it, "9",
    // erased, "0": "0.05", and Enter.
    for (unsigned char key : {'0', '.', 'w'})
        typeKey(key);
    EXPECT_EQ(key_down[size_t('w')], 0) << "the key went to the field, not the camera";
    EXPECT_EQ(key_down_count, 0);
    typeKey('5');
    typeSpecial(GLUT_KEY_LEFT);
    typeKey('9');
    typeKey('\b');
    typeKey('0');
    typeKey('\r');
    renderFrame(2);
    EXPECT_FLOAT_EQ(map_lab.bias, 0.05f);
    EXPECT_FALSE(ImGui::GetIO().WantTextInput) << "Enter ends the typing";
    EXPECT_EQ(camera.y, eye.y) << "the eye did not fly";

    // Done, the keys are the camera's again.
    strip_keyboard('w', 0, 0);
    EXPECT_EQ(key_down[size_t('w')], 1);
    strip_keyboard_up('w', 0, 0);
    EXPECT_EQ(key_down[size_t('w')], 0);
    map->draw = draw;
}
