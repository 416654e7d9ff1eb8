// The Explore window docked beside the 3D view in the running program: the
// panel along the right edge above the strip, the 3D view and its panes the
// rest of that area (the very picture of a window narrower by the panel),
// its width dragged by its left edge, "Float" and "Dock" in its title bar;
// floating, it stays above the strip and inside the program's window, and
// after any resize, however small, its title bar with its collapse arrow and
// close box is back within reach. Also the pane labels of a split view, which
// the panel narrows: shortened and clipped to their panes.
#include "support/explore_fixture.h"

#include "support/section_text.h"
#include "support/strip_geometry.h"

#include "app/display.h"
#include "frame/compare.h"
#include "live/camera.h"
#include "measures/timings.h"
#include "sections/compare_section.h"
#include "sections/scenarios.h"
#include "shadows/lab.h"
#include "ui/explore.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

exploreWindow& explore() {
    return strip_master.explore;
}

// Centre of the Explore window's title bar, window pixels from the top left.
int titleY() {
    return int(explore().area.top + stripFrameHeight() / 2);
}

// The centre of the title bar's "Float" or "Dock" button, left of the close box.
int dockButtonX() {
    const ImGuiStyle& style = ImGui::GetStyle();
    const char* label = explore().docked ? "Float" : "Dock";
    const float button = ImGui::CalcTextSize(label).x + 2 * style.FramePadding.x;
    return int(explore().area.left + explore().area.width - ImGui::GetFontSize() -
               style.FramePadding.x - style.ItemInnerSpacing.x - button / 2);
}
// The collapse arrow at the title bar's left end, and the close box at its right.
int collapseX() {
    return int(explore().area.left + ImGui::GetStyle().FramePadding.x + stripFontSize() / 2);
}
int closeX() {
    return int(explore().area.left + explore().area.width - ImGui::GetStyle().FramePadding.x -
               stripFontSize() / 2);
}

std::array<GLint, 4> glViewportNow() {
    std::array<GLint, 4> v;
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

} // namespace

class ExploreDock : public ExploreClosedTest {
protected:
    // A press and release at window pixel (x, y), with the frames that let ImGui see both.
    static void click(int x, int y) {
        strip_passive_motion(x, y);
        renderFrame(1);
        press(x, y);
        renderFrame(1);
        release(x, y);
        renderFrame(2);
    }
    // A left-button drag from (x, y) by (dx, dy) in four steps, a frame each.
    static void drag(int x, int y, int dx, int dy) {
        strip_passive_motion(x, y);
        renderFrame(1);
        press(x, y);
        renderFrame(1);
        for (int step = 1; step <= 4; step++) {
            strip_motion(x + dx * step / 4, y + dy * step / 4);
            renderFrame(1);
        }
        release(x + dx, y + dy);
        renderFrame(2);
    }
    // The title bar lies wholly in the w x h window, above the strip.
    static void expectTitleBarInside(int w, int h) {
        const windowRect a = explore().area;
        EXPECT_GE(a.left, 0);
        EXPECT_GE(a.top, 0);
        EXPECT_LE(a.left + a.width, w);
        EXPECT_LE(a.top + stripFrameHeight(), h - strip_master.panel->height());
    }
};

TEST_F(ExploreDock, ThePanelTakesTheRightOfTheAreaAboveTheStripAndTheViewTheRest) {
    const struct { int w, h; } sizes[] = {{900, 750}, {600, 500}, {1200, 800}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        resizeWindow(s.w, s.h);
        explore().open = true;
        renderFrame(2);
        const int strip = strip_master.panel->height();
        const int dock = explore().dockedWidth(s.w);
        EXPECT_GE(dock, 220) << "room for the sections' labels";
        EXPECT_LE(dock, std::max(220, s.w / 3 + 1)) << "a third of the window at most";
        EXPECT_EQ(explore().area.left, s.w - dock);
        EXPECT_EQ(explore().area.top, 0);
        EXPECT_EQ(explore().area.width, dock);
        EXPECT_EQ(explore().area.height, s.h - strip);
        EXPECT_EQ(glViewportNow(), (std::array<GLint, 4>{0, strip, s.w - dock, s.h - strip}));
        EXPECT_EQ(frameStateBreaches(), "");
        // A drag on the panel's title bar is the window's, and moves nothing;
        // left of the panel, a press is the view's.
        cameraFrame before = camera_orient;
        drag(s.w - dock + 60, titleY(), -30, 40);
        EXPECT_EQ(explore().area.left, s.w - dock) << "docked, the panel stays";
        EXPECT_EQ(mouse_down_count, 0);
        EXPECT_TRUE(sameOrientation(camera_orient, before)) << "the camera did not turn";
        press(s.w - dock - 30, 200);
        EXPECT_EQ(mouse_down_count, 1) << "left of the panel is the 3D view";
        release(s.w - dock - 30, 200);
        explore().open = false;
        renderFrame(1);
        EXPECT_EQ(glViewportNow(), (std::array<GLint, 4>{0, strip, s.w, s.h - strip}))
            << "closed, the view has the whole width again";
    }
}

