// The Explore window's "Reset" section of reset_section.h.
#include "sections/reset_section.h"

#include "frame/frame.h"
#include "frame/reset.h"
#include "live/settings.h"
#include "measures/accuracy.h"
#include "measures/probe_pick.h"
#include "scene/world.h"
#include "sections/scenarios.h"
#include "ui/controls.h"
#include "ui/explore.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <vector>

void resetAll() {
    live_settings = liveSettings();
    accuracy_show_errors = 0;
    probe_clear();
    mainObject->dropWhenAllLeft = false;
    resetScene();
}

// One button of the section; its reset runs when it is clicked. The view
// then is no longer the chosen scenario's, so its note goes. The buttons
// stand in a row, which goes on in the next line where the window is too
// narrow for the next button.
static void resetButton(const char* label, void (*reset)(), bool first = false) {
    if (!first) {
        const ImGuiStyle& style = ImGui::GetStyle();
        const float width = ImGui::CalcTextSize(label).x + 2 * style.FramePadding.x;
        const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
        if (ImGui::GetItemRectMax().x + style.ItemSpacing.x + width <= right)
            ImGui::SameLine();
    }
    if (ImGui::Button(label)) {
        reset();
        scenario_chosen = -1;
        glutPostRedisplay();
    }
}

// Picking a ground: the bodies dropped over it as far as it spreads them,
// and the eye where it puts it, as start-up would on that ground.
static void groundChoice() {
    static const std::vector<stripListbox::item> kGroundItems = listItems(ground_mode_names);
    if (!listCombo("Ground:", &ground_mode, kGroundItems))
        return;
    ground_spread = kSpreadOfGround;
    resetCamera();
    dropBodies();
    scenario_chosen = -1;
    glutPostRedisplay();
}

static void drawReset() {
    resetButton("Camera", resetCamera, true);
    resetButton("Light", resetLight);
    resetButton("Model", resetModel);
    resetButton("Drop bodies", dropBodies);
    resetButton("All", resetAll);
    // A setting, not a reset: it changes nothing until the bodies have left.
    ImGui::Checkbox("Drop again when all have left", &mainObject->dropWhenAllLeft);
    groundChoice();
    ImGui::PushTextWrapPos(sectionWrapPos(kProseWidthInFonts));
    const double side = mainObject->groundHigh - mainObject->groundLow;
    flowTextF("The ground: %g x %g units, the bodies dropped over %g x %g of it.", side, side,
              2 * mainObject->spread, 2 * mainObject->spread);
    flowText("The key r: the camera, both balls and the bodies; the settings stay. "
             "\"All\": everything, as at start-up: the strip's settings, Compare, the "
             "shadow lab, \"Show errors\", the probe and this box too.",
             true);
    ImGui::PopTextWrapPos();
}

void addResetSection(exploreWindow& window) {
    window.addSection("Reset", drawReset);
}
