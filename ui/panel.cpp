// Layout and drawing of the strip (panel.h): columns of controls side by
// side, each as high as its controls, the strip as high as its tallest column.
#include "ui/panel.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

stripControl::stripControl(stripPanel* parent_) : parent(parent_) {
    parent->controls.push_back(this);
}

// The strip's font. It is built with the strip, before the first frame.
static ImFont* stripFont() {
    ImGuiIO& io = ImGui::GetIO();
    return io.FontDefault ? io.FontDefault : io.Fonts->Fonts[0];
}

float stripFontSize() {
    return stripFont()->FontSize;
}

float stripTextWidth(const char* text) {
    // As ImGui::CalcTextSize measures within a frame, whole pixels rounded up.
    const float w = stripFont()->CalcTextSizeA(stripFontSize(), FLT_MAX, 0, text).x;
    return std::floor(w + 0.99999f);
}

float stripFrameHeight() {
    return stripFontSize() + 2 * ImGui::GetStyle().FramePadding.y;
}

void stripPanel::set_main_gfx_window(int window) {
    mainWindow = window;
}

void stripPanel::changed() const {
    if (mainWindow)
        glutPostWindowRedisplay(mainWindow);
}

// The button's label, and its width with the frame's padding.
static const char* const kExploreLabel = "Explore";
static float exploreButtonWidth() {
    return stripTextWidth(kExploreLabel) + 2 * ImGui::GetStyle().FramePadding.x;
}

// What a column break takes across: the spacing before it, its bar's room
// (stripColumn::draw) and the spacing after it.
static float columnBreakWidth() {
    return 4 * ImGui::GetStyle().ItemSpacing.x;
}

stripPanel::rowLayout stripPanel::layOut() const {
    const ImGuiStyle& style = ImGui::GetStyle();
    struct extent {
        float width = 0, height = 0;
    };
    std::vector<extent> columns(1);
    int inColumn = 0;
    for (const stripControl* c : controls) {
        if (c->isColumn()) {
            columns.emplace_back();
            inColumn = 0;
            continue;
        }
        extent& e = columns.back();
        e.height += (inColumn++ ? style.ItemSpacing.y : 0) + c->height();
        e.width = std::max(e.width, c->width());
    }
    const float right = float(windowWidth) - style.WindowPadding.x;
    // Narrower than its widest column, the strip cannot show every control
    // whole however it wraps: it keeps one row then, and with it the 3D view.
    float widest = 0;
    for (const extent& e : columns)
        widest = std::max(widest, e.width);
    const bool wraps = style.WindowPadding.x + widest <= right;
    rowLayout rows;
    for (const extent& e : columns) {
        const float left = rows.rights.empty() ? 0 : rows.rights.back() + columnBreakWidth();
        if (rows.rights.empty() || (wraps && left + e.width > right)) {
            rows.heights.push_back(e.height);
            rows.rights.push_back(style.WindowPadding.x + e.width);
        } else {
            rows.heights.back() = std::max(rows.heights.back(), e.height);
            rows.rights.back() = left + e.width;
        }
        rows.rowOf.push_back(int(rows.rights.size()) - 1);
    }
    if (!explore)
        return rows;
    const float buttonLeft = right - exploreButtonWidth();
    const float twoLines = 2 * stripFrameHeight() + style.ItemSpacing.y;
    for (size_t r = 0; r < rows.rights.size() && rows.buttonRow < 0; r++)
        if (rows.heights[r] >= twoLines && buttonLeft >= rows.rights[r] + style.ItemSpacing.x)
            rows.buttonRow = int(r);
    if (rows.buttonRow < 0 && wraps) {
        rows.buttonRow = int(rows.rights.size());
        rows.heights.push_back(stripFrameHeight());
        rows.rights.push_back(style.WindowPadding.x);
    }
    return rows;
}

int stripPanel::height() const {
    const ImGuiStyle& style = ImGui::GetStyle();
    const rowLayout rows = layOut();
    float content = 0;
    for (size_t r = 0; r < rows.heights.size(); r++)
        content += (r ? style.ItemSpacing.y : 0) + rows.heights[r];
    return int(std::ceil(content + 2 * style.WindowPadding.y));
}