TEST_F(ExploreDock, DockedTheViewIsThePictureOfAWindowNarrowerByThePanel) {
    // The labels carry timings, which differ from frame to frame: pictures only.
    void (*labels)() = strip_master.overlay;
    strip_master.overlay = nullptr;
    for (int mode : {int(compare_off), int(compare_side_by_side), int(compare_all_six)}) {
        SCOPED_TRACE(compare_mode_names[mode]);
        compare_mode = mode;
        resizeWindow(kStartWindowWidth, kStartWindowHeight);
        explore().open = true;
        renderFrame(2);
        const int dock = explore().dockedWidth(kStartWindowWidth);
        const std::vector<unsigned char> docked = viewportPixels();
        for (const viewPane& p : frame_panes)
            EXPECT_LE(p.x + p.width, kStartWindowWidth - dock) << "every pane left of the panel";
        explore().open = false;
        resizeWindow(kStartWindowWidth - dock, kStartWindowHeight);
        renderFrame(2);
        EXPECT_EQ(viewportPixels(), docked);
    }
    strip_master.overlay = labels;
}

TEST_F(ExploreDock, ItsLeftEdgeDragsItsWidthWithinBounds) {
    explore().open = true;
    renderFrame(2);
    const int w = kStartWindowWidth, y = 300;
    const cameraFrame before = camera_orient;
    const struct {
        const char* what;
        int to;       // where the edge is dragged, from the window's left
        int expected; // the panel's width then
    } drags[] = {
        {"60 px to the left", w - explore().dockedWidth(w) - 60, explore().dockedWidth(w) + 60},
        {"far to the right: the narrowest", w - 20, 220},
        {"far to the left: three quarters of the window", 20, w * 3 / 4},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.what);
        const int edge = int(explore().area.left);
        drag(edge + 1, y, d.to - edge, 0);
        EXPECT_NEAR(explore().dockedWidth(w), d.expected, 2);
        EXPECT_EQ(explore().area.left + explore().area.width, w) << "still at the right edge";
        EXPECT_EQ(glViewportNow()[2], w - explore().dockedWidth(w));
    }
    EXPECT_EQ(mouse_down_count, 0);
    EXPECT_TRUE(sameOrientation(camera_orient, before)) << "the camera did not turn";
    // A wider window keeps the width the user chose.
    resizeWindow(1200, 750);
    renderFrame(2);
    EXPECT_NEAR(explore().dockedWidth(1200), w * 3 / 4, 2);
}

TEST_F(ExploreDock, FloatAndDockInTheTitleBar) {
    explore().open = true;
    renderFrame(2);
    const int strip = strip_master.panel->height();
    click(dockButtonX(), titleY());
    EXPECT_TRUE(explore().open);
    EXPECT_FALSE(explore().docked);
    EXPECT_EQ(glViewportNow(),
              (std::array<GLint, 4>{0, strip, kStartWindowWidth, kStartWindowHeight - strip}))
        << "floating, the view has the whole width";
    expectTitleBarInside(kStartWindowWidth, kStartWindowHeight);
    click(dockButtonX(), titleY());
    EXPECT_TRUE(explore().docked);
    EXPECT_EQ(explore().area.left + explore().area.width, kStartWindowWidth);
    EXPECT_EQ(glViewportNow()[2], kStartWindowWidth - explore().dockedWidth(kStartWindowWidth));
    EXPECT_EQ(mouse_down_count, 0);
}

TEST_F(ExploreDock, FloatingItStaysAboveTheStripAndInsideTheWindow) {
    explore().open = true;
    explore().setDocked(false);
    renderFrame(2);
    ImGui::SetWindowSize("Explore", ImVec2(300, 250));
    renderFrame(1);
    const struct {
        const char* what;
        int dx, dy;
    } drags[] = {
        {"down over the strip", 0, 700},
        {"right past the edge", 900, 0},
        {"up past the top", 0, -900},
        {"left past the edge", -900, 0},
    };
    const int stripTopY = stripTop();
    int grip = 40; // where the title bar is held, apart from the last press: no double-click
    for (const auto& d : drags) {
        SCOPED_TRACE(d.what);
        drag(int(explore().area.left) + grip, titleY(), d.dx, d.dy);
        grip = grip == 40 ? 140 : 40;
        const windowRect a = explore().area;
        EXPECT_GE(a.left, 0);
        EXPECT_GE(a.top, 0);
        EXPECT_LE(a.left + a.width, kStartWindowWidth);
        EXPECT_LE(a.top + a.height, stripTopY) << "never over the strip's controls";
        EXPECT_GT(a.height, 200) << "moved, not shrunk";
    }
}

