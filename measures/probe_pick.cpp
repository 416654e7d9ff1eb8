// The pixel probe in the running program (probe_pick.h): the pick, the
// one-pixel read-backs after the picked pane is drawn, and the cross.
#include "measures/probe_pick.h"

#include "frame/compare.h"
#include "frame/frame.h"
#include "frame/techniques.h"
#include "live/lab_parameters.h"
#include "live/settings.h"
#include "measures/probe.h"
#include "ogl/check.h"
#include "ogl/texture.h"
#include "reference/exact.h"
#include "scene/world.h"
#include "shadows/lab.h"
#include "shadows/maps.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>

namespace {

// The cross's arms reach this many pixels from the picked pixel, and leave
// the pixel itself and its neighbours clear, so the colour stays visible.
constexpr int kCrossReach = 6;
constexpr int kCrossGap = 2;
const float kCrossColour[4] = {1, 1, 0, 1};

struct probeState {
    bool armed = false; // the next press in a pane picks
    bool picked = false;
    int x = 0, y = 0; // window pixel, from the top left
    // The pane the pick was placed in, found in the first frame drawn after
    // the pick (-1 until then), and where in it, as shares of its width and
    // height: the pick stays in that pane and at that point of its view
    // when the layout of the panes changes.
    int pane = -1;
    float acrossPane = 0, upPane = 0;
    std::vector<float> viewKey; // what the last reading was taken of
    std::vector<std::string> lines;
    probeFacts facts;
    bool read = false; // facts and lines hold a reading
    int readings = 0;  // taken since start-up
};

probeState& state() {
    static probeState s;
    return s;
}

// The picked pixel in GL window coordinates, rows from the bottom.
int glRow() {
    return window_height() - 1 - state().y;
}

bool insidePane(const viewPane& p, int x, int row) {
    return x >= p.x && x < p.x + p.width && row >= p.y && row < p.y + p.height;
}

// The pane the pick lies in, with the picked pixel moved to where its point
// of that pane lies in the pane's present layout; null while the pick lies
// in no pane of this frame. The first call after a pick finds the pane from
// the window pixel picked.
const viewPane* pickedPane() {
    probeState& s = state();
    if (!s.picked)
        return nullptr;
    if (s.pane < 0) {
        const int row = glRow();
        for (size_t i = 0; i < frame_panes.size(); i++) {
            const viewPane& p = frame_panes[i];
            if (!insidePane(p, s.x, row))
                continue;
            s.pane = int(i);
            s.acrossPane = (float(s.x - p.x) + 0.5f) / float(p.width);
            s.upPane = (float(row - p.y) + 0.5f) / float(p.height);
        }
        if (s.pane < 0)
            return nullptr;
    }
    if (size_t(s.pane) >= frame_panes.size())
        return nullptr;
    const viewPane& p = frame_panes[size_t(s.pane)];
    if (p.width <= 0 || p.height <= 0)
        return nullptr;
    s.x = p.x + std::min(p.width - 1, int(s.acrossPane * float(p.width)));
    const int row = p.y + std::min(p.height - 1, int(s.upPane * float(p.height)));
    s.y = window_height() - 1 - row;
    return &p;
}

// Everything the reading depends on: the pane, its camera, the light, the
// bodies and every setting a technique reads. A reading is taken again when
// any of it changes.
std::vector<float> viewKey(const drawWorld& world, int index, const float* camera) {
    const viewPane& p = frame_panes[size_t(index)];
    std::vector<float> key(camera, camera + 16);
    for (int v :
         {index, p.x, p.y, p.width, p.height, p.technique, int(p.stripSwitches), p.resolution,
          shadow_detail1, shadow_detail2, shadow_detail3, model_mode, state().x, state().y})
        key.push_back(float(v));
    // Every parameter of the shadow lab, as its table lists them.
    for (const labParameter& lab : kLabParameters)
        key.push_back(float(labValue(lab, live_settings)));
    key.insert(key.end(), {world.lightDir.x, world.lightDir.y, world.lightDir.z});
    key.insert(key.end(), world.modelMat.data(), world.modelMat.data() + 16);
    for (const drawObject& o : world.objects)
        for (const qel::Vector3dT<double>& v : {o.pos, o.orient[0], o.orient[1], o.orient[2]})
            key.insert(key.end(), {float(v.x), float(v.y), float(v.z)});
    return key;
}

// The whole depth texture of the map the pixel read, rows bottom first,
// with its light view: the pane's last drawn, or with cascades the one the
// pixel's stencil names, as the lit passes left it.
void readMap(const shadowMaps& maps, probeReadings* r) {
    if (!maps.shadowTex || maps.slices.empty())
        return;
    size_t slice = 0;
    while (maps.slices.size() > 1 && slice + 1 < maps.slices.size() &&
           sliceMark(slice) != r->stencil)
        slice++;
    const drawnSlice& drawn = maps.slices[slice];
    const oglTexture* texture = drawn.texture ? drawn.texture : maps.shadowTex;
    if (map_lab.covers != kCoversMiddle)
        r->mapView = drawn.view;
    if (maps.slices.size() > 1) {
        r->cascade = int(slice);
        r->cascades = int(maps.slices.size());
    }
    GLint bound = 0, packAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, texture->handle);
    r->mapSize = texture->width;
    r->map.assign(size_t(r->mapSize) * size_t(r->mapSize), 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, r->map.data());
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
}

} // namespace

