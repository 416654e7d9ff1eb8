// The accuracy measure of accuracy.h in the running program: "None" for the
// same pane off screen, the trace, the classes and the error picture.
#include "measures/accuracy.h"

#include "frame/compare.h"
#include "frame/frame.h"
#include "frame/techniques.h"
#include "live/settings.h"
#include "measures/flicker.h"
#include "measures/timings.h"
#include "ogl/check.h"
#include "ogl/framebuffer.h"
#include "ogl/program.h"
#include "ogl/viewport_picture.h"
#include "reference/exact.h"
#include "reference/soft.h"
#include "scene/world.h"
#include "shadows/decal.h"
#include "shadows/lab.h"
#include "shadows/lit_sources.h"
#include "shadows/maps.h"
#include "shadows/method.h"
#include "shadows/projected.h"

#include <GL/glew.h>

#include <chrono>
#include <cmath>
#include <memory>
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

// What the measure of one pane keeps from frame to frame: "None"'s picture
// (and, against a soft reference, the full darkening) while the view's key
// stays the same, the picture last classed with the settings it was drawn
// with, its classes and figures, and its error picture with the texture it
// goes over the pane through.
struct paneMeasure {
    std::vector<float> key; // of the view drawn off screen; empty at first
    std::vector<std::uint8_t> shown, lastShown, unshadowed, dark, classes, errors;
    std::vector<float> differences;
    accuracyFigures figures;
    // The soft reference's version (softReference::version) lastShown was
    // classed against.
    unsigned long reference = 0;
    liveSettings settings; // as lastShown was drawn
    // The texel ratio, and what it was taken from: the view, the viewport
    // and the light views of the map's slices; empty at first.
    std::vector<float> texelKey;
    texelRatio texels;
    bool classified = false; // figures and classes hold lastShown's
    bool errorsMade = false; // the picture's texture holds lastShown's error picture
    oglViewportPicture picture;
};

paneMeasure& paneMeasureOf(int index) {
    static std::vector<std::unique_ptr<paneMeasure>> panes;
    while (panes.size() <= size_t(index))
        panes.push_back(std::make_unique<paneMeasure>());
    return *panes[size_t(index)];
}

// The soft reference of pane index, kept from frame to frame.
softReference& softReferenceOf(int index) {
    static std::vector<softReference> references;
    if (references.size() <= size_t(index))
        references.resize(size_t(index) + 1);
    return references[size_t(index)];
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
    const bool mapView = p.technique == kTechniqueMaps &&
                         (map_lab.showBox || map_lab.showDepth || map_lab.showCascades);
    const bool volumeView =
        p.technique == kTechniqueVolumes && (volume_lab.showLoops || volume_lab.showPrisms);
    const bool overdraw =
        (p.technique == kTechniqueVolumes || p.technique == kTechniqueProjectedStencil) &&
        volume_lab.showOverdraw;
    return mapView || volumeView || overdraw ? "a shadow-lab view is on" : nullptr;
}

// Pane index's texel ratio: kept while the view, the viewport and the light
// views of the slices stay as they were, as in a still view; else drawn and
// read back again.
texelRatio keptTexelRatio(const drawWorld& world, const std::vector<float>& viewKey,
                          const std::vector<drawnSlice>& slices, int index) {
    std::vector<float> key = viewKey;
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    key.insert(key.end(), {float(v[0]), float(v[1]), float(v[2]), float(v[3])});
    for (const drawnSlice& slice : slices) {
        const float* m = slice.view.texFmWorld.data();
        key.insert(key.end(), m, m + 16);
        key.insert(key.end(),
                   {float(slice.view.xres), float(slice.nearDepth), float(slice.farDepth)});
    }
    paneMeasure& kept = paneMeasureOf(index);
    if (key != kept.texelKey) {
        kept.texels = measureTexelRatio(world, slices);
        kept.texelKey = std::move(key);
    }
    return kept.texels;
}

} // namespace

bool begin_accuracy_frame(std::size_t panes) {
    const bool wanted = accuracy_show_errors || accuracy_requested || accuracy_section_shown;
    accuracy_section_shown = false;
    beginSoftFrame();
    pane_accuracy.assign(panes, paneAccuracy());
    begin_flicker_frame(panes);
    accuracy_draw_ms = accuracy_trace_ms = 0;
    return wanted && oglFramebuffer::available() && exactUnavailable().empty();
}

