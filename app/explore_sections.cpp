// The Compare and Timings sections of explore_sections.h and the pane labels,
// in ImGui widgets over the settings of compare.h and the figures of timings.h.
#include "app/explore_sections.h"

#include "app/compare.h"
#include "app/settings.h"
#include "app/timings.h"
#include "shadows/lab.h"
#include "ui/controls.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <cstdio>
#include <iterator>

namespace {

// Space between a pane's top-left corner and its label, and around the text.
constexpr float kLabelInset = 4;
constexpr float kLabelPadding = 3;

// The "Against resolution:" list: "From the strip", then the strip's resolutions.
const std::vector<stripListbox::item>& againstResolutionItems() {
    static const std::vector<stripListbox::item> items = [] {
        std::vector<stripListbox::item> all{{kAgainstResolutionFromStrip, "From the strip"}};
        for (const stripListbox::item& i : listItems(shadowmap_res_names))
            all.push_back(i);
        return all;
    }();
    return items;
}

void compareSection() {
    static const std::vector<stripListbox::item> kModes = listItems(compare_mode_names);
    static const std::vector<stripListbox::item> kTechniques = listItems(shadow_mode_names);
    if (listCombo("Compare:", &compare_mode, kModes))
        glutPostRedisplay();
    ImGui::BeginDisabled(compare_mode != compare_side_by_side);
    if (listCombo("Against:", &compare_against, kTechniques))
        glutPostRedisplay();
    if (listCombo("Against resolution:", &compare_against_resolution, againstResolutionItems()))
        glutPostRedisplay();
    ImGui::EndDisabled();
}

// One row of the Timings table: a name, then a figure per column ("-" while
// nothing is measured, so that the window keeps its size meanwhile).
void timingsRow(const char* name, const std::vector<double>& ms, bool measured) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(name);
    for (double v : ms) {
        ImGui::TableNextColumn();
        if (measured)
            ImGui::Text("%.2f", v);
        else
            ImGui::TextUnformatted("-");
    }
}

void timingsSection() {
    // What the strip's readout shows in ms: the frame's own time, the wait
    // for the display's pace left out.
    const double frameMs = strip_master.panel->meter.workTime * 1000;
    if (!frame_timings.supported()) {
        ImGui::TextUnformatted("This driver has no GL timer queries (ARB_timer_query):");
        ImGui::TextUnformatted("no figures per pass.");
        ImGui::Text("Frame time: %.2f ms", frameMs);
        return;
    }
    const passAverages& shown = frame_timings.shown();
    const std::vector<int>& panes = frame_timings.panes();
    const bool measured = shown.frames > 0;
    // The figures are those of the shadow lab's choices, where any is made.
    const std::string lab = labSummary(map_lab, volume_lab);
    if (!lab.empty())
        ImGui::TextWrapped("Shadow lab: %s", lab.c_str());
    if (measured)
        ImGui::Text("GL time in ms, averaged over %d frames", shown.frames);
    else
        ImGui::TextUnformatted("GL time in ms: measuring...");
    const int columns = 1 + int(panes.size());
    if (ImGui::BeginTable("##passes", columns,
                          ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableSetupColumn("Pass");
        for (int technique : panes)
            ImGui::TableSetupColumn(shadow_mode_names[technique]);
        ImGui::TableHeadersRow();
        std::vector<double> totals(panes.size(), 0.0);
        for (framePass pass : kPanePasses) {
            std::vector<double> ms;
            for (size_t i = 0; i < panes.size(); i++) {
                ms.push_back(shown.slot(frameTimings::slot(int(i), pass)));
                totals[i] += ms.back();
            }
            timingsRow(frame_pass_names[pass], ms, measured);
        }
        timingsRow("Pane total", totals, measured);
        ImGui::EndTable();
    }
    double passes = 0;
    for (size_t i = 0; i < panes.size(); i++)
        for (framePass pass : kPanePasses)
            passes += shown.slot(frameTimings::slot(int(i), pass));
    for (framePass pass : kFrameWidePasses) {
        const double ms = shown.slot(frameTimings::slot(0, pass));
        passes += ms;
        ImGui::Text("%s: %.2f", frame_pass_names[pass], ms);
    }
    ImGui::Text("All passes: %.2f   whole frame: %.2f", passes, shown.frame());
    ImGui::Text("Frame time (with the swap and the processor's work): %.2f", frameMs);
}

// A pane's cost: the sum of its passes' averages, 0 while unmeasured.
double paneMs(int pane) {
    const passAverages& shown = frame_timings.shown();
    if (shown.frames == 0 || size_t(pane) >= frame_timings.panes().size())
        return 0;
    return shown.pane(pane);
}

// Each pane's label in its top-left corner, under every window.
void paneLabels() {
    if (compare_mode == compare_off)
        return;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const float windowHeight = float(glutGet(GLUT_WINDOW_HEIGHT));
    char text[96];
    for (size_t i = 0; i < frame_panes.size(); i++) {
        const viewPane& p = frame_panes[i];
        pane_label(text, sizeof text, p.technique, paneResolutionName(p, shadowmap_res),
                   paneMs(int(i)));
        const ImVec2 at(float(p.x) + kLabelInset + kLabelPadding,
                        windowHeight - float(p.y + p.height) + kLabelInset + kLabelPadding);
        const ImVec2 size = ImGui::CalcTextSize(text);
        draw->AddRectFilled(ImVec2(at.x - kLabelPadding, at.y - kLabelPadding),
                            ImVec2(at.x + size.x + kLabelPadding, at.y + size.y + kLabelPadding),
                            IM_COL32(0, 0, 0, 160));
        draw->AddText(at, IM_COL32(255, 255, 255, 255), text);
    }
}

void timeExplorePart() {
    frame_timings.beginPass(0, pass_explore);
}

} // namespace

void pane_label(char* out, int size, int technique, const char* resolution, double ms) {
    char name[64];
    if (resolution)
        snprintf(name, sizeof name, "%s (%s)", shadow_mode_names[technique], resolution);
    else
        snprintf(name, sizeof name, "%s", shadow_mode_names[technique]);
    if (ms > 0)
        snprintf(out, size_t(size), "%s  %.2f ms", name, ms);
    else
        snprintf(out, size_t(size), "%s", name);
}

void add_explore_sections() {
    strip_master.explore.addSection("Compare", compareSection);
    strip_master.explore.addSection("Timings", timingsSection);
    strip_master.overlay = paneLabels;
    strip_master.beforeExplore = timeExplorePart;
}
