// The accuracy measure of accuracy.h in the running program: "None" for the
// same pane off screen, the trace, the classes and the error picture.
#include "measures/accuracy.h"

#include "frame/compare.h"
#include "frame/frame.h"
#include "frame/techniques.h"
#include "live/settings.h"
#include "measures/timings.h"
#include "ogl/check.h"
#include "ogl/framebuffer.h"
#include "ogl/program.h"
#include "reference/exact.h"
#include "reference/soft.h"
#include "scene/world.h"
#include "shadows/decal.h"
#include "shadows/lab.h"
#include "shadows/lit_sources.h"
#include "shadows/method.h"
#include "shadows/projected.h"

#include <GL/glew.h>

#include <chrono>
#include <cmath>
#include <string>

int accuracy_show_errors = 0;
bool accuracy_requested = false;
bool accuracy_section_shown = false;
std::vector<paneAccuracy> pane_accuracy;
double accuracy_draw_ms = 0, accuracy_trace_ms = 0;

namespace {

constexpr int kChannels = 3;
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

// "Shadow Maps" and its soft filters wholly in shadow: the lit pass's own
// lighting with its shadow term at 0, the ambient share alone.
class fullDarkening : public shadowMethod {
public:
    void draw(const drawWorld& world) override {
        static oglProgramObject* const program = oglProgramFromStrings(
            kLitVertexUnshadowed,
            (std::string("/* Fragment program-- wholly in shadow */\n") + kLitDeclarations +
             "void main(void) {\n\tfloat shadow=0.0;\n" + kLitLighting)
                .c_str());
        glUseProgramObjectARB(program->handle);
        glUniform3fvARB(glGetUniformLocationARB(program->handle, "lightDir"), 1, &world.lightDir.x);
        world.drawScene();
        glUseProgramObjectARB(0);
    }
};

// The share of "None"'s colour a darkening technique keeps where the light
// is wholly hidden, by its row of the technique table.
double keptWhereHidden(fullShadow dark) {
    switch (dark) {
    case fullShadow::blobCore:
        return blobLuminance(0);
    case fullShadow::oneLayer:
        return 1 - kLayerAlpha;
    default:
        return 1 - kShadowAlpha;
    }
}

// What a pane's technique draws where the light is wholly hidden, as its
// row of the technique table says: its lit pass in shadow, drawn off screen
// into the bound buffer, or its darkening's share of "None"'s picture.
void darkPicture(drawWorld& world, int technique, int w, int h,
                 const std::vector<std::uint8_t>& none, std::vector<std::uint8_t>* dark) {
    if (kTechniques[technique].dark == fullShadow::litPassInShadow) {
        static fullDarkening full;
        clear_frame();
        world.drawView(full);
        readRgb(0, 0, w, h, dark);
        return;
    }
    const double kept = keptWhereHidden(kTechniques[technique].dark);
    dark->resize(none.size());
    for (size_t i = 0; i < none.size(); i++)
        (*dark)[i] = std::uint8_t(std::lround(none[i] * kept));
}

// What every pane of one view is read against, made at the frame's first
// measured pane and kept for the others: the panes of a view share its
// camera and its size, so "None"'s picture, the pixels facing the light and
// the truth are the same for each, and every pane is scored over the same
// pixels. The soft reference is the view's, kept from frame to frame.
struct viewReading {
    bool made = false;
    int width = 0, height = 0;
    std::vector<std::uint8_t> unshadowed, facing, truth;
    std::vector<qel::Vector3dT<float>> origins;
    softReference soft;
};
viewReading reading;

// Makes the view's reading for a pane of w x h, in the bound buffer: the
// pixels facing the light by the lighting's normal, "None", the truth from
// "None"'s depth and, with a light size, the soft reference's new samples.
// Returns the milliseconds spent tracing.
double readView(drawWorld& world, int w, int h, bool soft) {
    static noShadows none;
    reading.made = true;
    reading.width = w;
    reading.height = h;
    clear_frame();
    world.drawView(none);
    readRgb(0, 0, w, h, &reading.unshadowed);
    facingPixels(world, &reading.facing);
    const auto traced = std::chrono::steady_clock::now();
    traceCurrentView(world, &reading.truth, soft ? &reading.origins : nullptr, &reading.facing);
    if (soft)
        reading.soft.addSamples(exact_scene(), softReferenceKey(world), reading.truth,
                                reading.origins, qel::normalize(world.lightDir), map_lab.lightSize,
                                soft_samples_per_frame, soft_samples);
    return msSince(traced);
}

// Why pane p's picture is not its technique's own shadow, or nullptr: the
// strip's switches (the pane draws with them) show a debug view, or one of
// the shadow lab's views belongs to its technique.
const char* debugViewShown(const viewPane& p) {
    const int switches[] = {shadow_detail1, shadow_detail2, shadow_detail3};
    const unsigned bits[] = {kDebugSwitch1, kDebugSwitch2, kDebugSwitch3};
    if (p.stripSwitches)
        for (int i = 0; i < 3; i++)
            if (switches[i] && (kTechniques[p.technique].debugViews & bits[i]))
                return "a debug view is on";
    const bool mapView = p.technique == kTechniqueMaps && (map_lab.showBox || map_lab.showDepth);
    const bool volumeView =
        p.technique == kTechniqueVolumes && (volume_lab.showLoops || volume_lab.showPrisms);
    const bool overdraw =
        (p.technique == kTechniqueVolumes || p.technique == kTechniqueProjectedStencil) &&
        volume_lab.showOverdraw;
    return mapView || volumeView || overdraw ? "a shadow-lab view is on" : nullptr;
}

} // namespace

bool begin_accuracy_frame(std::size_t panes) {
    const bool wanted = accuracy_show_errors || accuracy_requested || accuracy_section_shown;
    accuracy_section_shown = false;
    pane_accuracy.assign(panes, paneAccuracy());
    accuracy_draw_ms = accuracy_trace_ms = 0;
    reading.made = false;
    return wanted && oglFramebuffer::available();
}

void measure_pane(drawWorld& world, int index) {
    static std::vector<std::uint8_t> shown, dark, classes;
    static std::vector<float> differences;
    // The measure's GL work is its own pass, never charged to the pane.
    frame_timings.beginPass(0, pass_measure);
    paneAccuracy& pane = pane_accuracy[size_t(index)];
    pane.notScored = debugViewShown(frame_panes[size_t(index)]);
    if (pane.notScored) {
        pane.measured = true;
        return;
    }
    const bool soft = map_lab.lightSize > 0;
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
    double traceMs = 0;
    if (!reading.made || reading.width != w || reading.height != h)
        traceMs = readView(world, w, h, soft);
    darkPicture(world, frame_panes[size_t(index)].technique, w, h, reading.unshadowed, &dark);
    if (soft) {
        pane.figures = classifySoftPixels(shown, reading.unshadowed, dark, reading.truth,
                                          reading.soft.visibility(), &classes, &differences);
        pane.softSamples = reading.soft.samples();
    } else {
        pane.figures = classifyPixels(shown, reading.unshadowed, dark, reading.truth, &classes);
    }
    accuracy_draw_ms += msSince(start) - traceMs;
    accuracy_trace_ms += traceMs;
    pane.measured = true;

    oglFramebuffer::bind(bindings);
    glViewport(v[0], v[1], w, h);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    if (accuracy_show_errors) {
        if (soft)
            softErrorPicture(classes, differences, &shown);
        else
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