void measure_pane(drawWorld& world, int index) {
    static noShadows none;
    static std::vector<std::uint8_t> facing;
    // The measure's GL work is its own pass, never charged to the pane.
    frame_timings.beginPass(0, pass_measure);
    paneAccuracy& pane = pane_accuracy[size_t(index)];
    const int drawn = frame_panes[size_t(index)].technique;
    const std::vector<float> viewKey = sceneViewKey(world);
    if (kTechniques[drawn].buffer == shadowBuffer::map)
        pane.texels = keptTexelRatio(
            world, viewKey, static_cast<const shadowMaps*>(technique_objects()[drawn])->slices,
            index);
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
    paneMeasure& kept = paneMeasureOf(index);

    const int technique = frame_panes[size_t(index)].technique;
    std::vector<float> key = viewKey;
    // The technique's full darkening counts too, and against a soft
    // reference whose reference it is scored against.
    key.insert(key.end(), {float(soft), float(int(kTechniques[technique].dark)),
                           float(soft && technique == kTechniqueExact)});
    // "None" and the truth of a view that nothing moved in are kept. The
    // rays' origins come too: the soft reference starts its rays there, and
    // the flicker measure follows the surface points from frame to frame.
    const viewTrace* trace = key == kept.key ? keptTrace(world, viewKey, true) : nullptr;
    double traceMs = 0;
    if (!trace) {
        oglFramebuffer& buffer = noneBuffer(w, h);
        buffer.bind();
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        clear_frame();
        world.drawView(none);
        readRgb(0, 0, w, h, &kept.unshadowed);
        facingPixels(world, &facing);
        const auto traced = std::chrono::steady_clock::now();
        // The truth from "None"'s depth, before the dark picture redraws it.
        trace = &traceCurrentView(world, true, &facing);
        traceMs = msSince(traced);
        darkPicture(world, technique, w, h, kept.unshadowed, &kept.dark);
        kept.key = key;
        kept.classified = false;
        oglFramebuffer::bind(bindings);
        glViewport(v[0], v[1], w, h);
        if (scissor)
            glEnable(GL_SCISSOR_TEST);
    }
    accuracy_draw_ms += msSince(start) - traceMs;
    const auto rays = std::chrono::steady_clock::now();
    const softReference* reference = nullptr;
    if (soft) {
        // The exact pane has just drawn its own reference with this frame's
        // samples, of the same trace: the rays are not traced twice.
        const auto* exact = dynamic_cast<const exactShadows*>(technique_objects()[kTechniqueExact]);
        if (technique == kTechniqueExact && exact) {
            reference = &exact->reference();
        } else {
            softReference& own = softReferenceOf(index);
            own.addFrameSamples(exact_scene(), softReferenceKey(world), trace->truth,
                                trace->origins, qel::normalize(world.lightDir), map_lab.lightSize);
            reference = &own;
        }
        pane.softSamples = reference->samples();
    }
    accuracy_trace_ms += traceMs + msSince(rays);
    // The pane's picture follows from its view and the settings (and the
    // exact pane's from its reference): while none of them changed, it is
    // the one classed last, and is not read again.
    const unsigned long version = reference ? reference->version() : 0;
    if (!kept.classified || version != kept.reference || live_settings != kept.settings) {
        readRgb(v[0], v[1], w, h, &kept.shown);
        // The same picture against the same truth and reference classes the same.
        if (!kept.classified || version != kept.reference || kept.shown != kept.lastShown) {
            kept.figures =
                soft ? classifySoftPixels(kept.shown, kept.unshadowed, kept.dark, trace->truth,
                                          reference->visibility(), &kept.classes, &kept.differences)
                     : classifyPixels(kept.shown, kept.unshadowed, kept.dark, trace->truth,
                                      &kept.classes);
            kept.lastShown.swap(kept.shown);
            kept.errorsMade = false;
        }
        kept.reference = version;
        kept.settings = live_settings;
        kept.classified = true;
    }
    pane.figures = kept.figures;
    pane.measured = true;
    flicker_pane(world, index, kept.classes, *trace);

    if (accuracy_show_errors) {
        if (kept.errorsMade) {
            // The texture holds them already.
            kept.picture.drawAgain();
        } else {
            kept.errors = kept.lastShown;
            if (soft)
                softErrorPicture(kept.classes, kept.differences, &kept.errors);
            else
                errorPicture(kept.classes, &kept.errors);
            kept.picture.draw(kept.errors.data(), w, h);
            kept.errorsMade = true;
        }
    }
    glPopClientAttrib();
    oglCheck("measuring a pane's accuracy");
}
