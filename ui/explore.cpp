// The Explore window of explore.h, as one ImGui window: docked as the panel
// at the right edge, or floating inside the area above the strip.
#include "ui/explore.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <iterator>

// The window's ImGui name, which is also its title.
static const char* const kTitle = "Explore";
// Where the floating window sits inside the panel's place when undocked:
// this far in from the window's right and top edges.
static const float kFloatInset = 10;
// The least height the floating window is shrunk to by a low program window:
// its title bar and a few rows, so that it is still of use once the program's
// window grows again.
static const float kMinFloatingHeight = 120;
// The docked panel's first width, as a share of the window's: the 3D view keeps the most.
static const float kStartDockShare = 1.0f / 3;

// The narrowest the window may be in a program window `window` pixels wide,
// and the widest the docked panel may be there.
static float narrowestWidth(float window) {
    return std::min(exploreWindow::kMinWidth, window);
}
static float widestPanel(float window) {
    return std::max(window * exploreWindow::kMaxDockShare, narrowestWidth(window));
}

float sectionWrapPos(float widthInFonts) {
    return std::min(ImGui::GetCursorPosX() + ImGui::GetFontSize() * widthInFonts,
                    ImGui::GetContentRegionMax().x);
}

std::vector<std::string> flowLines(const char* text, float width,
                                   float (*measure)(const char* begin, const char* end)) {
    std::vector<std::string> lines;
    const char* p = text;
    while (*p) {
        const char* lineStart = p;
        const char* lineEnd = p; // past the last whole word that fits
        const char* scan = p;
        while (*scan && *scan != '\n') {
            const char* wordEnd = scan;
            while (*wordEnd && *wordEnd != ' ' && *wordEnd != '\n')
                wordEnd++;
            if (lineEnd != lineStart && measure(lineStart, wordEnd) > width)
                break;
            lineEnd = wordEnd;
            scan = wordEnd;
            while (*scan == ' ')
                scan++;
        }
        lines.emplace_back(lineStart, lineEnd);
        p = scan;
        if (*p == '\n')
            p++;
        while (*p == ' ')
            p++;
    }
    return lines;
}

namespace {

// The lines flowText makes of text at the cursor and the wrap position.
std::vector<std::string> flowedLines(const char* text) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float wrapPos = window->DC.TextWrapPos < 0 ? 0.0f : window->DC.TextWrapPos;
    const float width = ImGui::CalcWrapWidthForPos(window->DC.CursorPos, wrapPos);
    return flowLines(text, width, [](const char* begin, const char* end) {
        return ImGui::CalcTextSize(begin, end).x;
    });
}

} // namespace

void flowText(const char* text) {
    ImGuiContext& g = *GImGui;
    const ImVec2 start = ImGui::GetCurrentWindow()->DC.CursorPos;
    const std::vector<std::string> lines = flowedLines(text);
    // Each line drawn unwrapped and unlogged; the text logged once, whole.
    const bool logging = g.LogEnabled;
    g.LogEnabled = false;
    ImGui::PushTextWrapPos(-1.0f);
    for (const std::string& line : lines)
        ImGui::TextUnformatted(line.c_str(), line.c_str() + line.size());
    ImGui::PopTextWrapPos();
    g.LogEnabled = logging;
    if (logging)
        ImGui::LogRenderedText(&start, text);
}

void flowTextF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(n > 0 ? size_t(n) : 0, '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    flowText(text.c_str());
}

void exploreWindow::addSection(const char* title, std::function<void()> draw, bool startOpen) {
    sections.push_back(section{title, std::move(draw), startOpen});
}

void exploreWindow::toggle() {
    open = !open;
}

void exploreWindow::openOnly(const std::vector<std::string>& titles) {
    nextOpen.clear();
    for (const section& s : sections)
        nextOpen.push_back(std::find(titles.begin(), titles.end(), s.title) != titles.end());
}

void exploreWindow::setDocked(bool dock) {
    placeFloating = docked && !dock;
    docked = dock;
}

int exploreWindow::dockedWidth(int windowWidth) const {
    return open && docked ? panelWidth(windowWidth) : 0;
}

int exploreWindow::panelWidth(int windowWidth) const {
    if (windowWidth <= 0)
        return 0;
    const float window = float(windowWidth);
    const float chosen = dockWidth > 0 ? dockWidth : window * kStartDockShare;
    return int(std::clamp(chosen, narrowestWidth(window), widestPanel(window)));
}

bool exploreWindow::contains(int x, int y) const {
    if (!open)
        return false;
    // ImGui takes a press this far outside a window's edges for a resize.
    const ImGuiContext* g = ImGui::GetCurrentContext();
    const float pad = g ? g->WindowsHoverPadding.x : 0;
    const windowRect reach{area.left - pad, area.top - pad, area.width + 2 * pad,
                           area.height + 2 * pad};
    return area.width > 0 && reach.contains(x, y);
}

