// Layout and drawing of the strip (panel.h): columns of controls side by
// side, each as high as its controls, the strip as high as its tallest column.
#include "ui/panel.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

stripControl::stripControl(stripPanel* parent_) : parent(parent_) {
    parent->controls.push_back(this);
}

float stripFontSize() {
    // The font is built with the strip, before the first frame.
    ImGuiIO& io = ImGui::GetIO();
    return io.FontDefault ? io.FontDefault->FontSize : io.Fonts->Fonts[0]->FontSize;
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

int stripPanel::height() const {
    const ImGuiStyle& style = ImGui::GetStyle();
    float tallest = 0, column = 0;
    int inColumn = 0;
    for (const stripControl* c : controls) {
        if (c->isColumn()) {
            column = 0;
            inColumn = 0;
            continue;
        }
        column += (inColumn++ ? style.ItemSpacing.y : 0) + c->height();
        tallest = std::max(tallest, column);
    }
    return int(std::ceil(tallest + 2 * style.WindowPadding.y));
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

void stripPanel::drawExploreButton(int width, float contentRight) {
    exploreButton = windowRect();
    if (!explore)
        return;
    // Right-aligned in the row below the readout, and only where it clears
    // the controls' columns.
    const ImGuiStyle& style = ImGui::GetStyle();
    const char* kLabel = "Explore";
    float w = ImGui::CalcTextSize(kLabel).x + 2 * style.FramePadding.x;
    float x = float(width) - style.WindowPadding.x - w;
    if (x < contentRight + style.ItemSpacing.x)
        return;
    ImGui::SetCursorPos(
        ImVec2(x, style.WindowPadding.y + stripFrameHeight() + style.ItemSpacing.y));
    if (ImGui::Button(kLabel)) {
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
    float h = float(height());
    ImGui::SetNextWindowPos(ImVec2(0, float(windowHeight) - h));
    ImGui::SetNextWindowSize(ImVec2(float(width), h));
    ImGui::Begin("##strip", nullptr, kFlags);

    tooltipShown.clear();
    ImGui::BeginGroup();
    for (stripControl* c : controls) {
        if (c->isColumn()) {
            ImGui::EndGroup();
            ImGui::SameLine();
            c->draw();
            ImGui::SameLine();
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
    const float contentRight = ImGui::GetItemRectMax().x;
    // Everything so far stays the same while the strip is left alone; the
    // readout changes every frame, the button with the pointer over it.
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    cache.mark(ImGui::GetWindowDrawList(), at, ImVec2(at.x + size.x, at.y + size.y));

    meter.tick(now);
    char readout[64];
    snprintf(readout, sizeof readout, "%.0f fps  %.1f ms", meter.framesPerSecond(),
             meter.workTime * 1000);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Right-aligned in the top row, and only where it clears the controls'
    // columns: a window too narrow for both goes without the readout.
    const float readoutLeft = float(width) - style.WindowPadding.x - ImGui::CalcTextSize(readout).x;
    readoutArea = windowRect();
    if (readoutLeft >= contentRight + style.ItemSpacing.x) {
        ImGui::SetCursorPos(ImVec2(readoutLeft, style.WindowPadding.y));
        ImGui::TextUnformatted(readout);
        readoutArea = lastItemArea();
    }
    drawExploreButton(width, contentRight);

    popupOpen = ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup);
    ImGui::End();
}
