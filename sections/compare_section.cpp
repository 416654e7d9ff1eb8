// The Compare section of compare_section.h and the pane labels, in ImGui
// widgets over the settings of compare.h, the figures of timings.h and the
// accuracy of accuracy.h.
#include "sections/compare_section.h"

#include "frame/compare.h"
#include "frame/techniques.h"
#include "live/settings.h"
#include "measures/accuracy.h"
#include "measures/timings.h"
#include "reference/exact.h"
#include "ui/controls.h"
#include "ui/explore.h"
#include "ui/master.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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
    // "Exact (ray traced)" greyed where it cannot be drawn, with the reason.
    static const std::vector<stripListbox::item> kAgainst = [] {
        std::vector<stripListbox::item> items = listItems(against_names());
        for (stripListbox::item& i : items)
            if (i.id == kTechniqueExact)
                i.refusal = exactUnavailable();
        return items;
    }();
    if (listCombo("Compare:", &compare_mode, kModes))
        glutPostRedisplay();
    ImGui::BeginDisabled(compare_mode != compare_side_by_side);
    if (listCombo("Against:", &compare_against, kAgainst))
        glutPostRedisplay();
    if (listCombo("Against resolution:", &compare_against_resolution, againstResolutionItems()))
        glutPostRedisplay();
    ImGui::EndDisabled();
}

// A pane's cost: the sum of its passes' averages, 0 while unmeasured.
double paneMs(int pane) {
    const passAverages& shown = frame_timings.shown();
    if (shown.frames == 0 || size_t(pane) >= frame_timings.panes().size())
        return 0;
    return shown.pane(pane);
}

// The label that fits `room` pixels: the whole label, else the name and
// how wrong the pane is (tail), else that with the name cut short and ended
// with "...", so that the figure stays before the cost goes, else the name
// alone, whole or cut short, else nothing.
std::string fittedLabel(const std::string& whole, const std::string& name, const std::string& tail,
                        float room) {
    static const std::string kCut = "...";
    const auto fits = [room](const std::string& label) {
        return ImGui::CalcTextSize(label.c_str()).x <= room;
    };
    if (fits(whole))
        return whole;
    for (const std::string& end : {tail, std::string()}) {
        if (fits(name + end))
            return name + end;
        // With the figure, a letter of the name at least; alone, "..." will do.
        const size_t least = end.empty() ? 0 : 1;
        for (size_t keep = name.size(); keep-- > least;) {
            const std::string cut = name.substr(0, keep) + kCut + end;
            if (fits(cut))
                return cut;
        }
    }
    return "";
}

} // namespace

std::string shown_pane_label(size_t i) {
    const viewPane& p = frame_panes[i];
    const std::string paneNamed = paneName(frame_panes, i, shadowmap_res);
    const bool measured =
        i < pane_accuracy.size() && pane_accuracy[i].measured && !pane_accuracy[i].notScored;
    const double wrongPercent = measured ? pane_accuracy[i].figures.wrongPercent() : -1;
    char whole[160], wrong[160], name[160];
    pane_label(whole, sizeof whole, paneNamed.c_str(), paneMs(int(i)), wrongPercent);
    pane_label(wrong, sizeof wrong, paneNamed.c_str(), 0, wrongPercent);
    pane_label(name, sizeof name, paneNamed.c_str(), 0, -1);
    return fittedLabel(whole, name, std::string(wrong).substr(strlen(name)),
                       float(p.width) - 2 * (kLabelInset + kLabelPadding));
}

// Each pane's label in its top-left corner, under every window, shortened to
// fit the pane's width and clipped to the pane.
void paneLabels() {
    if (compare_mode == compare_off)
        return;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const float windowHeight = float(strip_master.height);
    for (size_t i = 0; i < frame_panes.size(); i++) {
        const viewPane& p = frame_panes[i];
        const ImVec2 paneMin(float(p.x), windowHeight - float(p.y + p.height));
        const ImVec2 paneMax(paneMin.x + float(p.width), paneMin.y + float(p.height));
        const std::string text = shown_pane_label(i);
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

void pane_label(char* out, int size, const char* name, double ms, double wrongPercent) {
    char cost[32] = "", wrong[32] = "";
    if (ms > 0)
        snprintf(cost, sizeof cost, "  %.2f ms", ms);
    if (wrongPercent >= 0)
        snprintf(wrong, sizeof wrong, "  %.1f %% wrong", wrongPercent);
    snprintf(out, size_t(size), "%s%s%s", name, cost, wrong);
}

void addCompareSection(exploreWindow& window) {
    window.addSection("Compare", compareSection);
}
