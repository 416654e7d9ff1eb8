// The help texts of help.h, the strip's tooltips made from them, and the
// Explore window's "Help" section that lists them.
#include "app/help.h"

#include "app/detail_boxes.h"
#include "app/settings.h"
#include "ui/controls.h"
#include "ui/explore.h"
#include "ui/panel.h"
#include "ui/rotation.h"

#include <imgui.h>

#include <cstring>

// Keeps the help texts in constant tables and serves them twice: as tooltips on the strip's
// controls and as the text of the Explore window's "Help" section. Both uses build their sentences
// with the same small functions, so a control reads the same in either place. Control texts are
// found by label, technique texts by technique number. The sentences about the detail boxes are
// put together when asked for, from shadow_mode and the boxes' current names, so they follow a
// change of technique. The strip's controls have to exist before the tooltips are attached.
const char* const kInputHelp[] = {
    "w s: fly forward and back; a d: left and right; q z: up and down; one unit a second "
    "while the key is held (lower case only).",
    "Drag in the 3D view with any mouse button: turn the view. The view follows within about a "
    "tenth of a second and is kept level.",
    "F1, or the strip's \"Explore\" button: show or hide this window. r: \"All\" of the "
    "\"Reset\" section below. Escape: quit.",
};
// Worked out here, where the array's size is known, so a line added above is counted without
// further change.
const int kInputHelpCount = int(sizeof kInputHelp / sizeof kInputHelp[0]);

// Each label has to equal its control's name exactly, colon included, because controlLine finds
// the entry by comparing the strings. The order here is also the order in the "Help" section.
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

// A box without a use under a technique has no text (nullptr).
const techniqueHelp kTechniqueHelp[] = {
    {"Draws the lit ground and bodies and nothing else: no shadows. One pass over the scene, "
     "the cost every other technique adds to.",
     {nullptr, nullptr, nullptr}},
    {"After the lit scene, multiplies a soft round blob into the picture under each body, "
     "centred where the line from the body's centre along the light meets the ground: 3.4 "
     "body radii wide, 0.2 of the brightness in its core. Costs one small textured square per "
     "body. The blob knows nothing of the body's shape or height: a body high above the ground "
     "casts the same blob as one lying on it, and no blob falls on another body.",
     {"draws a yellow line from each body's centre to its blob's centre: the line along the "
      "light.",
      nullptr, nullptr}},
    {"Draws each body a second time, squashed flat onto the ground along the light, in black "
     "at 0.7 opacity: each layer keeps 0.3 of the brightness under it. Costs one more pass over "
     "the bodies. Every layer darkens again, so a body's near and far side (two layers) and "
     "overlapping shadows come out darker than one layer; the shadows fall on the ground "
     "only, never on the bodies.",
     {nullptr, nullptr,
      "the squashed layers also write depth, so a later layer at the same depth fails the "
      "depth test: most of each shadow gets one layer instead of two."}},
    {"Draws the squashed bodies into the stencil buffer only, counting the layers on each "
     "pixel, then darkens every counted pixel once, to 0.2, with one black square over the "
     "view. Costs the extra pass and the square. Shadows are even however many layers "
     "overlap, but still fall on the ground only.",
     {"darkens every pixel except those counted exactly twice. One closed body covers its "
      "shadow twice (near and far side), so single shadows stay bright and overlaps of two "
      "shadows turn dark.",
      "counts the layers but leaves out the darkening: the scene without shadows.",
      "the squashed layers also write depth, so later layers at the same depth are not "
      "counted."}},
    {"Extends each body's outline, as the light sees it, 20 units away from the light into a "
     "closed prism, counts in the stencil buffer how many prisms hold each visible point, and "
     "darkens every pixel whose count is not zero to 0.2: hard shadows on the ground and on "
     "the bodies, exact for spheres. Costs two passes over the prisms, one black square over "
     "the view, and the outlines worked out on the processor every frame. The outline is that "
     "of a sphere of the body's size, so teapots, tori and squares cast that sphere's round "
     "shadow, not their own, and are darkened wherever its prism holds them; the default count "
     "(depth-pass) goes wrong with the eye inside a prism; nothing more than 20 units behind "
     "a body is shadowed by it.",
     {"draws the prisms in faint yellow instead of darkening.",
      "counts the prism faces behind the visible surface instead of those in front of it "
      "(depth-fail), which stays right with the eye inside a prism.",
      "leaves out the pass over the prisms' back faces: with depth-pass counting everything "
      "seen through a prism darkens; with the depth-flip nothing does."}},
    {"Renders the bodies' depth, as the light sees them, into a square map (\"Resolution:\") "
     "that covers the ground from -1.5 to 1.5 and heights up to 3, then lights each pixel only "
     "where nothing in the map lies between it and the light: shadows on the ground and on the "
     "bodies. Costs a second pass over the bodies and one map look-up per pixel. A coarse map "
     "gives blocky edges; lit surfaces shadow themselves in stripes, under a grazing light in "
     "ragged bands where the bodies turn from it; a body outside the map's box casts no "
     "shadow, and the ground outside the map's square repeats the edge texels as streaks, "
     "which a low light draws out to the horizon.",
     {"lays the map's depth samples into the scene as translucent yellow and orange stripes, "
      "one per row of texels.",
      "shows only the light's view: the bodies in purple in the top-left square, one pixel per "
      "texel.",
      "colours the scene by its map coordinates instead of shading it (red across, green "
      "along, blue with depth, repeating outside the map); the other two boxes then do "
      "nothing."}},
};
// The table is indexed by technique number, so entries must stand in that order. The assertion
// catches a missing or extra entry but not two that are swapped.
static_assert(sizeof kTechniqueHelp / sizeof kTechniqueHelp[0] == kTechniqueMaps + 1,
              "one entry per technique");

