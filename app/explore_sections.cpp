// The Compare and Timings sections of explore_sections.h and the pane labels,
// in ImGui widgets over the settings of compare.h and the figures of timings.h.
#include "app/explore_sections.h"

#include "app/accuracy.h"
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
#include <string>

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
    static const std::vector<stripListbox::item> kTechniques = listItems(against_names());
    if (listCombo("Compare:", &compare_mode, kModes))
        glutPostRedisplay();
    ImGui::BeginDisabled(compare_mode != compare_side_by_side);
    if (listCombo("Against:", &compare_against, kTechniques))
        glutPostRedisplay();
    if (listCombo("Against resolution:", &compare_against_resolution, againstResolutionItems()))
        glutPostRedisplay();
    ImGui::EndDisabled();
}

// The name of the Timings table's column for pane i of the figures shown:
// its technique and, as in its label, the map size it draws at.
std::string paneName(const std::vector<int>& panes, size_t i) {
    std::string name = pane_technique_name(panes[i]);
    if (i < frame_panes.size() && frame_panes[i].technique == panes[i]) {
        const std::string size = paneMapSize(frame_panes, i, shadowmap_res);
        if (!size.empty())
            name += " (" + size + ")";
    }
    return name;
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
    // As wide as the window and no wider: where the columns need more, the
    // table scrolls sideways. As high as its rows, the header, the totals and
    // the scroll bar.
    const ImGuiStyle& style = ImGui::GetStyle();
    const int rows = 1 + int(std::size(kPanePasses)) + 1;
    const float rowHeight = ImGui::GetTextLineHeight() + 2 * style.CellPadding.y + 1;
    const ImVec2 outer(0, rows * rowHeight + style.ScrollbarSize + 1);
    if (ImGui::BeginTable("##passes", columns,
                          ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit |
                              ImGuiTableFlags_ScrollX,
                          outer)) {
        ImGui::TableSetupColumn("Pass");
        for (size_t i = 0; i < panes.size(); i++)
            ImGui::TableSetupColumn(paneName(panes, i).c_str());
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
    // The frame's lines wrap inside the panel.
    ImGui::PushTextWrapPos(0.0f);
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
    ImGui::PopTextWrapPos();
}

// A pane's cost: the sum of its passes' averages, 0 while unmeasured.
double paneMs(int pane) {
    const passAverages& shown = frame_timings.shown();
    if (shown.frames == 0 || size_t(pane) >= frame_timings.panes().size())
        return 0;
    return shown.pane(pane);
}

// The label that fits `room` pixels: the whole label, else the name without
// the cost, else the name cut short and ended with "...", else nothing.
std::string fittedLabel(const std::string& whole, const std::string& name, float room) {
    static const std::string kCut = "...";
    if (ImGui::CalcTextSize(whole.c_str()).x <= room)
        return whole;
    if (ImGui::CalcTextSize(name.c_str()).x <= room)
        return name;
    for (size_t keep = name.size(); keep-- > 0;) {
        const std::string cut = name.substr(0, keep) + kCut;
        if (ImGui::CalcTextSize(cut.c_str()).x <= room)
            return cut;
    }
    return "";
}

// Each pane's label in its top-left corner, under every window, shortened to
// fit the pane's width and clipped to the pane.
void paneLabels() {
    if (compare_mode == compare_off)
        return;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const float windowHeight = float(glutGet(GLUT_WINDOW_HEIGHT));
    char whole[96], name[96];
    for (size_t i = 0; i < frame_panes.size(); i++) {
        const viewPane& p = frame_panes[i];
        const std::string mapSize = paneMapSize(frame_panes, i, shadowmap_res);
        const char* size = mapSize.empty() ? nullptr : mapSize.c_str();
        const bool measured = i < pane_accuracy.size() && pane_accuracy[i].measured;
        pane_label(whole, sizeof whole, p.technique, size, paneMs(int(i)),
                   measured ? pane_accuracy[i].figures.wrongPercent() : -1);
        pane_label(name, sizeof name, p.technique, size, 0, -1);
        const ImVec2 paneMin(float(p.x), windowHeight - float(p.y + p.height));
        const ImVec2 paneMax(paneMin.x + float(p.width), paneMin.y + float(p.height));
        const std::string text =
            fittedLabel(whole, name, float(p.width) - 2 * (kLabelInset + kLabelPadding));
        if (text.empty())
            continue;
        const ImVec2 at(paneMin.x + kLabelInset + kLabelPadding,
                        paneMin.y + kLabelInset + kLabelPadding);
        const ImVec2 extent = ImGui::CalcTextSize(text.c_str());
        draw->PushClipRect(paneMin, paneMax, true);
        draw->AddRectFilled(
            ImVec2(at.x - kLabelPadding, at.y - kLabelPadding),
            ImVec2(at.x + extent.x + kLabelPadding, at.y + extent.y + kLabelPadding),
            IM_COL32(0, 0, 0, 160));
        draw->AddText(at, IM_COL32(255, 255, 255, 255), text.c_str());
        draw->PopClipRect();
    }
}

void timeExplorePart() {
    frame_timings.beginPass(0, pass_explore);
}

} // namespace

void pane_label(char* out, int size, int technique, const char* resolution, double ms,
                double wrongPercent) {
    char name[64];
    if (resolution)
        snprintf(name, sizeof name, "%s (%s)", pane_technique_name(technique), resolution);
    else
        snprintf(name, sizeof name, "%s", pane_technique_name(technique));
    char cost[32] = "", wrong[32] = "";
    if (ms > 0)
        snprintf(cost, sizeof cost, "  %.2f ms", ms);
    if (wrongPercent >= 0)
        snprintf(wrong, sizeof wrong, "  %.1f %% wrong", wrongPercent);
    snprintf(out, size_t(size), "%s%s%s", name, cost, wrong);
}

void add_explore_sections() {
    strip_master.explore.addSection("Compare", compareSection);
    strip_master.explore.addSection("Timings", timingsSection);
    strip_master.overlay = paneLabels;
    strip_master.beforeExplore = timeExplorePart;
}
