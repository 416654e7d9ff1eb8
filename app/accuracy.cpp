// The accuracy measure of accuracy.h in the running program: "None" for the
// same pane off screen, the trace, the classes, the error picture, and the
// Explore window's "Accuracy" section.
#include "app/accuracy.h"

#include "app/compare.h"
#include "app/frame.h"
#include "app/techniques.h"
#include "ogl/check.h"
#include "ogl/framebuffer.h"
#include "reference/exact.h"
#include "scene/world.h"
#include "shadows/method.h"
#include "ui/explore.h"
#include "ui/master.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <imgui.h>

#include <chrono>

int accuracy_show_errors = 0;
bool accuracy_requested = false;
std::vector<paneAccuracy> pane_accuracy;
double accuracy_draw_ms = 0, accuracy_trace_ms = 0;

namespace {

constexpr int kChannels = 3;
// Set while the section was drawn in the last ImGui frame: it shows figures.
bool sectionShown = false;
// The colours of the legend, as the error picture paints them.
const ImVec4 kFalseLegend(1, 0, 0, 1);
const ImVec4 kMissedLegend(0, 0, 1, 1);

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void readRgb(int x, int y, int w, int h, std::vector<std::uint8_t>* rgb) {
    rgb->resize(size_t(w) * size_t(h) * kChannels);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb->data());
}

// The frame buffer "None" is drawn into, in its bottom-left w x h: made
// anew only when a pane outgrows it (the panes of a split view differ by a
// pixel or two), so that a split view makes none per frame; the last one
// lives to the end, as every GL resource does (a destructor at exit would
// find no context).
oglFramebuffer& noneBuffer(int w, int h) {
    static oglFramebuffer* buffer = nullptr;
    if (!buffer || buffer->width < w || buffer->height < h) {
        const int width = buffer && buffer->width > w ? buffer->width : w;
        const int height = buffer && buffer->height > h ? buffer->height : h;
        delete buffer;
        buffer = new oglFramebuffer(width, height);
    }
    return *buffer;
}

void sectionText() {
    sectionShown = true;
    bool show = accuracy_show_errors != 0;
    if (ImGui::Checkbox("Show errors", &show)) {
        accuracy_show_errors = show;
        glutPostRedisplay();
    }
    ImGui::ColorButton("##false", kFalseLegend, ImGuiColorEditFlags_NoTooltip);
    ImGui::SameLine();
    ImGui::TextUnformatted("false shadow (shadowed, truly lit)");
    ImGui::ColorButton("##missed", kMissedLegend, ImGuiColorEditFlags_NoTooltip);
    ImGui::SameLine();
    ImGui::TextUnformatted("missed shadow (lit, truly shadowed)");
    ImGui::TextUnformatted("Correct pixels: the picture dimmed.");
    if (!oglFramebuffer::available()) {
        ImGui::TextUnformatted("This driver has no frame-buffer objects: no figures.");
        return;
    }
    if (pane_accuracy.empty() || !pane_accuracy[0].measured) {
        ImGui::TextUnformatted("Measuring...");
        return;
    }
    if (ImGui::BeginTable("##accuracy", 5, ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit)) {
        for (const char* h : {"Pane", "false %", "missed %", "wrong %", "pixels facing the light"})
            ImGui::TableSetupColumn(h);
        ImGui::TableHeadersRow();
        for (size_t i = 0; i < pane_accuracy.size() && i < frame_panes.size(); i++) {
            const accuracyFigures& f = pane_accuracy[i].figures;
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(pane_technique_name(frame_panes[i].technique));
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

bool begin_accuracy_frame(std::size_t panes) {
    const bool wanted = accuracy_show_errors || accuracy_requested || sectionShown;
    sectionShown = false;
    pane_accuracy.assign(panes, paneAccuracy());
    accuracy_draw_ms = accuracy_trace_ms = 0;
    return wanted && oglFramebuffer::available();
}

void measure_pane(drawWorld& world, int index) {
    static noShadows none;
    static std::vector<std::uint8_t> shown, unshadowed, truth, classes;
    const auto start = std::chrono::steady_clock::now();
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    const int w = v[2], h = v[3];
    if (w <= 0 || h <= 0)
        return;
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    const oglFramebufferBindings bindings = oglFramebuffer::current();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    readRgb(v[0], v[1], w, h, &shown);

    oglFramebuffer& buffer = noneBuffer(w, h);
    buffer.bind();
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    clear_frame();
    world.drawView(none);
    readRgb(0, 0, w, h, &unshadowed);
    accuracy_draw_ms += msSince(start);
    const auto traced = std::chrono::steady_clock::now();
    traceCurrentView(world, &truth);
    pane_accuracy[size_t(index)].figures = classifyPixels(shown, unshadowed, truth, &classes);
    pane_accuracy[size_t(index)].measured = true;
    accuracy_trace_ms += msSince(traced);

    oglFramebuffer::bind(bindings);
    glViewport(v[0], v[1], w, h);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    if (accuracy_show_errors) {
        errorPicture(classes, &shown);
        glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glDepthMask(GL_FALSE);
        glWindowPos2i(v[0], v[1]);
        glDrawPixels(w, h, GL_RGB, GL_UNSIGNED_BYTE, shown.data());
        glPopAttrib();
    }
    glPopClientAttrib();
    oglCheck("measuring a pane's accuracy");
}

void addAccuracySection(exploreWindow& window) {
    window.addSection("Accuracy", sectionText, false);
}
