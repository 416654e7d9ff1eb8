// The help in the running program: every list box, ball and detail box has
// its line, under every technique; resting the pointer on a strip control
// shows that line as its tooltip; the Explore window's "Help" section comes
// first and shows the keys, the controls and the chosen technique with its
// switches; and opening the window's sections leaves the picture alone.
#include "support/explore_fixture.h"

#include "support/section_text.h"

#include "frame/techniques.h"
#include "live/detail_boxes.h"
#include "live/settings.h"
#include "sections/help.h"
#include "ui/controls.h"
#include "support/strip_input.h"
#include "ui/master.h"
#include "ui/panel.h"
#include "ui/rotation.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace {

exploreWindow& explore() {
    return strip_master.explore;
}

stripPanel& strip() {
    return *strip_master.panel;
}

const stripCheckbox* detailBox(int box) {
    const stripCheckbox* boxes[] = {check_detail1, check_detail2, check_detail3};
    return boxes[box];
}

// The label of a list box or rotation ball; empty for other controls.
std::string labelOf(const stripControl* c) {
    if (auto* list = dynamic_cast<const stripListbox*>(c))
        return list->name;
    if (auto* ball = dynamic_cast<const stripRotation*>(c))
        return ball->name;
    return "";
}

// The detail box's index, or -1 if c is not one.
int boxOf(const stripControl* c) {
    for (int box = 0; box < 3; box++)
        if (c == detailBox(box))
            return box;
    return -1;
}

} // namespace

class Help : public ExploreClosedTest {
protected:
    // Rests the pointer on the middle of a control, with the frames ImGui
    // needs to see it there, and returns the tooltip shown.
    std::string hover(const stripControl* c) {
        strip_passive_motion(int(c->area.left + c->area.width / 2),
                             int(c->area.top + c->area.height / 2));
        renderFrame(2);
        return strip().tooltipShown;
    }
};

TEST_F(Help, EveryControlAndEveryTechniquesSwitchesHaveTheirLines) {
    // Each list box and ball has a line, and each line belongs to a control.
    int described = 0;
    for (const stripControl* c : strip().controls) {
        const std::string label = labelOf(c);
        if (label.empty())
            continue;
        SCOPED_TRACE(label);
        const std::string line = controlLine(label.c_str());
        EXPECT_EQ(line.rfind(label + " ", 0), 0u) << "the line starts with the control's label";
        EXPECT_GT(line.size(), label.size() + 10);
        described++;
    }
    EXPECT_EQ(described, kControlHelpCount) << "one line per list box and ball, none extra";

    // Every technique explains itself, and a box has a text exactly where the
    // technique gives it a label.
    for (int t = 0; t < name_count(shadow_mode_names); t++) {
        SCOPED_TRACE(shadow_mode_names[t]);
        shadow_mode = t;
        renderFrame(1);
        EXPECT_GT(std::string(kTechniques[t].help.how).size(), 80u);
        for (int box = 0; box < 3; box++) {
            const std::string label = detailBox(box)->name;
            const char* text = kTechniques[t].help.switches[box];
            if (t != kTechniqueNone) {
                EXPECT_EQ(text != nullptr, !label.empty()) << "box " << box + 1;
            }
            const std::string line = switchLine(t, box, label);
            EXPECT_EQ(line, switchLine(box)) << "the box's own label and the strip's technique";
            EXPECT_NE(line.find(label), std::string::npos);
            if (!text) {
                EXPECT_NE(line.find(std::string("o use under \"") + shadow_mode_names[t] + "\""),
                          std::string::npos)
                    << line;
            }
        }
    }
}

TEST_F(Help, RestingOnAStripControlShowsItsLine) {
    for (int t : {int(kTechniqueVolumes), int(kTechniqueDecal), int(kTechniqueNone)}) {
        SCOPED_TRACE(shadow_mode_names[t]);
        shadow_mode = t;
        renderFrame(1);
        for (const stripControl* c : strip().controls) {
            if (c->isColumn())
                continue;
            const int box = boxOf(c);
            const std::string expected = box >= 0 ? switchLine(t, box, detailBox(box)->name)
                                                  : controlLine(labelOf(c).c_str());
            ASSERT_FALSE(expected.empty());
            EXPECT_EQ(hover(c), expected);
        }
    }
    // Off the controls, and while a ball is dragged, there is none.
    strip_passive_motion(450, 100);
    renderFrame(2);
    EXPECT_EQ(strip().tooltipShown, "");
    for (const stripControl* c : strip().controls)
        if (auto* ball = dynamic_cast<const stripRotation*>(c); ball && ball->name == "Light:") {
            hover(ball);
            strip_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, int(ball->centreX), int(ball->centreY));
            renderFrame(1);
            strip_motion(int(ball->centreX) + 10, int(ball->centreY));
            renderFrame(2);
            EXPECT_EQ(strip().tooltipShown, "") << "no tooltip while the ball turns";
            strip_mouse(GLUT_LEFT_BUTTON, GLUT_UP, int(ball->centreX) + 10, int(ball->centreY));
            renderFrame(2);
        }
}