bool probe_active() {
    return state().picked;
}

void probe_pick(int x, int y) {
    probeState& s = state();
    s.picked = true;
    s.armed = false;
    s.x = x;
    s.y = y;
    s.pane = -1;
    s.viewKey.clear();
    s.lines.clear();
    s.read = false;
    glutPostRedisplay();
}

void probe_arm() {
    state().armed = true;
}

bool probe_armed() {
    return state().armed;
}

int probe_reading_count() {
    return state().readings;
}

void probe_clear() {
    probeState& s = state();
    s.picked = s.armed = s.read = false;
    s.viewKey.clear();
    s.lines.clear();
    glutPostRedisplay();
}

const std::vector<std::string>& probe_lines() {
    return state().lines;
}

const probeFacts* probe_facts() {
    return state().read ? &state().facts : nullptr;
}

void probe_pane(drawWorld& world, int index) {
    probeState& s = state();
    // The facts come from the ray tracer; without it the section says why.
    const viewPane* picked = pickedPane();
    if (!picked || index != s.pane || !rayTracerUnavailable().empty())
        return;
    const viewPane& p = *picked;
    const int row = glRow();
    probeReadings r;
    glGetFloatv(GL_PROJECTION_MATRIX, r.clipFromWorld.data());
    std::vector<float> key = viewKey(world, index, r.clipFromWorld.data());
    if (key == s.viewKey)
        return;
    s.viewKey.swap(key);

    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(s.x, row, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, r.colour);
    GLubyte stencil = 0;
    glReadPixels(s.x, row, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    r.stencil = stencil;
    if (kTechniques[p.technique].buffer == shadowBuffer::map)
        readMap(*static_cast<const shadowMaps*>(technique_objects()[p.technique]), &r);
    oglCheck("reading the probed pixel");

    syncExactScene(world);
    s.facts = probePixel(world, exact_scene(), p, s.x - p.x, row - p.y, r);
    s.facts.windowX = s.x;
    s.facts.windowY = s.y;
    s.facts.pane = index;
    s.lines = probeLines(s.facts);
    s.read = true;
    s.readings++;
}

void probe_draw_cross() {
    const viewPane* pane = pickedPane();
    if (!pane)
        return;
    const probeState& s = state();
    const int row = glRow();
    // Each arm a one-pixel-wide rectangle cleared to the cross's colour,
    // cut to the pane: no matrices, no program, no depth or stencil touched.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glClearColor(kCrossColour[0], kCrossColour[1], kCrossColour[2], kCrossColour[3]);
    glEnable(GL_SCISSOR_TEST);
    auto arm = [&](int x0, int y0, int x1, int y1) { // inclusive corners
        x0 = std::max(x0, pane->x);
        y0 = std::max(y0, pane->y);
        x1 = std::min(x1, pane->x + pane->width - 1);
        y1 = std::min(y1, pane->y + pane->height - 1);
        if (x0 > x1 || y0 > y1)
            return;
        glScissor(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    for (int sign : {-1, 1}) {
        const int nearEnd = sign * kCrossGap, farEnd = sign * kCrossReach;
        arm(s.x + std::min(nearEnd, farEnd), row, s.x + std::max(nearEnd, farEnd), row);
        arm(s.x, row + std::min(nearEnd, farEnd), s.x, row + std::max(nearEnd, farEnd));
    }
    glPopAttrib();
    oglCheck("drawing the probe's cross");
}
