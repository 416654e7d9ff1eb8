// The flicker measure of flicker.h: each pane's classes from the frame
// before, with the view and light they were drawn under, and the count
// between them and the new ones.
#include "measures/flicker.h"

#include "reference/accuracy.h"
#include "scene/world.h"

#include <GL/glew.h>

#include <memory>

std::vector<paneFlicker> pane_flicker;

namespace {

bool read(std::uint8_t c) {
    return c != class_left_out && c != class_indistinct;
}
bool shownShadowed(std::uint8_t c) {
    return c == class_shadowed || c == class_false_shadow;
}
bool trulyShadowed(std::uint8_t c) {
    return c == class_shadowed || c == class_missed;
}

// What a pane kept of the last frame it was handed over in.
struct paneHistory {
    std::vector<std::uint8_t> classes;
    std::vector<float> view; // the camera and the light they were drawn under
    long frame = -1;         // the measured frame, or -1
};

paneHistory& historyOf(int index) {
    static std::vector<std::unique_ptr<paneHistory>> panes;
    while (panes.size() <= size_t(index))
        panes.push_back(std::make_unique<paneHistory>());
    return *panes[size_t(index)];
}

// The frames begun, so that two frames a pane was measured in are known to
// follow one another.
long frames_begun = 0;

// The camera (the projection matrix holds it with the perspective), the
// view's size and the light's direction.
std::vector<float> cameraAndLight(const drawWorld& world) {
    std::vector<float> key(16);
    glGetFloatv(GL_PROJECTION_MATRIX, key.data());
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    key.insert(key.end(),
               {float(v[2]), float(v[3]), world.lightDir.x, world.lightDir.y, world.lightDir.z});
    return key;
}

} // namespace

flickerCounts countFlicker(const std::vector<std::uint8_t>& before,
                           const std::vector<std::uint8_t>& after) {
    flickerCounts counts;
    if (before.size() != after.size())
        return counts;
    for (size_t i = 0; i < after.size(); i++) {
        const std::uint8_t a = after[i], b = before[i];
        counts.facing += a != class_left_out;
        counts.flickering += read(a) && read(b) && trulyShadowed(a) == trulyShadowed(b) &&
                             shownShadowed(a) != shownShadowed(b);
    }
    return counts;
}

const std::vector<std::uint8_t>& flicker_classes(int index) {
    return historyOf(index).classes;
}

void begin_flicker_frame(std::size_t panes) {
    frames_begun++;
    pane_flicker.assign(panes, paneFlicker());
}

void flicker_pane(const drawWorld& world, int index, const std::vector<std::uint8_t>& classes) {
    paneHistory& kept = historyOf(index);
    std::vector<float> view = cameraAndLight(world);
    const bool follows = kept.frame == frames_begun - 1;
    if (follows && view != kept.view && kept.classes.size() == classes.size()) {
        pane_flicker[size_t(index)].moving = true;
        pane_flicker[size_t(index)].counts = countFlicker(kept.classes, classes);
    }
    // A still view's classes stay the same frame after frame: compared,
    // which costs less than a copy, and kept.
    if (kept.classes != classes)
        kept.classes = classes;
    kept.view.swap(view);
    kept.frame = frames_begun;
}