// The "Float" button of the docked panel, or the "Dock" button of the
// floating window, in the title bar left of the close box; true when clicked.
static bool dockButton(bool docked) {
    const char* label = docked ? "Float" : "Dock";
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImRect title = window->TitleBarRect();
    const ImVec2 size =
        ImGui::CalcItemSize(ImVec2(0, 0), ImGui::CalcTextSize(label).x + 2 * style.FramePadding.x,
                            ImGui::GetFontSize());
    // The close box is a font height square, the frame padding in from the right.
    const float closeBox = ImGui::GetFontSize() + style.FramePadding.x;
    const ImVec2 at(title.Max.x - closeBox - style.ItemInnerSpacing.x - size.x,
                    title.Min.y + (title.GetHeight() - size.y) / 2);
    const ImVec2 cursor = ImGui::GetCursorScreenPos();
    ImGui::PushClipRect(title.Min, title.Max, false);
    ImGui::SetCursorScreenPos(at);
    const bool clicked = ImGui::SmallButton(label);
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopClipRect();
    ImGui::SetCursorScreenPos(cursor);
    if (hovered)
        ImGui::SetTooltip(docked ? "Undock: a window over the 3D view, moved by its title bar"
                                 : "Dock: a panel along the right edge, beside the 3D view");
    return clicked;
}

void exploreWindow::drawContents() {
    if (dockButton(docked))
        setDocked(!docked);
    for (size_t i = 0; i < sections.size(); i++) {
        section& s = sections[i];
        ImGui::PushID(s.title.c_str());
        if (i < nextOpen.size())
            ImGui::SetNextItemOpen(nextOpen[i]);
        if (ImGui::CollapsingHeader(s.title.c_str(),
                                    s.startOpen ? ImGuiTreeNodeFlags_DefaultOpen : 0))
            s.draw();
        ImGui::PopID();
    }
    nextOpen.clear();
}

void exploreWindow::draw(float windowWidth, float areaHeight) {
    if (!open) {
        area = windowRect();
        drawList = nullptr;
        return;
    }
    areaHeight = std::max(areaHeight, 0.0f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings;
    float panelLeft = 0;
    if (docked) {
        const float width = float(dockedWidth(int(windowWidth)));
        panelLeft = windowWidth - width;
        ImGui::SetNextWindowPos(ImVec2(panelLeft, 0), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(width, areaHeight), ImGuiCond_Always);
        ImGui::SetNextWindowCollapsed(false, ImGuiCond_Always);
        ImGui::SetNextWindowSizeConstraints(ImVec2(narrowestWidth(windowWidth), areaHeight),
                                            ImVec2(widestPanel(windowWidth), areaHeight));
        flags |= ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse;
    } else if (placeFloating) {
        // Where the panel was, a little inside it, so that it is seen to float.
        const float width = float(panelWidth(int(windowWidth)));
        ImGui::SetNextWindowPos(
            ImVec2(std::max(windowWidth - width - kFloatInset, 0.0f), kFloatInset),
            ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(width, std::max(areaHeight - 2 * kFloatInset, 0.0f)),
                                 ImGuiCond_Always);
        placeFloating = false;
    } else if (const ImGuiWindow* w = ImGui::FindWindowByName(kTitle)) {
        // Kept wholly inside the area above the strip, wherever a drag or a
        // resize of the program's window left it: smaller where it is too big,
        // and moved in, its top-left corner (the title bar) first.
        const ImVec2 full(std::min(w->SizeFull.x, std::max(windowWidth, kMinWidth)),
                          std::min(w->SizeFull.y, std::max(areaHeight, kMinFloatingHeight)));
        if (full.x != w->SizeFull.x || full.y != w->SizeFull.y)
            ImGui::SetNextWindowSize(full, ImGuiCond_Always);
        const ImVec2 shown = w->Collapsed ? ImVec2(full.x, w->TitleBarHeight()) : full;
        const ImVec2 at(std::max(std::min(w->Pos.x, windowWidth - shown.x), 0.0f),
                        std::max(std::min(w->Pos.y, areaHeight - shown.y), 0.0f));
        if (at.x != w->Pos.x || at.y != w->Pos.y)
            ImGui::SetNextWindowPos(at, ImGuiCond_Always);
    }
    // The panel resizes by its left edge alone: the corner grip, whose drags
    // would be undone, is not drawn.
    const ImGuiCol kGrips[] = {ImGuiCol_ResizeGrip, ImGuiCol_ResizeGripHovered,
                               ImGuiCol_ResizeGripActive};
    if (docked)
        for (ImGuiCol grip : kGrips)
            ImGui::PushStyleColor(grip, IM_COL32(0, 0, 0, 0));
    // The title bar's close button clears open; it is seen from the next frame on.
    const bool shown = ImGui::Begin(kTitle, &open, flags);
    if (docked)
        ImGui::PopStyleColor(int(std::size(kGrips)));
    if (shown)
        drawContents();
    ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    // A drag of the panel's left edge keeps its right edge at the window's and
    // gives the panel a new width; a drag of any other edge is undone next frame.
    if (docked && size.x != windowWidth - panelLeft && std::fabs(pos.x + size.x - windowWidth) < 1)
        dockWidth = size.x;
    // Collapsed, the window is its title bar alone, and so is its area.
    area = windowRect{pos.x, pos.y, size.x, size.y};
    drawList = ImGui::GetWindowDrawList();
    if (docked && shown)
        cache.mark(ImGui::GetWindowDrawList(), pos, ImVec2(pos.x + size.x, pos.y + size.y));
    ImGui::End();
}
