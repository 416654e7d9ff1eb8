// The snapshot tool, umbrarium_snapshot: starts the program as main does,
// applies the view its options (or the scenario named) set up, the bodies
// stepped on a fixed clock, runs real frames of it (as many as asked, so that
// a soak of any view is one command; along a scripted move, its steps) and
// writes the last one, the 3D view
// and the control strip, and the Explore window docked beside the view when
// asked, as a PNG.
//
// The picture is taken from the back buffer at the moment the frame is
// presented: the build wraps glutSwapBuffers (the linker's --wrap), so the
// program's own swap hands the finished frame over first. After a swap Mesa's
// software rasteriser reads the front buffer back as black and leaves the
// back buffer undefined, and the window's pixels on the X server are only
// right while no other window covers it; the back buffer before the swap is
// the frame itself whatever lies on the screen.
#include "harness/session.h"
#include "shadows/soft_filters.h"
#include "tools/files.h"
#include "tools/png.h"
#include "tools/snapshot_options.h"

#include "app/display.h"
#include "frame/compare.h"
#include "frame/moves.h"
#include "frame/techniques.h"
#include "measures/accuracy.h"
#include "measures/flicker.h"
#include "measures/probe_pick.h"
#include "ogl/check.h"
#include "ogl/framebuffer.h"
#include "reference/exact.h"
#include "scene/world.h"
#include "sections/scenarios.h"
#include "shadows/lab.h"
#include "shadows/map_variants.h"
#include "ui/master.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* kTool = "umbrarium_snapshot";
const int kChannels = 3;

// Set while the next presented frame is to be kept.
std::vector<unsigned char>* pendingCapture = nullptr;

// The back buffer of the main window, RGB rows bottom first.
void captureBackBuffer(std::vector<unsigned char>* pixels) {
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    // The frame is finished, so the window is bound; the bindings are put
    // back all the same, as the program left them.
    const bool framebuffers = oglFramebuffer::available();
    const oglFramebufferBindings bindings =
        framebuffers ? oglFramebuffer::current() : oglFramebufferBindings{0, 0};
    GLint readBuffer = GL_BACK, packAlignment = 4;
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);

    if (framebuffers)
        oglFramebuffer::bind({0, bindings.draw});
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    pixels->assign(std::size_t(w) * h * kChannels, 0);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels->data());

    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glReadBuffer(GLenum(readBuffer));
    if (framebuffers)
        oglFramebuffer::bind(bindings);
    oglCheck("reading the presented frame");
}

} // namespace

extern "C" void __real_glutSwapBuffers();

// Every swap of the program comes here first.
extern "C" void __wrap_glutSwapBuffers() {
    if (pendingCapture) {
        captureBackBuffer(pendingCapture);
        pendingCapture = nullptr;
    }
    __real_glutSwapBuffers();
}

