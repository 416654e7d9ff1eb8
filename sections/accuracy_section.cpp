// The Explore window's "Accuracy" section: "Show errors", the legend of the
// error picture (hard or soft), and each pane's figures from the measure of
// measures/accuracy.h, with its flicker while the view moves
// (measures/flicker.h), and what the reference cost.
#include "sections/accuracy_section.h"

#include "frame/compare.h"
#include "frame/move_player.h"
#include "frame/moves.h"
#include "frame/techniques.h"
#include "measures/accuracy.h"
#include "measures/flicker.h"
#include "measures/timings.h"
#include "ogl/framebuffer.h"
#include "reference/exact.h"
#include "reference/soft.h"
#include "shadows/lab.h"
#include "ui/explore.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <cstdio>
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
    flowText("too dark (red) .. right (grey) .. too light (blue): visibility against the soft "
             "reference, -1 .. 1; pixels not scored: the picture dimmed.");
}

// One figure a cell, right-aligned in its column, so that no number is
// broken across lines and the columns read as numbers.
void figureCell(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    ImGui::TableNextColumn();
    const float room = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(text).x;
    if (room > 0)
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room);
    ImGui::TextUnformatted(text);
}

// One column of the figures table: its head and what it shows of a pane.
struct figureColumn {
    const char* head;
    const char* format;
    double (accuracyFigures::*figure)() const;
};
const figureColumn kHardColumns[] = {
    {"false", "%.2f", &accuracyFigures::falsePercent},
    {"missed", "%.2f", &accuracyFigures::missedPercent},
    {"wrong", "%.2f", &accuracyFigures::wrongPercent},
    {"n/a", "%.2f", &accuracyFigures::indistinctPercent},
};
const figureColumn kSoftColumns[] = {
    {"mean", "%.3f", &accuracyFigures::meanError},
    {"shade", "%.3f", &accuracyFigures::meanShadeError},
    {"rmse", "%.3f", &accuracyFigures::rmse},
    {"wrong", "%.2f", &accuracyFigures::wrongPercent},
    {"n/a", "%.2f", &accuracyFigures::indistinctPercent},
};

// What the flicker figures read, under them while the camera or the light
// moves, and in their place while neither does; the tooltip says where they
// read more or less than the eye sees.
const char* const kFlickerLine =
    "flicker: % of the pixels facing the light whose shadowed reading changed on the surface "
    "since the frame before while the exact shadow's did not.";
const char* const kNoFlickerLine =
    "Flicker: none while neither the camera nor the light moves (the share of the pixels "
    "facing the light whose shadowed reading changes on the surface from one frame to the "
    "next while the exact shadow's does not).";
const char* const kFlickerTooltip =
    "Each pixel's surface point is compared with the same point in the frame before: projected "
    "with that frame's camera, against the readings of the (up to four) pixels around it "
    "there. A pixel counts when its shadowed reading differs from every one of them while the "
    "exact shadow's agrees with every one, so a shadow that holds still on the surface never "
    "counts however the camera sweeps it over the screen, nor a still edge resampled a "
    "fraction of a pixel off; an edge that crawls over the surface (a map's texels stepping "
    "as its box moves) counts. A point the frame before did not see (off screen, or hidden "
    "behind a body) is skipped, and so is a pixel the technique cannot be read at (n/a) in "
    "either frame. While only the light moves, each pixel is compared with itself. While "
    "bodies fall and nothing else moves there is no figure.";

// Under the figures, a line a pane: its flicker while the camera or the
// light moves. The table has no room for one more column beside the panes'
// names at the panel's start width.
void flickerLines() {
    // The tooltip covers every line.
    ImGui::BeginGroup();
    bool moving = false;
    for (size_t i = 0; i < pane_accuracy.size() && i < frame_panes.size(); i++)
        if (!pane_accuracy[i].notScored && i < pane_flicker.size() && pane_flicker[i].moving) {
            flowTextF("%s: flicker %.2f %%", paneName(frame_panes, i, shadowmap_res).c_str(),
                      pane_flicker[i].counts.percent());
            moving = true;
        }
    flowText(moving ? kFlickerLine : kNoFlickerLine);
    ImGui::EndGroup();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", kFlickerTooltip);
}

template <size_t N> void figuresTable(const figureColumn (&columns)[N]) {
    if (!ImGui::BeginTable("##accuracy", int(N) + 1,
                           ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit))
        return;
    // The pane's name takes what the figures leave, wrapped to it.
    ImGui::TableSetupColumn("Pane", ImGuiTableColumnFlags_WidthStretch);
    for (const figureColumn& c : columns)
        ImGui::TableSetupColumn(c.head);
    ImGui::TableHeadersRow();
    for (size_t i = 0; i < pane_accuracy.size() && i < frame_panes.size(); i++) {
        const accuracyFigures& f = pane_accuracy[i].figures;
        const bool scored = !pane_accuracy[i].notScored;
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::PushTextWrapPos(0.0f);
        // A pane not scored is greyed, its figures left out (the reason below).
        ImGui::BeginDisabled(!scored);
        flowText(paneName(frame_panes, i, shadowmap_res).c_str());
        ImGui::EndDisabled();
        ImGui::PopTextWrapPos();
        for (const figureColumn& c : columns) {
            if (scored) {
                figureCell(c.format, (f.*c.figure)());
            } else {
                ImGui::TableNextColumn();
                ImGui::TextDisabled("-");
            }
        }
    }
    ImGui::EndTable();
    flickerLines();
}

