// The shadow lab's Explore sections (lab_sections.h), in Dear ImGui widgets.
#include "sections/lab_sections.h"

#include "frame/techniques.h"
#include "live/lab_parameters.h"
#include "live/settings.h"
#include "measures/timings.h"
#include "shadows/lab.h"
#include "shadows/map_variants.h"
#include "shadows/maps.h"
#include "shadows/overdraw.h"
#include "shadows/soft_filters.h"
#include "ui/explore.h"

#include <imgui.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Radio buttons for every entry of a null-terminated name table, on one line.
void radioRow(const char* const* names, int* live) {
    for (int i = 0; names[i]; i++) {
        if (i)
            ImGui::SameLine();
        ImGui::RadioButton(names[i], live, i);
    }
}

// The slider, check box or row of radio buttons of a lab parameter, as its
// entry of the lab's table describes it.
void labSlider(float shadowMapLab::*field) {
    const labParameter& p = labParameterOf(field);
    ImGui::SliderFloat(p.label, &(map_lab.*field), 0.0f, p.max, p.format,
                       p.scale == labScale::logarithmic ? ImGuiSliderFlags_Logarithmic
                                                        : ImGuiSliderFlags_None);
}
template <typename Lab> void labBox(bool Lab::*field, Lab* lab) {
    ImGui::Checkbox(labParameterOf(field).label, &(lab->*field));
}
void labRadioRow(int shadowMapLab::*field) {
    const labParameter& p = labParameterOf(field);
    ImGui::TextUnformatted(p.label);
    radioRow(p.names, &(map_lab.*field));
}

// Radio buttons for a choice that stores a value of its own for each key
// ("Disc taps": the count itself), its label before them on the same line.
void labValueRow(int shadowMapLab::*field) {
    const labParameter& p = labParameterOf(field);
    ImGui::TextUnformatted(p.label);
    for (int i = 0; p.keys[i]; i++) {
        ImGui::SameLine();
        ImGui::RadioButton(p.keys[i], &(map_lab.*field), p.values[i]);
    }
}

// A small square of colour in the legend, followed by its text.
void legendEntry(const qel::Vector4dT<float>& c, const char* text) {
    ImGui::ColorButton(text, ImVec4(c.x, c.y, c.z, c.w),
                       ImGuiColorEditFlags_NoTooltip | ImGuiColorEditFlags_NoPicker,
                       ImVec2(ImGui::GetTextLineHeight(), ImGui::GetTextLineHeight()));
    ImGui::SameLine();
    ImGui::TextUnformatted(text);
}

// What the technique's passes after its lit scene cost in the Timings
// section's last averages, for the first pane that shows the technique: its
// shadow work, the moment maps' blur where blurred says the technique draws
// one, and its darkening or lit pass (where the lab's views draw too). The
// averages cover about a second, so a change settles within two.
void labCost(int technique, bool blurred) {
    if (!frame_timings.supported()) {
        ImGui::TextDisabled("Cost: this driver has no GL timer queries");
        return;
    }
    const std::vector<int>& panes = frame_timings.panes();
    for (size_t pane = 0; pane < panes.size(); pane++) {
        if (panes[pane] != technique)
            continue;
        const passAverages& shown = frame_timings.shown();
        if (shown.frames == 0) {
            ImGui::TextDisabled("Cost: measuring...");
            return;
        }
        std::string line = "Cost:";
        for (framePass pass : kPanePasses) {
            if (pass == pass_scene || (pass == pass_blur && !blurred))
                continue;
            char figure[32];
            std::snprintf(figure, sizeof figure, " %.2f ms,",
                          shown.slot(frameTimings::slot(int(pane), pass)));
            line += std::string(" ") + frame_pass_names[pass] + figure;
        }
        line.pop_back(); // the last figure's comma
        // Wrapped: three passes' names outrun a narrow panel.
        flowText(line.c_str());
        return;
    }
    ImGui::TextDisabled("Cost: show \"%s\" in the view or a Compare pane",
                        shadow_mode_names[technique]);
}

