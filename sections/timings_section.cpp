// The Timings section of timings_section.h, in ImGui widgets over the
// figures of timings.h, and the mark that times the Explore window's drawing.
#include "sections/timings_section.h"

#include "frame/compare.h"
#include "frame/techniques.h"
#include "live/settings.h"
#include "measures/timings.h"
#include "shadows/lab.h"
#include "shadows/soft_filters.h"
#include "ui/explore.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <imgui.h>

#include <iterator>
#include <string>

namespace {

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

// One cell of the Timings table: a figure, or blank where the pane never
// drew the pass (no blur without a moment map, no shadow work for "None"),
// so that a pass a pane has not got does not read as one that costs nothing.
struct timingsCell {
    double ms = 0;
    bool drawn = true;
};

// One row of the Timings table: a name, then a cell per column ("-" while
// nothing is measured, so that the window keeps its size meanwhile).
void timingsRow(const char* name, const std::vector<timingsCell>& cells, bool measured) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(name);
    for (const timingsCell& cell : cells) {
        ImGui::TableNextColumn();
        if (!measured)
            ImGui::TextUnformatted("-");
        else if (cell.drawn)
            ImGui::Text("%.2f", cell.ms);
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
    // The figures are those of the shadow lab's choices, where any is made:
    // a filter the driver cannot render is drawn, and so timed, as another.
    shadowMapLab drawn = map_lab;
    drawn.filter = filterDrawn(map_lab.filter);
    const std::string lab = labSummary(drawn, volume_lab);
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
        for (framePass pass : kPanePasses) {
            std::vector<timingsCell> cells;
            for (size_t i = 0; i < panes.size(); i++) {
                const int s = frameTimings::slot(int(i), pass);
                cells.push_back({shown.slot(s), shown.slotMarksPerFrame(s) > 0});
            }
            timingsRow(frame_pass_names[pass], cells, measured);
        }
        // Every pane pass, drawn or not: the figure in the pane's label.
        std::vector<timingsCell> totals;
        for (size_t i = 0; i < panes.size(); i++)
            totals.push_back({shown.pane(int(i))});
        timingsRow("Pane total", totals, measured);
        ImGui::EndTable();
    }
    // The frame's lines wrap inside the panel.
    ImGui::PushTextWrapPos(0.0f);
    double passes = 0;
    for (size_t i = 0; i < panes.size(); i++)
        passes += shown.pane(int(i));
    for (framePass pass : kFrameWidePasses) {
        const double ms = shown.slot(frameTimings::slot(0, pass));
        passes += ms;
        ImGui::Text("%s: %.2f", frame_pass_names[pass], ms);
    }
    ImGui::Text("All passes: %.2f   whole frame: %.2f", passes, shown.frame());
    ImGui::Text("Frame time (with the swap and the processor's work): %.2f", frameMs);
    ImGui::PopTextWrapPos();
}

} // namespace

void addTimingsSection(exploreWindow& window) {
    window.addSection("Timings", timingsSection);
}

void timeExplorePart() {
    frame_timings.beginPass(0, pass_explore);
}
