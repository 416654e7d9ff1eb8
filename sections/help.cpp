// The help texts of help.h, the strip's tooltips made from them, and the
// Explore window's "Help" section that lists them.
#include "sections/help.h"

#include "frame/techniques.h"
#include "live/detail_boxes.h"
#include "live/settings.h"
#include "ui/controls.h"
#include "ui/explore.h"
#include "ui/panel.h"
#include "ui/rotation.h"

#include <imgui.h>

#include <cstring>

const char* const kInputHelp[] = {
    "w s: fly forward and back; a d: left and right; q z: up and down; one unit a second "
    "while the key is held (lower case only).",
    "Drag in the 3D view with any mouse button: turn the view. The view follows within about a "
    "tenth of a second and is kept level.",
    "F1, or the strip's \"Explore\" button: show or hide this window. r: \"All\" of the "
    "\"Reset\" section below. Escape: quit.",
};
const int kInputHelpCount = int(sizeof kInputHelp / sizeof kInputHelp[0]);

const controlHelp kControlHelp[] = {
    {"Shadows:", "picks the shadow technique; the \"Help\" section of the Explore window (F1, "
                 "or the \"Explore\" button) says how the chosen one works and what its three "
                 "boxes do."},
    {"Resolution:", "the shadow map's size under \"Shadow Maps\": High 512, Med 128, Low 32 "
                    "texels square. The other techniques do not use it."},
    {"Model:", "turns the twenty bodies together, as one group, about the ground point at the "
               "group's near left corner (seen from the start view)."},
    {"Type:", "the bodies' model: sphere, teapot, torus, or a flat square (\"Plane\"). Each "
              "body keeps its size, place and turn."},
    {"Animate:", "Off holds the bodies still; Fast lets them fall, bounce and tumble in real "
                 "time; Slow at a hundredth of that speed."},
    {"Light:", "turns the light. The red dot is where the light comes from, seen from above "
               "with the start view's forward direction up: at the centre the light is "
               "straight overhead, at the rim it grazes the ground; pale, it is below."},
};
const int kControlHelpCount = int(sizeof kControlHelp / sizeof kControlHelp[0]);

const char* const kExploreButtonHelp =
    "Shows or hides the Explore window (also F1), a panel beside the 3D view: help on every "
    "control and technique, resets, scenarios, comparisons side by side, timings and the "
    "shadow lab.";

// How wide the help's text runs, in font heights, so the window stays narrow.
static const float kHelpWidthInFonts = 30;

// A control's help as one line: its label, then what it does.
static std::string helpLine(const controlHelp& c) {
    return std::string(c.label) + " " + c.text;
}

// Detail box 0, 1 or 2 of the strip.
static const stripCheckbox* detailBox(int box) {
    const stripCheckbox* const boxes[] = {check_detail1, check_detail2, check_detail3};
    return boxes[box];
}

std::string controlLine(const char* label) {
    for (const controlHelp& c : kControlHelp)
        if (std::strcmp(c.label, label) == 0)
            return helpLine(c);
    return "";
}

std::string switchLine(int technique, int box, const std::string& label) {
    const char* text = kTechniques[technique].help.switches[box];
    if (text)
        return label + ": " + text;
    std::string line = label.empty() ? "No use" : label + ": no use";
    line += std::string(" under \"") + shadow_mode_names[technique] + "\"";
    // "None" leaves the labels as the technique before it set them.
    if (technique == kTechniqueNone && !label.empty())
        line += " (the label is the last technique's)";
    return line + ".";
}

std::string switchLine(int box) {
    return switchLine(shadow_mode, box, detailBox(box)->name);
}

void attachTooltips(stripPanel& panel) {
    for (stripControl* c : panel.controls) {
        for (int box = 0; box < 3; box++)
            if (c == detailBox(box))
                c->tooltip = [box] { return switchLine(box); };
        std::string label;
        if (auto* list = dynamic_cast<stripListbox*>(c))
            label = list->name;
        else if (auto* ball = dynamic_cast<stripRotation*>(c))
            label = ball->name;
        if (!label.empty())
            c->tooltip = [label] { return controlLine(label.c_str()); };
    }
    panel.exploreTooltip = [] { return std::string(kExploreButtonHelp); };
}

// Three parts, each under a node of its own: the keys and the chosen
// technique start open, the strip's controls closed. Every text wraps at
// the help's width.
static void drawHelp() {
    ImGui::PushTextWrapPos(sectionWrapPos(kHelpWidthInFonts));
    if (ImGui::TreeNodeEx("Keys and mouse", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const char* line : kInputHelp)
            flowText(line);
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("The strip's lists and balls")) {
        for (const controlHelp& c : kControlHelp)
            flowText(helpLine(c).c_str());
        ImGui::TreePop();
    }
    // The node keeps one identity whichever technique it names.
    const std::string technique = std::string(shadow_mode_names[shadow_mode]) + "###technique";
    if (ImGui::TreeNodeEx(technique.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        flowText(kTechniques[shadow_mode].help.how);
        for (int box = 0; box < 3; box++)
            flowText(switchLine(box).c_str());
        ImGui::TreePop();
    }
    ImGui::PopTextWrapPos();
}

void addHelpSection(exploreWindow& window) {
    window.addSection("Help", drawHelp, false);
}