TEST_F(Help, TheExploreButtonHasItsTooltipAndShadowsNamesTheWindowsHelp) {
    // Closed or open, the "Shadows:" line says where the help is in words
    // that make sense from the strip.
    const std::string shadows = controlLine("Shadows:");
    EXPECT_NE(shadows.find("\"Help\" section of the Explore window"), std::string::npos) << shadows;
    EXPECT_EQ(shadows.find("this window"), std::string::npos) << shadows;
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "the window open" : "the window closed");
        explore().open = open;
        renderFrame(2);
        const windowRect button = strip().exploreButton;
        ASSERT_GT(button.width, 0);
        strip_passive_motion(int(button.left + button.width / 2),
                             int(button.top + button.height / 2));
        renderFrame(2);
        EXPECT_EQ(strip().tooltipShown, kExploreButtonHelp);
        strip_passive_motion(450, 100);
        renderFrame(2);
        EXPECT_EQ(strip().tooltipShown, "");
    }
}

TEST_F(Help, TheHelpSectionComesFirstAndShowsTheChosenTechnique) {
    ASSERT_FALSE(explore().sections.empty());
    const exploreWindow::section& help = explore().sections.front();
    EXPECT_EQ(help.title, "Help");
    for (int t = 0; t < name_count(shadow_mode_names); t++) {
        SCOPED_TRACE(shadow_mode_names[t]);
        shadow_mode = t;
        renderFrame(1);
        const std::string text = textOf(help);
        for (int i = 0; i < kInputHelpCount; i++)
            EXPECT_NE(text.find(kInputHelp[i]), std::string::npos) << kInputHelp[i];
        for (int i = 0; i < kControlHelpCount; i++)
            EXPECT_NE(text.find(controlLine(kControlHelp[i].label)), std::string::npos);
        EXPECT_NE(text.find(kTechniques[t].help.how), std::string::npos);
        for (int other = 0; other < name_count(shadow_mode_names); other++)
            if (other != t) {
                EXPECT_EQ(text.find(kTechniques[other].help.how), std::string::npos)
                    << "only the chosen technique is explained";
            }
        for (int box = 0; box < 3; box++)
            EXPECT_NE(text.find(switchLine(box)), std::string::npos) << switchLine(box);
    }
}

TEST_F(Help, OpeningTheExploreWindowsSectionsLeavesThePictureAlone) {
    // Floating over the view, so that the view keeps its size. Every
    // section's header opened, one click each, from the last up, so the
    // headers above keep their places.
    explore().setDocked(false);
    explore().open = true;
    renderFrame(2);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float step = stripFrameHeight() + style.ItemSpacing.y;
    for (size_t i = explore().sections.size(); i-- > 0;) {
        const int x = int(explore().area.left + explore().area.width / 2);
        const int y = int(explore().area.top + stripFrameHeight() + style.WindowPadding.y +
                          i * step + stripFrameHeight() / 2);
        strip_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
        renderFrame(1);
        strip_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
        renderFrame(2);
    }
    EXPECT_GT(explore().area.height, 10 * stripFrameHeight()) << "the help is open";

    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    const int strip = strip_master.panel->height();
    for (int t : {int(kTechniqueVolumes), int(kTechniqueMaps), int(kTechniqueProjectedStencil)}) {
        SCOPED_TRACE(shadow_mode_names[t]);
        shadow_mode = t;
        explore().open = false;
        renderFrame(2);
        const std::vector<unsigned char> closed = viewportPixels();
        explore().open = true;
        renderFrame(2);
        const windowRect at = explore().area;
        const std::vector<unsigned char> open = viewportPixels();
        int differing = 0;
        for (int y = 0; y < h - strip; y++)
            for (int x = 0; x < w; x++) {
                // Pixels under the Explore window are its own.
                if (at.contains(x, h - strip - 1 - y))
                    continue;
                const size_t i = (size_t(y) * w + x) * 4;
                differing += open[i] != closed[i] || open[i + 1] != closed[i + 1] ||
                             open[i + 2] != closed[i + 2];
            }
        EXPECT_EQ(differing, 0) << "pixels of the 3D view beside the window changed";
        explore().open = false;
        renderFrame(2);
        EXPECT_EQ(viewportPixels(), closed);
    }
}