// Where ImGui's last item was drawn.
static windowRect lastItemArea() {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    return windowRect{min.x, min.y, max.x - min.x, max.y - min.y};
}

// A tooltip wraps at this many font heights.
static const float kTooltipWidthInFonts = 30;

void stripPanel::showTooltip(const std::function<std::string()>& tooltip) {
    if (!tooltip || ImGui::IsAnyItemActive() || !ImGui::IsItemHovered())
        return;
    tooltipShown = tooltip();
    if (tooltipShown.empty())
        return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(stripFontSize() * kTooltipWidthInFonts);
    ImGui::TextUnformatted(tooltipShown.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

void stripPanel::drawExploreButton(int width, float top) {
    exploreButton = windowRect();
    if (!explore)
        return;
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::SetCursorPos(ImVec2(float(width) - style.WindowPadding.x - exploreButtonWidth(), top));
    if (ImGui::Button(kExploreLabel)) {
        explore->toggle();
        changed();
    }
    exploreButton = lastItemArea();
    showTooltip(exploreTooltip);
}

void stripPanel::draw(int width, int windowHeight, double now) {
    const ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                    ImGuiWindowFlags_NoSavedSettings |
                                    ImGuiWindowFlags_NoBringToFrontOnFocus |
                                    ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    windowWidth = width;
    const ImGuiStyle& style = ImGui::GetStyle();
    const rowLayout rows = layOut();
    // Each row's top in the strip window.
    std::vector<float> tops;
    for (size_t r = 0; r < rows.heights.size(); r++)
        tops.push_back(r ? tops.back() + rows.heights[r - 1] + style.ItemSpacing.y
                         : style.WindowPadding.y);
    float h = float(height());
    ImGui::SetNextWindowPos(ImVec2(0, float(windowHeight) - h));
    ImGui::SetNextWindowSize(ImVec2(float(width), h));
    ImGui::Begin("##strip", nullptr, kFlags);

    tooltipShown.clear();
    size_t column = 0;
    rowHeight = rows.heights[0];
    ImGui::BeginGroup();
    for (stripControl* c : controls) {
        if (c->isColumn()) {
            ImGui::EndGroup();
            const int row = rows.rowOf[++column];
            if (row != rows.rowOf[column - 1]) {
                // The break starts a row: nothing drawn, the next column at its left.
                rowHeight = rows.heights[size_t(row)];
                ImGui::SetCursorPos(ImVec2(style.WindowPadding.x, tops[size_t(row)]));
            } else {
                ImGui::SameLine();
                c->draw();
                ImGui::SameLine();
            }
            ImGui::BeginGroup();
        } else {
            // One item for the whole control, label included, for its tooltip.
            ImGui::BeginGroup();
            c->draw();
            ImGui::EndGroup();
            c->area = lastItemArea();
            showTooltip(c->tooltip);
        }
    }
    ImGui::EndGroup();
    // Everything so far stays the same while the strip is left alone; the
    // readout changes every frame, the button with the pointer over it.
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    cache.mark(ImGui::GetWindowDrawList(), at, ImVec2(at.x + size.x, at.y + size.y));

    meter.tick(now);
    char readout[64];
    snprintf(readout, sizeof readout, "%.0f fps  %.1f ms", meter.framesPerSecond(),
             meter.workTime * 1000);
    // Right-aligned in the top row, and only where it clears the controls'
    // columns there: a window too narrow for both goes without the readout.
    const float readoutLeft = float(width) - style.WindowPadding.x - ImGui::CalcTextSize(readout).x;
    readoutArea = windowRect();
    if (readoutLeft >= rows.rights[0] + style.ItemSpacing.x) {
        ImGui::SetCursorPos(ImVec2(readoutLeft, style.WindowPadding.y));
        ImGui::TextUnformatted(readout);
        readoutArea = lastItemArea();
    }
    // On its row's second line, below the readout's, unless the row is its own.
    if (rows.buttonRow >= 0) {
        const bool ownRow = rows.buttonRow > rows.rowOf.back();
        drawExploreButton(width, tops[size_t(rows.buttonRow)] +
                                     (ownRow ? 0 : stripFrameHeight() + style.ItemSpacing.y));
    }

    popupOpen = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup);
    ImGui::End();
}
