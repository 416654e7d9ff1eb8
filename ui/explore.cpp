// The Explore window of explore.h, as one ImGui window.
#include "ui/explore.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

// Where the window first appears: just inside the 3D area's top-left corner.
static const float kFirstPlacement = 10;
// Narrowest width: room for the title and for the sections' labels.
static const float kMinWidth = 220;

void exploreWindow::addSection(const char* title, std::function<void()> draw, placement where,
                               bool startOpen) {
    section s{title, std::move(draw), startOpen};
    if (where == placement::first)
        sections.insert(sections.begin(), std::move(s));
    else
        sections.push_back(std::move(s));
}

void exploreWindow::toggle() {
    open = !open;
}

void exploreWindow::draw(float areaHeight) {
    if (!open) {
        area = windowRect();
        drawList = nullptr;
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(kFirstPlacement, kFirstPlacement), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(
        ImVec2(kMinWidth, 0), ImVec2(FLT_MAX, std::max(areaHeight - 2 * kFirstPlacement, 0.0f)));
    // The title bar's close button clears open; it is seen from the next frame on.
    if (ImGui::Begin("Explore", &open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
        for (section& s : sections) {
            ImGui::PushID(s.title.c_str());
            if (ImGui::CollapsingHeader(s.title.c_str(),
                                        s.startOpen ? ImGuiTreeNodeFlags_DefaultOpen : 0))
                s.draw();
            ImGui::PopID();
        }
    }
    // Collapsed, the window is its title bar alone, and so is its area.
    ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    area = windowRect{pos.x, pos.y, size.x, size.y};
    drawList = ImGui::GetWindowDrawList();
    ImGui::End();
}