TEST_F(ExploreDock, AfterAnyResizeTheTitleBarIsWithinReach) {
    const struct {
        const char* what;
        int w, h;
        bool docked;
    } cases[] = {
        {"7 x 7, docked", 7, 7, true},
        {"7 x 7, floating", 7, 7, false},
        {"2 x 2000, docked", 2, 2000, true},
        {"2 x 2000, floating", 2, 2000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resizeWindow(kStartWindowWidth, kStartWindowHeight);
        explore().open = true;
        explore().setDocked(c.docked);
        renderFrame(2);
        resizeWindow(c.w, c.h);
        renderFrame(2);
        resizeWindow(kStartWindowWidth, kStartWindowHeight);
        renderFrame(2);
        expectTitleBarInside(kStartWindowWidth, kStartWindowHeight);
        EXPECT_GE(explore().area.width, 220) << "room for the title and its boxes";
        if (!c.docked) {
            const float full = explore().area.height;
            click(collapseX(), titleY());
            EXPECT_LT(explore().area.height, stripFrameHeight() + 2) << "the arrow collapsed it";
            click(collapseX(), titleY());
            EXPECT_EQ(explore().area.height, full);
        }
        click(closeX(), titleY());
        EXPECT_FALSE(explore().open) << "the close box closed it";
    }
}

TEST_F(ExploreDock, PaneLabelsAreShortenedAndClippedToTheirPanes) {
    compare_mode = compare_all_six;
    const int h = 400;
    for (int w : {900, 300, 120}) {
        SCOPED_TRACE("window width " + std::to_string(w));
        resizeWindow(w, h);
        renderFrame(2);
        const std::vector<unsigned char> labelled = viewportPixels();
        void (*labels)() = strip_master.overlay;
        strip_master.overlay = nullptr;
        renderFrame(1);
        const std::vector<unsigned char> bare = viewportPixels();
        strip_master.overlay = labels;
        const std::array<GLint, 4> view = viewportBox();
        // Every pixel a label changed lies in a pane, clear of the pane's
        // first columns, which only the pane left of it could reach.
        std::vector<int> changed(frame_panes.size(), 0);
        int strays = 0;
        for (int y = 0; y < view[3]; y++)
            for (int x = 0; x < view[2]; x++) {
                const size_t i = (size_t(y) * size_t(view[2]) + size_t(x)) * 4;
                if (labelled[i] == bare[i] && labelled[i + 1] == bare[i + 1] &&
                    labelled[i + 2] == bare[i + 2])
                    continue;
                for (size_t p = 0; p < frame_panes.size(); p++) {
                    const viewPane& pane = frame_panes[p];
                    const int gx = view[0] + x, gy = view[1] + y;
                    if (gx < pane.x || gx >= pane.x + pane.width || gy < pane.y ||
                        gy >= pane.y + pane.height)
                        continue;
                    changed[p]++;
                    strays += gx < pane.x + 4;
                }
            }
        EXPECT_EQ(strays, 0) << "no label reaches into the pane right of it";
        for (size_t p = 0; p < frame_panes.size(); p++)
            EXPECT_GT(changed[p], 0) << "pane " << p << " has its label, shortened to fit";
    }
}

TEST_F(ExploreDock, TheLabelsAndTheTimingsColumnsNameTheMapSizeInEffect) {
    ASSERT_TRUE(frame_timings.supported()) << "llvmpipe has timer queries";
    const exploreWindow::section* timings = nullptr;
    for (const exploreWindow::section& s : explore().sections)
        if (s.title == "Timings")
            timings = &s;
    ASSERT_NE(timings, nullptr);
    explore().open = true;
    // The coarse map beside the fine one: both panes say which is which.
    chooseScenario(findScenario("low-map"));
    renderFrame(4);
    ASSERT_EQ(frame_panes.size(), 2u);
    EXPECT_EQ(paneMapSize(frame_panes, 0, shadowmap_res), "Low");
    EXPECT_EQ(paneMapSize(frame_panes, 1, shadowmap_res), "High");
    std::string text = textOf(*timings);
    EXPECT_NE(text.find("Shadow Maps (Low)"), std::string::npos) << text;
    EXPECT_NE(text.find("Shadow Maps (High)"), std::string::npos) << text;
    // The lab's map size wins over the strip's "High" in every map pane.
    scenario_chosen = -1;
    compare_mode = compare_side_by_side;
    shadow_mode = kTechniqueVolumes;
    shadowmap_res = kResolutionHigh;
    map_lab.mapSize = kLabMapSizes[1];
    renderFrame(4);
    const std::string size = std::to_string(kLabMapSizes[1]);
    EXPECT_EQ(paneMapSize(frame_panes, 0, shadowmap_res), "") << "no map in the left pane";
    EXPECT_EQ(paneMapSize(frame_panes, 1, shadowmap_res), size);
    text = textOf(*timings);
    EXPECT_NE(text.find("Shadow Maps (" + size + ")"), std::string::npos) << text;
}

TEST_F(ExploreDock, TheTimingsOfAllSixFitThePanelDockedOrFloating) {
    compare_mode = compare_all_six;
    for (bool docked : {true, false}) {
        SCOPED_TRACE(docked ? "docked" : "floating");
        explore().setDocked(docked);
        renderFrame(2);
        const float width = explore().area.width;
        // The Timings section is open at first; its six columns fill in.
        renderFrame(24);
        EXPECT_EQ(explore().area.width, width) << "the table scrolls, the window keeps its width";
        EXPECT_LE(explore().area.left + explore().area.width, kStartWindowWidth);
    }
}

namespace {

// A word of text as the Explore window drew it, read back from the glyph
// quads in its draw lists (ImGui's font atlas names each quad's glyph by its
// texture corner): what the user sees, whatever wrapping made it.
struct drawnWord {
    std::string text;
    float top = 0;          // the top of its line
    bool insideClip = true; // every glyph within its clip rect, left to right
};

// The words of each line, top to bottom, of one ImGui draw list.
using drawnLines = std::vector<std::vector<drawnWord>>;

drawnLines linesOf(const ImDrawList& list) {
    std::map<std::pair<float, float>, std::pair<const ImFontGlyph*, ImWchar>> glyphs;
    for (const ImFont* font : ImGui::GetIO().Fonts->Fonts)
        for (const ImFontGlyph& g : font->Glyphs)
            if (g.Visible)
                glyphs[{g.U0, g.V0}] = {&g, ImWchar(g.Codepoint)};
    struct drawnGlyph {
        float pen, advance, top;
        char c;
        bool inside;
    };
    std::map<int, std::vector<drawnGlyph>> rows; // by the line's top
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.UserCallback)
            continue;
        for (unsigned e = 0; e + 2 < cmd.ElemCount; e += 3) {
            const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset + e;
            // A glyph is a quad: its first triangle runs over three
            // vertices in a row from the top left to the bottom right.
            if (idx[1] != idx[0] + 1 || idx[2] != idx[0] + 2)
                continue;
            const ImDrawVert& a = list.VtxBuffer[int(cmd.VtxOffset + idx[0])];
            const ImDrawVert& c = list.VtxBuffer[int(cmd.VtxOffset + idx[2])];
            const auto found = glyphs.find({a.uv.x, a.uv.y});
            if (found == glyphs.end())
                continue;
            const ImFontGlyph& g = *found->second.first;
            if (c.uv.x != g.U1 || c.uv.y != g.V1 || found->second.second > 127)
                continue;
            const float scale = g.Y1 > g.Y0 ? (c.pos.y - a.pos.y) / (g.Y1 - g.Y0) : 1;
            const float top = a.pos.y - g.Y0 * scale;
            const bool inside =
                a.pos.x >= cmd.ClipRect.x - 0.5f && c.pos.x <= cmd.ClipRect.z + 0.5f;
            rows[int(std::lround(top))].push_back({a.pos.x - g.X0 * scale, g.AdvanceX * scale, top,
                                                   char(found->second.second), inside});
        }
    }
    drawnLines lines;
    for (auto& [top, row] : rows) {
        std::sort(row.begin(), row.end(),
                  [](const drawnGlyph& l, const drawnGlyph& r) { return l.pen < r.pen; });
        std::vector<drawnWord>& words = lines.emplace_back();
        float next = -1e9f;
        for (const drawnGlyph& g : row) {
            // A blank, or a cell's edge, is a gap wider than nothing.
            if (words.empty() || g.pen > next + 0.5f)
                words.push_back({"", g.top, true});
            words.back().text += g.c;
            words.back().insideClip = words.back().insideClip && g.inside;
            next = g.pen + g.advance;
        }
    }
    return lines;
}