// How wide the help's text runs, in font heights, so the window stays narrow.
static const float kHelpWidthInFonts = 30;

// A control's help as one line: its label, then what it does.
static std::string helpLine(const controlHelp& c) {
    // The label brings its own colon, so only a space is added: "Light:" becomes "Light: turns the
    // light. ..."
    return std::string(c.label) + " " + c.text;
}

// Detail box 0, 1 or 2 of the strip.
static const stripCheckbox* detailBox(int box) {
    // Filled on every call, not static, so that it holds the pointers as they are now and not as
    // they were at a first call made before the boxes existed. box is not checked and must be 0 to
    // 2.
    const stripCheckbox* const boxes[] = {check_detail1, check_detail2, check_detail3};
    return boxes[box];
}

// Returns the help line of the control with this label, or an empty string when the table has no
// such entry.
std::string controlLine(const char* label) {
    for (const controlHelp& c : kControlHelp)
        if (std::strcmp(c.label, label) == 0)
            return helpLine(c);
    return "";
}

// Builds one box's sentence from its arguments and the tables alone. Where the table has a text,
// the result is the label, a colon and that text. Where it has nullptr, a sentence is made up:
// under "None", the label "Lines" gives: Lines: no use under "None" (the label is the last
// technique's). With an empty label it is: No use under "None".
std::string switchLine(int technique, int box, const std::string& label) {
    // Neither index is checked: technique must be a valid row of kTechniqueHelp and box 0 to 2.
    const char* text = kTechniqueHelp[technique].switches[box];
    if (text)
        return label + ": " + text;
    // Without a label there is nothing to put before the colon, so the sentence starts with a
    // capital instead.
    std::string line = label.empty() ? "No use" : label + ": no use";
    line += std::string(" under \"") + shadow_mode_names[technique] + "\"";
    // "None" leaves the labels as the technique before it set them.
    if (technique == kTechniqueNone && !label.empty())
        line += " (the label is the last technique's)";
    // The full stop comes last so that it also closes the sentence when the bracket was added.
    // Texts from the table carry their own.
    return line + ".";
}

// Takes the technique and the label as they are at the moment of the call. The box is
// dereferenced, so the strip's checkboxes must have been made.
std::string switchLine(int box) {
    return switchLine(shadow_mode, box, detailBox(box)->name);
}

void attachTooltips(stripPanel& panel) {
    for (stripControl* c : panel.controls) {
        // Boxes are recognised by pointer, not by name, since their labels change with the
        // technique. The lambda copies only the box number and builds the text when called, so the
        // tooltip needs no new attachment after a change of technique.
        for (int box = 0; box < 3; box++)
            if (c == detailBox(box))
                c->tooltip = [box] { return switchLine(box); };
        // Stays empty for a control that is neither a list nor a ball, as both casts then give
        // null.
        std::string label;
        if (auto* list = dynamic_cast<stripListbox*>(c))
            label = list->name;
        else if (auto* ball = dynamic_cast<stripRotation*>(c))
            label = ball->name;
        // The test keeps the tooltip just given to a detail box from being replaced, and leaves
        // columns without one. The label is captured by value because the local string is gone
        // after this turn of the loop.
        if (!label.empty())
            c->tooltip = [label] { return controlLine(label.c_str()); };
    }
    panel.exploreTooltip = [] { return std::string(kExploreButtonHelp); };
}

// Three parts, each under a node of its own: the keys and the chosen
// technique start open, the strip's controls closed. Every text wraps at
// the help's width.
static void drawHelp() {
    // The wrap position holds for all text until the matching pop at the end, which must be
    // reached on every path; an early return between them would leave ImGui's stack unbalanced.
    ImGui::PushTextWrapPos(sectionWrapPos(kHelpWidthInFonts));
    // ImGui wants TreePop only when the node reported itself open, so each pop stays inside its
    // if.
    if (ImGui::TreeNodeEx("Keys and mouse", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const char* line : kInputHelp)
            ImGui::TextUnformatted(line);
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("The strip's lists and balls")) {
        for (const controlHelp& c : kControlHelp)
            ImGui::TextUnformatted(helpLine(c).c_str());
        ImGui::TreePop();
    }
    // The node keeps one identity whichever technique it names.
    const std::string technique = std::string(shadow_mode_names[shadow_mode]) + "###technique";
    // ImGui takes a node's identity from "###" onwards and shows only what stands before it. With
    // the technique's name in the identity, a node the user had closed would open again at the
    // next technique.
    if (ImGui::TreeNodeEx(technique.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::TextUnformatted(kTechniqueHelp[shadow_mode].how);
        // Three lines appear under every technique, as a box without a text gets its "no use"
        // sentence.
        for (int box = 0; box < 3; box++)
            ImGui::TextUnformatted(switchLine(box).c_str());
        ImGui::TreePop();
    }
    ImGui::PopTextWrapPos();
}

// Only registers drawHelp and makes no ImGui call itself, so it also works on an exploreWindow
// that is never drawn, as in exploreSectionTitles.
void addHelpSection(exploreWindow& window) {
    window.addSection("Help", drawHelp, exploreWindow::placement::first, false);
}