bool moveName(void*, int index, const char** name) {
    *name = kScriptedMoves[index].name;
    return true;
}

// How long "Play" plays a move: five seconds of its clock, long enough to
// read the figures as they change.
constexpr int kPlayedSteps = 5 * kMovePathSteps;

// A scripted move played from the current view, so that the flicker figure
// reads a move that repeats exactly.
void movePlayer() {
    static int chosen = 0;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("Move:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(ImGui::GetFontSize() * 6);
    ImGui::Combo("##move", &chosen, moveName, nullptr, kScriptedMoveCount);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", kScriptedMoves[chosen].what);
    ImGui::SameLine();
    if (move_playing() >= 0) {
        if (ImGui::Button("Stop"))
            stop_move();
    } else if (ImGui::Button("Play")) {
        play_move(chosen, current_move_start(), kPlayedSteps);
    }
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
    ImGui::PushTextWrapPos(0.0f);
    if (soft) {
        softLegend();
    } else {
        ImGui::ColorButton("##false", kFalseLegend, ImGuiColorEditFlags_NoTooltip);
        ImGui::SameLine();
        flowText("false shadow (shadowed, truly lit)");
        ImGui::ColorButton("##missed", kMissedLegend, ImGuiColorEditFlags_NoTooltip);
        ImGui::SameLine();
        flowText("missed shadow (lit, truly shadowed)");
        flowText("Correct pixels: the picture dimmed.");
    }
    flowText("Each pixel's visibility is read from where its colour lies between the pane's "
             "fully lit one (\"None\") and its technique's fully shadowed one; below one half "
             "it is shadowed. n/a: the two too close to tell apart, never counted wrong.");
    if (!oglFramebuffer::available()) {
        flowText("This driver has no frame-buffer objects: no figures.");
        ImGui::PopTextWrapPos();
        return;
    }
    if (pane_accuracy.empty() || !pane_accuracy[0].measured) {
        ImGui::TextUnformatted("Measuring...");
        ImGui::PopTextWrapPos();
        return;
    }
    if (soft)
        flowTextF("Soft reference: %d of %d samples a pixel (light %.1f degrees); mean "
                  "error and rmse over the view, shade: the mean error over its shadow "
                  "and penumbra.",
                  pane_accuracy[0].softSamples, soft_samples, double(map_lab.lightSize));
    // Every pane of the view is scored over the same pixels.
    flowTextF("%% of %ld pixels facing the light, every pane:", pane_accuracy[0].figures.facing);
    // The figures never wrap: each keeps to its cell, whole.
    ImGui::PushTextWrapPos(-1.0f);
    if (soft)
        figuresTable(kSoftColumns);
    else
        figuresTable(kHardColumns);
    ImGui::PopTextWrapPos();
    movePlayer();
    for (size_t i = 0; i < pane_accuracy.size() && i < frame_panes.size(); i++)
        if (pane_accuracy[i].notScored)
            ImGui::TextDisabled("%s: not scored, %s: the picture is that view's, not the "
                                "technique's shadow.",
                                paneName(frame_panes, i, shadowmap_res).c_str(),
                                pane_accuracy[i].notScored);
    // Beside the figures, each shadow-map pane's texels on the screen.
    for (size_t i = 0; i < pane_accuracy.size() && i < frame_panes.size(); i++)
        if (pane_accuracy[i].texels.pixels > 0)
            flowText((texelRatioLine(pane_technique_name(frame_panes[i].technique),
                                     pane_accuracy[i].texels) +
                      " (1: no visible steps, 10: severe)")
                         .c_str());
    // The measure's GL time, timed as a pass of its own, where timed.
    const passAverages& timed = frame_timings.shown();
    const double glMs = timed.frames ? timed.slot(frameTimings::slot(0, pass_measure)) : 0;
    flowTextF("Reference: %.1f ms a frame (\"None\" off screen %.1f, rays %.1f; GL %.1f), not "
              "in the panes' ms",
              accuracy_draw_ms + accuracy_trace_ms, accuracy_draw_ms, accuracy_trace_ms, glMs);
    ImGui::PopTextWrapPos();
}

} // namespace

void addAccuracySection(exploreWindow& window) {
    window.addSection("Accuracy", sectionText, false);
}