// The lines of the Explore window and of its child windows but those that
// scroll sideways (a table wider than the panel, cut on purpose).
std::vector<drawnLines> exploreLines() {
    std::vector<drawnLines> all;
    ImGuiWindow* root = ImGui::FindWindowByName("Explore");
    for (ImGuiWindow* w : GImGui->Windows)
        if (w->Active && w->RootWindow == root && !w->ScrollbarX)
            all.push_back(linesOf(*w->DrawList));
    return all;
}

bool figureChar(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
}

} // namespace

// What is wrong in the lines drawn: a line that ends inside a figure the
// next line goes on with (as "19." above "87"); and, where cut is set, a
// word cut by its column or the panel's edge. Returns the words read.
int expectWholeFigures(const std::vector<drawnLines>& windows, bool cut) {
    int words = 0;
    for (const drawnLines& lines : windows) {
        for (size_t i = 0; i < lines.size(); i++) {
            for (const drawnWord& w : lines[i]) {
                words++;
                if (cut) {
                    EXPECT_TRUE(w.insideClip) << "cut: " << w.text;
                }
            }
            if (i + 1 == lines.size() || lines[i].empty() || lines[i + 1].empty())
                continue;
            const std::string& tail = lines[i].back().text;
            const std::string& head = lines[i + 1].front().text;
            EXPECT_FALSE(figureChar(tail.back()) && std::isdigit(head[0]) && std::isdigit(tail[0]))
                << "broken: " << tail << " / " << head;
        }
    }
    return words;
}

