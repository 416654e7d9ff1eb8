// The Explore window's "Accuracy" section: "Show errors", the legend of the
// error picture (hard or soft), and each pane's figures from the measure of
// measures/accuracy.h with what the reference cost.
#include "sections/accuracy_section.h"

#include "frame/compare.h"
#include "frame/techniques.h"
#include "measures/accuracy.h"
#include "ogl/framebuffer.h"
#include "reference/exact.h"
#include "reference/soft.h"
#include "shadows/lab.h"
#include "ui/explore.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <string>

namespace {

// The colours of the legend, as the error picture paints them.
const ImVec4 kFalseLegend(1, 0, 0, 1);
const ImVec4 kMissedLegend(0, 0, 1, 1);

// The colour of the soft ramp at a difference, for the legend.
ImVec4 rampLegend(float difference) {
    std::uint8_t c[3];
    divergingColour(difference, c);
    return ImVec4(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1);
}

void softLegend() {
    const float stops[] = {-1, -0.5f, 0, 0.5f, 1};
    for (float d : stops) {
        if (d != stops[0])
            ImGui::SameLine();
        const std::string id = "##ramp" + std::to_string(int(d * 100));
        ImGui::ColorButton(id.c_str(), rampLegend(d), ImGuiColorEditFlags_NoTooltip);
    }
    ImGui::TextUnformatted("too dark (red) .. right (grey) .. too light (blue)");
    ImGui::TextUnformatted("Visibility against the soft reference, -1 .. 1;");
    ImGui::TextUnformatted("pixels left out: the picture dimmed.");
}

void sectionText() {
    accuracy_section_shown = true;
    const std::string& unavailable = exactUnavailable();
    if (!unavailable.empty()) {
        // Greyed whole, with the reason: there is nothing to measure against.
        ImGui::BeginDisabled();
        bool off = false;
        ImGui::Checkbox("Show errors", &off);
        ImGui::EndDisabled();
        ImGui::TextDisabled("No figures: %s.", unavailable.c_str());
        return;
    }
    bool show = accuracy_show_errors != 0;
    if (ImGui::Checkbox("Show errors", &show)) {
        accuracy_show_errors = show;
        glutPostRedisplay();
    }
    const bool soft = map_lab.lightSize > 0;
    if (soft) {
        softLegend();
    } else {
        ImGui::ColorButton("##false", kFalseLegend, ImGuiColorEditFlags_NoTooltip);
        ImGui::SameLine();
        ImGui::TextUnformatted("false shadow (shadowed, truly lit)");
        ImGui::ColorButton("##missed", kMissedLegend, ImGuiColorEditFlags_NoTooltip);
        ImGui::SameLine();
        ImGui::TextUnformatted("missed shadow (lit, truly shadowed)");
        ImGui::TextUnformatted("Correct pixels: the picture dimmed.");
    }
    if (!oglFramebuffer::available()) {
        ImGui::TextUnformatted("This driver has no frame-buffer objects: no figures.");
        return;
    }
    if (pane_accuracy.empty() || !pane_accuracy[0].measured) {
        ImGui::TextUnformatted("Measuring...");
        return;
    }
    if (soft)
        ImGui::Text("Soft reference: %d of %d samples a pixel (light %.1f degrees)",
                    pane_accuracy[0].softSamples, soft_samples, double(map_lab.lightSize));
    const int columns = soft ? 7 : 5;
    if (ImGui::BeginTable("##accuracy", columns,
                          ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableSetupColumn("Pane");
        if (soft) {
            ImGui::TableSetupColumn("mean error");
            ImGui::TableSetupColumn("rmse");
        }
        for (const char* h : {"false %", "missed %", "wrong %", "pixels facing the light"})
            ImGui::TableSetupColumn(h);
        ImGui::TableHeadersRow();
        for (size_t i = 0; i < pane_accuracy.size() && i < frame_panes.size(); i++) {
            const accuracyFigures& f = pane_accuracy[i].figures;
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(pane_technique_name(frame_panes[i].technique));
            if (soft) {
                ImGui::TableNextColumn();
                ImGui::Text("%.3f", f.meanError());
                ImGui::TableNextColumn();
                ImGui::Text("%.3f", f.rmse());
            }
            ImGui::TableNextColumn();
            ImGui::Text("%.2f", f.falsePercent());
            ImGui::TableNextColumn();
            ImGui::Text("%.2f", f.missedPercent());
            ImGui::TableNextColumn();
            ImGui::Text("%.2f", f.wrongPercent());
            ImGui::TableNextColumn();
            ImGui::Text("%ld", f.facing);
        }
        ImGui::EndTable();
    }
    ImGui::Text("Reference: %.1f ms a frame (\"None\" off screen %.1f, rays %.1f)",
                accuracy_draw_ms + accuracy_trace_ms, accuracy_draw_ms, accuracy_trace_ms);
}

} // namespace

void addAccuracySection(exploreWindow& window) {
    window.addSection("Accuracy", sectionText, false);
}