int main(int argc, char** argv) {
    failWritesBeyondTheSizeLimit();
    snapshotSettings settings;
    const parseOutcome parsed = parseSnapshotOptions(argc, argv, &settings);
    int status = 0;
    if (parseEnds(kTool, parsed, snapshotUsage(kTool), &status))
        return status;
    if (settings.listScenarios) {
        for (int i = 0; i < kScenarioCount; i++)
            std::printf("%s\n", kScenarios[i].key);
        return 0;
    }
    if (settings.listTechniques) {
        for (const char* const* key = strip_technique_keys(); *key; key++)
            std::printf("%s\n", *key);
        return 0;
    }

    const std::string whyNot = unwritable(settings.output);
    if (!whyNot.empty())
        return fail(kTool, "cannot write '" + settings.output + "': " + whyNot, 1);

    // The tool's options are not GLUT's.
    int glutArgc = 1;
    char* glutArgv[] = {argv[0], nullptr};
    std::string notStarted;
    if (!startProgram(&glutArgc, glutArgv, &notStarted))
        return fail(kTool, notStarted, 1);
    if (settings.view.live.map_lab.mapSize != kMapSizeFromStrip) {
        const std::string refusal = mapSizeRefusal(settings.view.live.map_lab.mapSize);
        if (!refusal.empty())
            return fail(kTool,
                        "--map-size " + std::to_string(settings.view.live.map_lab.mapSize) +
                            ": not available here, " + refusal,
                        1);
    }
    viewSetup view = settings.scenario >= 0 ? kScenarios[settings.scenario].view : settings.view;
    if (settings.bleedingReductionGiven)
        view.live.map_lab.bleedingReduction = settings.view.live.map_lab.bleedingReduction;
    if (settings.scenario >= 0) {
        const std::string refusal = scenarioRefusal(settings.scenario);
        if (!refusal.empty())
            return fail(
                kTool,
                std::string("--scenario ") + kScenarios[settings.scenario].key + ": " + refusal, 1);
    }
    const std::string filterRefused = filterRefusal(view.live.map_lab.filter);
    if (!filterRefused.empty())
        return fail(kTool,
                    std::string("--filter ") + map_filter_keys[view.live.map_lab.filter] +
                        ": not available here, " + filterRefused,
                    1);
    // What the view draws or measures against the exact shadow needs it here.
    const bool drawsExact = view.live.compare_mode == compare_side_by_side &&
                            view.live.compare_against == kTechniqueExact;
    if ((settings.accuracy || settings.showErrors || drawsExact) && !exactUnavailable().empty())
        return fail(kTool,
                    std::string(settings.accuracy     ? "--accuracy"
                                : settings.showErrors ? "--show-errors"
                                                      : pane_technique_name(kTechniqueExact)) +
                        ": not available here, " + exactUnavailable(),
                    1);
    if (settings.probe && !rayTracerUnavailable().empty())
        return fail(kTool, "--probe: not available here, " + rayTracerUnavailable(), 1);
    applyView(view);
    // As a click on it leaves it: the Scenarios section shows it chosen, with its note.
    scenario_chosen = settings.scenario;
    accuracy_requested = settings.accuracy;
    accuracy_show_errors = settings.showErrors;
    // The one measured picture has the soft reference's every sample.
    soft_samples = soft_samples_per_frame = settings.samples;
    if (settings.probe)
        probe_pick(settings.probeX, settings.probeY);

    std::vector<unsigned char> pixels;
    if (!settings.exploreSections.empty()) {
        strip_master.explore.open = true;
        strip_master.explore.openOnly(settings.exploreSections);
        strip_master.explore.dockWidth = float(settings.exploreWidth);
    }
    const int frames = framesToDraw(settings);
    for (int i = 0; i < frames; i++) {
        if (i == frames - 1)
            pendingCapture = &pixels;
        // Along a move, the frames are its steps up to the picture's.
        if (settings.move >= 0)
            applyView(
                moveView(settings.move, view, std::max(0, settings.moveStep - (frames - 1 - i))));
        runFrame();
    }
    if (pixels.empty())
        return fail(kTool, "the last frame was not presented, so there is no picture", 1);
    if (settings.accuracy) {
        if (!oglFramebuffer::available())
            return fail(kTool, "--accuracy needs frame-buffer objects, which this driver lacks", 1);
        for (size_t i = 0; i < frame_panes.size() && i < pane_accuracy.size(); i++) {
            const std::string name = paneName(frame_panes, i, shadowmap_res);
            if (pane_accuracy[i].notScored)
                std::printf("%s: not scored, %s\n", name.c_str(), pane_accuracy[i].notScored);
            else
                std::printf("%s\n", accuracyLine(name.c_str(), pane_accuracy[i].figures).c_str());
            if (pane_accuracy[i].texels.pixels > 0)
                std::printf("%s\n", texelRatioLine(name, pane_accuracy[i].texels).c_str());
            if (i < pane_flicker.size() && pane_flicker[i].moving)
                std::printf("%s: flicker %.2f %% of %ld pixels facing the light, from step %d to "
                            "%d of \"%s\"\n",
                            name.c_str(), pane_flicker[i].counts.percent(),
                            pane_flicker[i].counts.facing, settings.moveStep - 1, settings.moveStep,
                            kScriptedMoves[settings.move].name);
        }
    }

    if (settings.probe) {
        if (probe_lines().empty()) {
            std::string why = "the probe's pixel lies in no pane of the 3D view";
            if (!settings.exploreSections.empty())
                why +=
                    " (the docked Explore window takes the window's right " +
                    std::to_string(strip_master.explore.dockedWidth(glutGet(GLUT_WINDOW_WIDTH))) +
                    " pixels)";
            return fail(kTool, why, 1);
        }
        for (const std::string& line : probe_lines())
            std::printf("%s\n", line.c_str());
    }

    std::vector<unsigned char> png;
    if (!encodePng(pixels, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT), &png))
        return fail(kTool, "the PNG encoder failed", 1);
    const std::string failure = writeFile(settings.output, png);
    if (!failure.empty())
        return fail(kTool, "cannot write '" + settings.output + "': " + failure, 1);
    return 0;
}
