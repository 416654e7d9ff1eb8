// The pixel probe in the running program (probe_pick.h): the pick, the
// one-pixel read-backs after the picked pane is drawn, and the cross.
#include "measures/probe_pick.h"

#include "frame/compare.h"
#include "frame/techniques.h"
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
    int x = 0, y = 0;           // window pixel, from the top left
    std::vector<float> viewKey; // what the last reading was taken of
    std::vector<std::string> lines;
    probeFacts facts;
    bool read = false;     // facts and lines hold a reading
    int readings = 0;      // taken since start-up
};

probeState& state() {
    static probeState s;
    return s;
}

// The picked pixel in GL window coordinates, rows from the bottom.
int glRow() {
    return glutGet(GLUT_WINDOW_HEIGHT) - 1 - state().y;
}

// Everything the reading depends on: the pane, its camera, the light, the
// bodies and every setting a technique reads. A reading is taken again when
// any of it changes.
std::vector<float> viewKey(const drawWorld& world, int index, const float* camera) {
    const viewPane& p = frame_panes[size_t(index)];
    std::vector<float> key(camera, camera + 16);
    for (int v :
         {index, p.x, p.y, p.width, p.height, p.technique, int(p.stripSwitches), p.resolution,
          shadow_detail1, shadow_detail2, shadow_detail3, model_mode, state().x, state().y,
          map_lab.outside, map_lab.filter, map_lab.mapSize, int(map_lab.showDepth)})
        key.push_back(float(v));
    key.insert(key.end(), {map_lab.bias, map_lab.slopeBias, world.lightDir.x, world.lightDir.y,
                           world.lightDir.z});
    key.insert(key.end(), world.modelMat.data(), world.modelMat.data() + 16);
    for (const drawObject& o : world.objects)
        for (const qel::Vector3dT<double>& v : {o.pos, o.orient[0], o.orient[1], o.orient[2]})
            key.insert(key.end(), {float(v.x), float(v.y), float(v.z)});
    return key;
}

// The whole depth texture of the map last drawn, rows bottom first.
void readMap(const shadowMaps& maps, probeReadings* r) {
    if (!maps.shadowTex)
        return;
    GLint bound = 0, packAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, maps.shadowTex->handle);
    r->mapSize = maps.shadowTex->width;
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
    if (!s.picked || index < 0 || size_t(index) >= frame_panes.size())
        return;
    const viewPane& p = frame_panes[size_t(index)];
    const int row = glRow();
    if (s.x < p.x || s.x >= p.x + p.width || row < p.y || row >= p.y + p.height)
        return;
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
    const probeState& s = state();
    if (!s.picked)
        return;
    const int row = glRow();
    const viewPane* pane = nullptr;
    for (const viewPane& p : frame_panes)
        if (s.x >= p.x && s.x < p.x + p.width && row >= p.y && row < p.y + p.height)
            pane = &p;
    if (!pane)
        return;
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
