// The shadow lab's Explore sections (lab_sections.h), in Dear ImGui widgets.
#include "app/lab_sections.h"

#include "live/settings.h"
#include "shadows/lab.h"
#include "shadows/map_variants.h"
#include "shadows/overdraw.h"
#include "ui/explore.h"

#include <imgui.h>

#include <string>

namespace {

// Radio buttons for every entry of a null-terminated name table, on one line.
void radioRow(const char* const* names, int* live) {
    // The table's null entry ends the loop, so a table without one would be read past its end.
    for (int i = 0; names[i]; i++) {
        if (i)
            ImGui::SameLine();
        // ImGui writes i into *live on a click, so a name's position in the table is the setting's
        // value: reordering the names changes what each button selects.
        ImGui::RadioButton(names[i], live, i);
    }
}

// A small square of colour in the legend, followed by its text.
void legendEntry(const qel::Vector4dT<float>& c, const char* text) {
    // The text doubles as the button's ImGui ID, and the click result is ignored: the square only
    // shows a colour.
    ImGui::ColorButton(text, ImVec4(c.x, c.y, c.z, c.w),
                       ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoPicker,
                       ImVec2(ImGui::GetTextLineHeight(), ImGui::GetTextLineHeight()));
    ImGui::SameLine();
    ImGui::TextUnformatted(text);
}

void mapSizeCombo() {
    const std::string shown =
        map_lab.mapSize == kMapSizeFromStrip ? "From the strip" : std::to_string(map_lab.mapSize);
    // EndCombo may be called only when BeginCombo returned true, hence the early return while the
    // list is closed.
    if (!ImGui::BeginCombo("Map size", shown.c_str()))
        return;
    if (ImGui::Selectable("From the strip", map_lab.mapSize == kMapSizeFromStrip))
        map_lab.mapSize = kMapSizeFromStrip;
    for (int size : kLabMapSizes) {
        // Sizes the driver cannot render or hold stay in the list, greyed,
        // with the reason beside them.
        const std::string refusal = mapSizeRefusal(size);
        // With a refusal "R", size 2048 reads "2048 (R)"; without one it is plain "2048".
        const std::string label =
            std::to_string(size) + (refusal.empty() ? "" : " (" + refusal + ")");
        // A disabled Selectable never reports a click, so a refused size cannot be picked here,
        // though one already set still shows as selected.
        const int flags = refusal.empty() ? 0 : ImGuiSelectableFlags_Disabled;
        if (ImGui::Selectable(label.c_str(), map_lab.mapSize == size, flags))
            map_lab.mapSize = size;
    }
    ImGui::EndCombo();
}

void shadowMapSection() {
    ImGui::SliderFloat("Constant bias", &map_lab.bias, 0.0f, kMaxDepthBias, "%.4f");
    ImGui::SliderFloat("Slope bias", &map_lab.slopeBias, 0.0f, kMaxSlopeBias, "%.2f");
    if (ImGui::Button("Defaults")) {
        // A fresh shadowMapLab supplies the start values, so they are not repeated here. Only the
        // two biases are copied: the filter, map size and checkboxes keep their state.
        const shadowMapLab start;
        map_lab.bias = start.bias;
        map_lab.slopeBias = start.slopeBias;
    }
    ImGui::TextUnformatted("Outside the map:");
    radioRow(map_outside_names, &map_lab.outside);
    ImGui::TextUnformatted("Filter:");
    radioRow(map_filter_names, &map_lab.filter);
    mapSizeCombo();
    ImGui::Checkbox("Light's box", &map_lab.showBox);
    ImGui::Checkbox("Depth comparison", &map_lab.showDepth);
    if (map_lab.showDepth) {
        legendEntry(qel::Vector4dT<float>(1.0f, 0.2f, 0.1f, 1), "shadows itself");
        legendEntry(qel::Vector4dT<float>(0.1f, 0.5f, 1.0f, 1), "lit by the bias alone");
    }
}

void shadowVolumesSection() {
    ImGui::Checkbox("Silhouette loops", &volume_lab.showLoops);
    ImGui::Checkbox("Prism edges", &volume_lab.showPrisms);
    ImGui::Checkbox("Stencil overdraw", &volume_lab.showOverdraw);
    if (volume_lab.showOverdraw) {
        ImGui::TextUnformatted("Faces (layers) per pixel:");
        // Levels count from 1, and the last stands for that many or more: were kOverdrawLevels 4,
        // the legend would read 1, 2, 3, 4+.
        for (int level = 1; level <= kOverdrawLevels; level++) {
            if (level > 1)
                ImGui::SameLine();
            const std::string text = std::to_string(level) + (level == kOverdrawLevels ? "+" : "");
            legendEntry(overdrawColour(level), text.c_str());
        }
    }
    // The checkboxes above stay usable under every technique, but the counts need the volumes one.
    // Anything added below this return is hidden with them.
    if (shadow_mode != kTechniqueVolumes) {
        ImGui::TextDisabled("Counts: choose \"Shadow Volumes\"");
        return;
    }
    ImGui::Text("Prisms: %d", volume_counts.prisms);
    ImGui::Text("Triangles: %d", volume_counts.triangles);
    ImGui::Text("Silhouette points: %d", volume_counts.silhouettePoints);
}

} // namespace

void addLabSections(exploreWindow& window) {
    window.addSection("Shadow map", shadowMapSection);
    window.addSection("Shadow volumes", shadowVolumesSection);
}
