// The accuracy measure of accuracy.h in the running program: "None" for the
// same pane off screen, the trace, the classes and the error picture.
#include "measures/accuracy.h"

#include "frame/compare.h"
#include "frame/frame.h"
#include "frame/techniques.h"
#include "ogl/check.h"
#include "ogl/framebuffer.h"
#include "ogl/program.h"
#include "reference/exact.h"
#include "reference/soft.h"
#include "scene/world.h"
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
            "/* Vertex program */\nvarying vec4 shadowCoords, color;\nvarying vec3 normal;\n"
            "void main(void) {\n\tvec4 world=gl_ModelViewMatrix*gl_Vertex;\n"
            "\tgl_Position=gl_ProjectionMatrix*world;\n\tshadowCoords=vec4(0.0);\n"
            "\tcolor=gl_Color;\n\tnormal=normalize(gl_NormalMatrix*gl_Normal);\n}\n",
            (std::string("/* Fragment program-- wholly in shadow */\n") + kLitDeclarations +
             "void main(void) {\n\tfloat shadow=0.0;\n" + kLitLighting)
                .c_str());
        glUseProgramObjectARB(program->handle);
        glUniform3fvARB(glGetUniformLocationARB(program->handle, "lightDir"), 1, &world.lightDir.x);
        world.drawScene();
        glUseProgramObjectARB(0);
    }
};

// What a pane's technique draws where the light is wholly hidden, as its
// row of the technique table says: its lit pass in shadow, drawn off screen
// into the bound buffer, or the darkening quad's share of "None"'s picture.
void darkPicture(drawWorld& world, int technique, int w, int h,
                 const std::vector<std::uint8_t>& none, std::vector<std::uint8_t>* dark) {
    if (kTechniques[technique].dark == fullShadow::litPassInShadow) {
        static fullDarkening full;
        clear_frame();
        world.drawView(full);
        readRgb(0, 0, w, h, dark);
        return;
    }
    dark->resize(none.size());
    for (size_t i = 0; i < none.size(); i++)
        (*dark)[i] = std::uint8_t(std::lround(none[i] * (1 - kShadowAlpha)));
}

// The soft reference of pane index, kept from frame to frame.
softReference& softReferenceOf(int index) {
    static std::vector<softReference> references;
    if (references.size() <= size_t(index))
        references.resize(size_t(index) + 1);
    return references[size_t(index)];
}

} // namespace

bool begin_accuracy_frame(std::size_t panes) {
    const bool wanted = accuracy_show_errors || accuracy_requested || accuracy_section_shown;
    accuracy_section_shown = false;
    pane_accuracy.assign(panes, paneAccuracy());
    accuracy_draw_ms = accuracy_trace_ms = 0;
    return wanted && oglFramebuffer::available();
}

void measure_pane(drawWorld& world, int index) {
    static noShadows none;
    static std::vector<std::uint8_t> shown, unshadowed, dark, truth, classes;
    static std::vector<float> differences;
    static std::vector<qel::Vector3dT<float>> origins;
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
    clear_frame();
    world.drawView(none);
    readRgb(0, 0, w, h, &unshadowed);
    const auto traced = std::chrono::steady_clock::now();
    // The truth from "None"'s depth, before the dark picture redraws it.
    traceCurrentView(world, &truth, soft ? &origins : nullptr);
    const double traceMs = msSince(traced);
    paneAccuracy& pane = pane_accuracy[size_t(index)];
    if (soft) {
        const softReference::key key = softReferenceKey(world);
        darkPicture(world, frame_panes[size_t(index)].technique, w, h, unshadowed, &dark);
        accuracy_draw_ms += msSince(start) - traceMs;
        const auto rays = std::chrono::steady_clock::now();
        softReference& reference = softReferenceOf(index);
        reference.addSamples(exact_scene(), key, truth, origins, qel::normalize(world.lightDir),
                             map_lab.lightSize, soft_samples_per_frame, soft_samples);
        pane.figures = classifySoftPixels(shown, unshadowed, dark, truth, reference.visibility(),
                                          &classes, &differences);
        pane.softSamples = reference.samples();
        accuracy_trace_ms += traceMs + msSince(rays);
    } else {
        accuracy_draw_ms += msSince(start) - traceMs;
        pane.figures = classifyPixels(shown, unshadowed, truth, &classes);
        accuracy_trace_ms += traceMs;
    }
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