// Each section alone, scrolled through from top to bottom, in one pane and
// in "All six", at the docked panel's start width and at its narrowest: no
// figure broken across lines; and at the start width no word of the
// Accuracy section cut, so that its legend and table fit the panel.
TEST_F(ExploreDock, NoFigureIsBrokenAcrossLinesAndNoWordIsCut) {
    explore().open = true;
    const bool cached = explore().cache.enabled;
    // Every frame's draw lists whole, not the panel's held picture.
    explore().cache.enabled = false;
    const int startWidth = explore().dockedWidth(kStartWindowWidth);
    // Widths this far apart from the narrowest to the start width: each
    // figure's break falls in a few of them.
    constexpr float kWidthStep = 8;
    for (int mode : {int(compare_off), int(compare_all_six)}) {
        compare_mode = mode;
        // The start width, then the narrowest and the widths between, where
        // the lines break elsewhere.
        std::vector<float> widths{0.0f};
        for (float w = exploreWindow::kMinWidth; w < float(startWidth); w += kWidthStep)
            widths.push_back(w);
        for (float width : widths) {
            explore().dockWidth = width;
            for (const exploreWindow::section& s : explore().sections) {
                SCOPED_TRACE(
                    s.title + (mode == compare_off ? ", one pane" : ", All six") +
                    (width > 0 ? ", width " + std::to_string(int(width)) : ", start width"));
                openAlone(s.title.c_str());
                renderFrame(frameTimings::kSampleEvery * 2); // the figures filled in
                EXPECT_EQ(explore().area.width, width > 0 ? width : float(startWidth));
                ImGuiWindow* root = ImGui::FindWindowByName("Explore");
                ASSERT_NE(root, nullptr);
                int words = 0;
                for (;;) {
                    words +=
                        expectWholeFigures(exploreLines(), width == 0 && s.title == "Accuracy");
                    if (root->Scroll.y >= root->ScrollMax.y)
                        break;
                    ImGui::SetScrollY(root, root->Scroll.y + root->InnerRect.GetHeight() / 2);
                    renderFrame(1);
                }
                EXPECT_GT(words, 10) << "the section's words read back";
                ImGui::SetScrollY(root, 0);
            }
        }
    }
    explore().dockWidth = 0;
    explore().cache.enabled = cached;
}

TEST_F(ExploreDock, AScenarioComparingTwoPanesShowsBothBesideThePanel) {
    explore().open = true;
    for (const char* key : {"low-map", "decal-high"}) {
        SCOPED_TRACE(key);
        chooseScenario(findScenario(key));
        renderFrame(2);
        const int view = kStartWindowWidth - explore().dockedWidth(kStartWindowWidth);
        ASSERT_EQ(frame_panes.size(), 2u);
        EXPECT_EQ(frame_panes[0].x, 0);
        EXPECT_EQ(frame_panes[1].x + frame_panes[1].width, view)
            << "the right pane ends at the panel";
        EXPECT_EQ(explore().area.left, view) << "the panel covers neither";
    }
}
