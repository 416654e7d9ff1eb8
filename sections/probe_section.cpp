// The "Probe" section and the picking presses of probe_section.h.
#include "sections/probe_section.h"

#include "measures/probe_pick.h"
#include "reference/exact.h"
#include "ui/explore.h"
#include "ui/master.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <string>

namespace {

// The press that picked is held: its drag and release are the probe's.
bool swallowing = false;
// The ImGui frame the section was last shown in.
int sectionFrame = -1;

} // namespace

// The view's events and the cross both come between the ImGui frames, so
// the frame that ran last is the one the section must have shown in.
bool probe_section_shown() {
    return strip_master.explore.open && sectionFrame >= ImGui::GetFrameCount();
}

bool probe_mouse(int, int state, int x, int y) {
    if (state == GLUT_DOWN) {
        const bool ctrl = (strip_master.viewModifiers & GLUT_ACTIVE_CTRL) != 0;
        if (!probe_armed() && !(ctrl && probe_section_shown()))
            return false;
        probe_pick(x, y);
        swallowing = true;
        return true;
    }
    if (!swallowing)
        return false;
    swallowing = false;
    return true;
}

bool probe_motion() {
    return swallowing;
}

void addProbeSection(exploreWindow& window) {
    window.addSection(
        "Probe",
        [] {
            sectionFrame = ImGui::GetFrameCount();
            const std::string& unavailable = rayTracerUnavailable();
            ImGui::BeginDisabled(!unavailable.empty());
            if (ImGui::Button("Pick a pixel"))
                probe_arm();
            ImGui::EndDisabled();
            ImGui::SameLine();
            if (ImGui::Button("Clear"))
                probe_clear();
            ImGui::PushTextWrapPos(sectionWrapPos(kProseWidthInFonts));
            if (!unavailable.empty())
                ImGui::TextDisabled("The probe needs the ray tracer: %s.", unavailable.c_str());
            else if (probe_armed())
                flowText("Click a pixel in any pane.");
            else if (!probe_active())
                flowText("Why is this pixel dark? Pick one (or Ctrl+click a pane) to see what "
                         "decided it.");
            for (const std::string& line : probe_lines())
                flowText(line.c_str());
            ImGui::PopTextWrapPos();
        },
        false);
}
