// Where the strip's controls are, for tests that click them as a person
// would: window pixels from the top left, as GLUT reports the pointer.
// Derived from the strip's layout rules (columns of controls stacked with
// the ImGui style's spacing, from the strip's top left), valid after a frame;
// and a press and a release there, through the strip's routing.
#pragma once

#include "support/strip_input.h"
#include "ui/master.h"
#include "ui/panel.h"
#include "ui/rotation.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <imgui.h>

// Top edge of the strip in the current window.
inline int stripTop() {
    return glutGet(GLUT_WINDOW_HEIGHT) - strip_master.panel->height();
}

// Checks that the GL viewport is the window of w x h less the strip along its bottom.
inline void expectViewportAboveStrip(int w, int h) {
    const int strip = strip_master.panel->height();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], strip);
    EXPECT_EQ(viewport[2], w);
    EXPECT_EQ(viewport[3], h - strip);
}

// Centre height of row `row` of the strip's first column.
inline int firstColumnRowY(int row) {
    const ImGuiStyle& style = ImGui::GetStyle();
    return stripTop() +
           int(style.WindowPadding.y + row * (stripFrameHeight() + style.ItemSpacing.y) +
               stripFrameHeight() / 2);
}

// Centre of the check box in the first column's row.
inline int checkboxX() {
    return int(ImGui::GetStyle().WindowPadding.x + stripFrameHeight() / 2);
}

// A point inside the drop-down of the first column's list box labelled label.
inline int listboxX(const char* label) {
    const ImGuiStyle& style = ImGui::GetStyle();
    return int(style.WindowPadding.x + ImGui::CalcTextSize(label).x + style.ItemSpacing.x + 20);
}

// Centre height of item `item` of the menu of the list box in row `row`,
// with `items` entries. The menu opens below the box if it fits on the
// window (less ImGui's safe-area margin), else above it.
inline int menuItemY(int row, int item, int items) {
    const ImGuiStyle& style = ImGui::GetStyle();
    float boxTop = firstColumnRowY(row) - stripFrameHeight() / 2;
    float boxBottom = boxTop + stripFrameHeight();
    float step = stripFontSize() + style.ItemSpacing.y;
    float menuHeight = items * step - style.ItemSpacing.y + 2 * style.WindowPadding.y;
    bool below =
        boxBottom + menuHeight <= glutGet(GLUT_WINDOW_HEIGHT) - style.DisplaySafeAreaPadding.y;
    float menuTop = below ? boxBottom : boxTop - menuHeight;
    return int(menuTop + style.WindowPadding.y + item * step + stripFontSize() / 2);
}

// A left-button press and release at window pixel (x, y), routed as GLUT's would be.
inline void press(int x, int y) {
    strip_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
}
inline void release(int x, int y) {
    strip_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
}

// The strip's rotation ball labelled label; null if there is none.
inline stripRotation* ball(const char* label) {
    for (stripControl* c : strip_master.panel->controls)
        if (auto* r = dynamic_cast<stripRotation*>(c); r && r->name == label)
            return r;
    return nullptr;
}
