// The Timings section of timings_section.h, in ImGui widgets over the
// figures of timings.h, and the mark that times the Explore window's drawing.
#include "sections/timings_section.h"

#include "frame/compare.h"
#include "frame/techniques.h"
#include "live/settings.h"
#include "measures/timings.h"
#include "sections/scenarios.h"
#include "shadows/lab.h"
#include "shadows/soft_filters.h"
#include "ui/explore.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// The height text takes flowed to the section's right edge, with the item
// spacing after it; 0 for no text.
float wrappedHeight(const std::string& text) {
    if (text.empty())
        return 0;
    return closeSetHeight(text.c_str()) + ImGui::GetStyle().ItemSpacing.y;
}

// Text (none where empty) flowed to the section's right edge, in a space
// as high as the highest of the lines that may stand there instead: a line
// whose figures or settings change moves nothing below it.
void wrappedKeepingSpace(const std::string& text, const std::vector<std::string>& instead) {
    float kept = wrappedHeight(text);
    for (const std::string& other : instead)
        kept = std::max(kept, wrappedHeight(other));
    const float top = ImGui::GetCursorPosY();
    flowText(text.c_str(), true);
    if (ImGui::GetCursorPosY() < top + kept)
        ImGui::SetCursorPosY(top + kept);
}

// The shadow lab's line for these settings, those the figures are of: a
// filter the driver cannot render is drawn, and so timed, as another. Empty
// while every lab setting is at its start.
std::string labLine(const shadowMapLab& map, const shadowVolumeLab& volumes) {
    shadowMapLab drawn = map;
    drawn.filter = filterDrawn(map.filter);
    const std::string lab = labSummary(drawn, volumes);
    return lab.empty() ? lab : "Shadow lab: " + lab;
}

// The line of the lab's settings, where any differs from its start, in a
// space kept as high as the line is for any scenario at this width: a click
// in the Scenarios list below changes the lab, and nothing above the list
// may move under the pointer.
// The scenarios' lines are made once: their views are fixed, and so is
// which filters the driver draws.
void labLineKeepingItsSpace() {
    static const std::vector<std::string> instead = [] {
        std::vector<std::string> lines;
        for (int i = 0; i < kScenarioCount; i++)
            lines.push_back(
                labLine(kScenarios[i].view.live.map_lab, kScenarios[i].view.live.volume_lab));
        return lines;
    }();
    wrappedKeepingSpace(labLine(map_lab, volume_lab), instead);
}

// The widest figure a line of the section shows: its lines keep the room
// this one would take, so that a figure growing a digit moves nothing.
constexpr double kWidestFigure = 9999.99;

// The text of pattern with one or two figures.
std::string withFigures(const char* pattern, double a, double b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// A line of figures, flowed, in the room it takes with the widest ones.
void figureLine(const char* pattern, double a, double b = 0) {
    wrappedKeepingSpace(withFigures(pattern, a, b),
                        {withFigures(pattern, kWidestFigure, kWidestFigure)});
}

// The name of the Timings table's column for pane i of the figures shown:
// its technique and, as in its label, the map size it draws at.
std::string columnName(const std::vector<int>& panes, size_t i) {
    if (i < frame_panes.size() && frame_panes[i].technique == panes[i])
        return paneName(frame_panes, i, shadowmap_res);
    return pane_technique_name(panes[i]);
}

// One cell of the Timings table: a figure, blank where the pane never drew
// the pass (no blur without a moment map, no shadow work for "None"), so
// that a pass a pane has not got does not read as one that costs nothing,
// and "-" while nothing is measured, so that the window keeps its size
// meanwhile.
std::string cellText(double ms, bool drawn, bool measured) {
    if (!measured)
        return "-";
    if (!drawn)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", ms);
    return text;
}

// The Timings table's text, row by row, the header first: a row's name,
// then a cell per pane.
using tableText = std::vector<std::vector<std::string>>;

tableText passesTable(const passAverages& shown, const std::vector<int>& panes) {
    const bool measured = shown.frames > 0;
    tableText rows(1, {"Pass"});
    for (size_t i = 0; i < panes.size(); i++)
        rows[0].push_back(columnName(panes, i));
    for (framePass pass : kPanePasses) {
        std::vector<std::string>& row = rows.emplace_back(1, frame_pass_names[pass]);
        for (size_t i = 0; i < panes.size(); i++) {
            const int s = frameTimings::slot(int(i), pass);
            row.push_back(cellText(shown.slot(s), shown.slotMarksPerFrame(s) > 0, measured));
        }
    }
    // Every pane pass, drawn or not: the figure in the pane's label.
    std::vector<std::string>& totals = rows.emplace_back(1, "Pane total");
    for (size_t i = 0; i < panes.size(); i++)
        totals.push_back(cellText(shown.pane(int(i)), true, measured));
    return rows;
}

// Whether the table's columns, each as wide as its widest text, fit the
// width left in the section.
bool fitsTheSection(const tableText& rows) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // A border line left of every column and right of the last.
    float width = 1;
    for (size_t column = 0; column < rows[0].size(); column++) {
        float widest = 0;
        for (const std::vector<std::string>& row : rows)
            widest = std::max(widest, ImGui::CalcTextSize(row[column].c_str()).x);
        width += widest + 2 * style.CellPadding.x + 1;
    }
    return width <= ImGui::GetContentRegionAvail().x;
}