void mapSizeCombo() {
    const labParameter& p = labParameterOf(&shadowMapLab::mapSize);
    const std::string shown =
        map_lab.mapSize == kMapSizeFromStrip ? "From the strip" : std::to_string(map_lab.mapSize);
    if (!ImGui::BeginCombo(p.label, shown.c_str()))
        return;
    if (ImGui::Selectable("From the strip", map_lab.mapSize == kMapSizeFromStrip))
        map_lab.mapSize = kMapSizeFromStrip;
    for (int i = 0; p.keys[i]; i++) {
        const int size = p.values[i];
        // Sizes the driver cannot render or hold stay in the list, greyed,
        // with the reason beside them.
        const std::string refusal = mapSizeRefusal(size);
        const std::string label =
            std::to_string(size) + (refusal.empty() ? "" : " (" + refusal + ")");
        const int flags = refusal.empty() ? 0 : ImGuiSelectableFlags_Disabled;
        if (ImGui::Selectable(label.c_str(), map_lab.mapSize == size, flags))
            map_lab.mapSize = size;
    }
    ImGui::EndCombo();
}

// The filters on two lines, the hard ones and the soft ones; a filter the
// driver cannot render is greyed, with the reason in its tooltip and below.
void filterRows() {
    for (int i = 0; map_filter_names[i]; i++) {
        if (i != 0 && i != kFilterPcss)
            ImGui::SameLine();
        const std::string refusal = filterRefusal(i);
        ImGui::BeginDisabled(!refusal.empty());
        ImGui::RadioButton(map_filter_names[i], &map_lab.filter, i);
        ImGui::EndDisabled();
        if (!refusal.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", refusal.c_str());
    }
    for (int i = kFilterPcss; map_filter_names[i]; i++) {
        const std::string refusal = filterRefusal(i);
        if (!refusal.empty())
            ImGui::TextDisabled("%s: %s", map_filter_names[i], refusal.c_str());
    }
}

// What the chosen soft filter does with the light size, and its tunable.
void softFilterNotes() {
    switch (map_lab.filter) {
    case kFilterPcfDisc:
        labValueRow(&shadowMapLab::discTaps);
        flowText("A disc as wide as PCF 5 x 5, turned at every pixel: fine noise "
                 "instead of steps.",
                 true);
        break;
    case kFilterPcss:
        flowText(map_lab.lightSize > 0 ? "Blocker search, then a PCF as wide as the penumbra, each "
                                         "over a turned disc of taps."
                                       : "At light size 0: PCF 3 x 3, the same picture.");
        break;
    case kFilterVsm:
        labSlider(&shadowMapLab::bleedingReduction);
        break;
    case kFilterEsm:
        flowTextF("Exponent %.0f: higher leaks less under a caster near its receiver.",
                  double(kEsmExponent));
        break;
    case kFilterMsm:
        flowTextF("Moment bias %.0e: keeps flat kernels from speckling, leaks a little.",
                  double(kMomentBias));
        break;
    default:
        break;
    }
}

// "Map covers:" and, for a fitted box, its settings; cascades the driver
// cannot draw are greyed with the reason.
void mapCoversRows() {
    const labParameter& covers = labParameterOf(&shadowMapLab::covers);
    ImGui::TextUnformatted(covers.label);
    const std::string refusal = cascadesRefusal();
    for (int i = 0; covers.names[i]; i++) {
        ImGui::BeginDisabled(i == kCoversCascades && !refusal.empty());
        ImGui::RadioButton(covers.names[i], &map_lab.covers, i);
        ImGui::EndDisabled();
        if (i == kCoversCascades && !refusal.empty() &&
            ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", refusal.c_str());
    }
    if (map_lab.covers == kCoversCascades) {
        if (!refusal.empty())
            flowTextF("Cascades: %s; the view draws the nearest slice's map alone.",
                      refusal.c_str());
        labValueRow(&shadowMapLab::cascades);
        labSlider(&shadowMapLab::splitBlend);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("0 splits the view's depth in even steps, 1 so that each slice is "
                              "as many times deeper than the one before.");
        labBox(&shadowMapLab::showCascades, &map_lab);
        if (map_lab.showCascades)
            for (int i = 0; i < map_lab.cascades; i++) {
                if (i)
                    ImGui::SameLine();
                const std::string text = std::to_string(i + 1);
                legendEntry(kCascadeTints[i], text.c_str());
            }
    }
    if (map_lab.covers == kCoversMiddle)
        return;
    bool stable = map_lab.stable == kStableOn;
    if (ImGui::Checkbox(labParameterOf(&shadowMapLab::stable).label, &stable))
        map_lab.stable = stable ? kStableOn : kStableOff;
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Each box keeps its size as the view turns (a sphere about its slice) "
                          "and moves in whole texels, so shadow edges stay put while the camera "
                          "moves. Its texels are wider than those of a box fitted tightly around "
                          "the same ground: the line below says how much, in this view.");
    const double cost = map_fit_facts.stableTexelCost;
    if (cost > 0)
        flowTextF("Stable texels cost: each texel %.1f times as wide as a tight box's.", cost);
}

void shadowMapSection() {
    // The constant bias on its logarithmic scale: its left end is still
    // exactly 0, which ImGui keeps reachable below the smallest step the
    // format shows. Ctrl+click types a value.
    labSlider(&shadowMapLab::bias);
    labSlider(&shadowMapLab::slopeBias);
    labSlider(&shadowMapLab::normalOffset);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", kNormalOffsetAdvice);
    if (ImGui::Button("Defaults")) {
        const shadowMapLab start;
        map_lab.bias = start.bias;
        map_lab.slopeBias = start.slopeBias;
        map_lab.normalOffset = start.normalOffset;
    }
    labRadioRow(&shadowMapLab::outside);
    labSlider(&shadowMapLab::lightSize);
    ImGui::TextUnformatted(labParameterOf(&shadowMapLab::filter).label);
    filterRows();
    // A refused filter can still be the chosen one (a scenario or a set-up
    // made elsewhere asks for it): the view then says what it draws instead.
    if (filterRefusal(map_lab.filter).empty())
        softFilterNotes();
    else if (!map_lab.showDepth)
        flowTextF("\"%s\" is not available here: the view draws \"%s\".",
                  map_filter_names[map_lab.filter], map_filter_names[filterDrawn(map_lab.filter)]);
    mapSizeCombo();
    mapCoversRows();
    labBox(&shadowMapLab::showBox, &map_lab);
    labBox(&shadowMapLab::showDepth, &map_lab);
    if (map_lab.showDepth) {
        legendEntry(kSelfShadowHue, "shadows itself");
        legendEntry(kBiasLitHue, "lit by the bias alone");
    }
    labCost(kTechniqueMaps, momentMapInUse(map_lab));
}

void shadowVolumesSection() {
    const labParameter& source = labParameterOf(&shadowVolumeLab::source);
    ImGui::TextUnformatted(source.label);
    radioRow(source.names, &(volume_lab.*source.volumeChoice));
    // The first two are the strip's depth-flip box, which stays their say.
    const labParameter& passes = labParameterOf(&shadowVolumeLab::passes);
    ImGui::TextUnformatted(passes.label);
    const int shown = stencilPassesShown(volume_lab, shadow_detail2);
    int chosen = shown;
    radioRow(passes.names, &chosen);
    if (chosen != shown)
        chooseStencilPasses(chosen, volume_lab, shadow_detail2);
    labBox(&shadowVolumeLab::showLoops, &volume_lab);
    labBox(&shadowVolumeLab::showPrisms, &volume_lab);
    labBox(&shadowVolumeLab::showOverdraw, &volume_lab);
    if (volume_lab.showOverdraw) {
        ImGui::TextUnformatted("Faces (layers) per pixel:");
        for (int level = 1; level <= kOverdrawLevels; level++) {
            if (level > 1)
                ImGui::SameLine();
            const std::string text = std::to_string(level) + (level == kOverdrawLevels ? "+" : "");
            legendEntry(overdrawColour(level), text.c_str());
        }
    }
    labCost(kTechniqueVolumes, false);
    if (shadow_mode != kTechniqueVolumes) {
        ImGui::TextDisabled("Counts: choose \"Shadow Volumes\"");
        return;
    }
    ImGui::Text("Prisms: %d", volume_counts.prisms);
    ImGui::Text("Triangles: %d", volume_counts.triangles);
    ImGui::Text("Silhouette points: %d", volume_counts.silhouettePoints);
    ImGui::Text("Counting passes: %d", volume_counts.passes);
}

} // namespace

void addLabSections(exploreWindow& window) {
    // Closed at first: open, they are taller than the rest of the window.
    window.addSection("Shadow map", shadowMapSection, false);
    window.addSection("Shadow volumes", shadowVolumesSection, false);
}