// The table: as wide as its columns where they fit the section, and as high
// as its rows; where they do not, as wide as the section, scrolling
// sideways, as high as its rows and the scroll bar. Either way what follows
// starts below the room for the scroll bar, so that the sections below stay
// where they are when the panes change (a click in the Scenarios list).
void drawPassesTable(const tableText& rows) {
    const int columns = int(rows[0].size());
    const ImGuiStyle& style = ImGui::GetStyle();
    const float rowHeight = ImGui::GetTextLineHeight() + 2 * style.CellPadding.y;
    const float scrolling = float(rows.size()) * rowHeight + style.ScrollbarSize;
    const float top = ImGui::GetCursorPosY();
    ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit;
    ImVec2 outer(0, 0);
    if (!fitsTheSection(rows)) {
        flags |= ImGuiTableFlags_ScrollX;
        outer.y = scrolling;
    }
    if (!ImGui::BeginTable("##passes", columns, flags, outer))
        return;
    for (const std::string& name : rows[0])
        ImGui::TableSetupColumn(name.c_str());
    ImGui::TableHeadersRow();
    for (size_t r = 1; r < rows.size(); r++) {
        ImGui::TableNextRow();
        for (const std::string& cell : rows[r]) {
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(cell.c_str());
        }
    }
    ImGui::EndTable();
    const float below = top + scrolling + style.ItemSpacing.y;
    if (ImGui::GetCursorPosY() < below)
        ImGui::SetCursorPosY(below);
}

// The frame time, which follows the strip's readout from frame to frame,
// in a child window of its own: the panel's picture, put back while the
// rest of it stays the same (explore.h), holds the child's place empty,
// and the child is drawn over it every frame.
void frameTimeLine(double frameMs) {
    const char* kPattern = "Frame time (with the swap and the processor's work): %.2f";
    const std::string text = withFigures(kPattern, frameMs);
    const float height =
        std::max(wrappedHeight(text), wrappedHeight(withFigures(kPattern, kWidestFigure))) -
        ImGui::GetStyle().ItemSpacing.y;
    ImGui::BeginChild("##frame time", ImVec2(0, height), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    flowText(text.c_str(), true);
    ImGui::EndChild();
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
    labLineKeepingItsSpace();
    if (measured)
        ImGui::Text("GL time in ms, averaged over %d frames", shown.frames);
    else
        ImGui::TextUnformatted("GL time in ms: measuring...");
    drawPassesTable(passesTable(shown, panes));
    // The frame's lines wrap inside the panel.
    double passes = 0;
    for (size_t i = 0; i < panes.size(); i++)
        passes += shown.pane(int(i));
    for (framePass pass : kFrameWidePasses) {
        const double ms = shown.slot(frameTimings::slot(0, pass));
        passes += ms;
        // The accuracy measure's GL time is the Accuracy section's line, so
        // that this one stands as high whether the measure runs or not.
        if (pass != pass_measure)
            figureLine((std::string(frame_pass_names[pass]) + ": %.2f").c_str(), ms);
    }
    figureLine("All passes: %.2f   whole frame: %.2f", passes, shown.frame());
    frameTimeLine(frameMs);
}

} // namespace

void addTimingsSection(exploreWindow& window) {
    window.addSection("Timings", timingsSection);
}

void timeExplorePart() {
    frame_timings.beginPass(0, pass_explore);
}
