// The flicker measure of flicker.h: each pane's frame from the one before
// (classes, surface points and camera), with the view and light it was drawn
// under, and the count between it and the new one.
#include "measures/flicker.h"

#include "reference/accuracy.h"
#include "reference/exact.h"
#include "scene/world.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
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

// The earlier pixels around a projected point: a 2 x 2 block.
constexpr int kAround = 2;

// Whether later pixel i, read, flickers against the earlier frame, as
// countFlicker says.
bool flickers(const flickerFrame& before, const flickerFrame& after, bool sameCamera, size_t i) {
    const std::uint8_t a = after.classes[i];
    auto differs = [a](std::uint8_t b) {
        return shownShadowed(a) != shownShadowed(b) && trulyShadowed(a) == trulyShadowed(b);
    };
    if (sameCamera)
        return read(before.classes[i]) && differs(before.classes[i]);
    const qel::Vector3dT<float>& point = after.points[i];
    const qel::Vector4dT<float> clip = point * before.clipFromWorld;
    if (!(clip.w > 0))
        return false; // behind the earlier camera
    // In the earlier frame's pixels, whose centres lie at whole numbers.
    const float fx = (clip.x / clip.w + 1) * 0.5f * float(before.width) - 0.5f;
    const float fy = (clip.y / clip.w + 1) * 0.5f * float(before.height) - 0.5f;
    if (!std::isfinite(fx) || !std::isfinite(fy))
        return false;
    const float x0 = std::floor(fx), y0 = std::floor(fy);
    const float tolerance = kSamePointShare * clip.w;
    bool any = false;
    for (int dy = 0; dy < kAround; dy++)
        for (int dx = 0; dx < kAround; dx++) {
            const float x = x0 + float(dx), y = y0 + float(dy);
            if (x < 0 || y < 0 || x >= float(before.width) || y >= float(before.height))
                continue;
            const size_t j = size_t(y) * size_t(before.width) + size_t(x);
            const std::uint8_t b = before.classes[j];
            if (!read(b) || qel::length(before.points[j] - point) > tolerance)
                continue;
            if (!differs(b))
                return false;
            any = true;
        }
    return any;
}

// What a pane kept of the last frame it was handed over in.
struct paneHistory {
    flickerFrame frame;
    flickerFrame earlier;      // the frame before it, while a pair is counted
    std::vector<float> view;   // the camera and the light they were drawn under
    std::vector<float> traced; // the trace's key its points came from
    long measured = -1;        // the measured frame, or -1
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

// The camera (the projection matrix holds it with the perspective, in its
// first kMatrixFloats), the view's size and the light's direction.
constexpr int kMatrixFloats = 16;
std::vector<float> cameraAndLight(const drawWorld& world) {
    std::vector<float> key(kMatrixFloats);
    glGetFloatv(GL_PROJECTION_MATRIX, key.data());
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    key.insert(key.end(),
               {float(v[2]), float(v[3]), world.lightDir.x, world.lightDir.y, world.lightDir.z});
    return key;
}

} // namespace

flickerCounts countFlicker(const flickerFrame& before, const flickerFrame& after) {
    flickerCounts counts;
    const size_t n = size_t(after.width) * size_t(after.height);
    if (before.width != after.width || before.height != after.height ||
        before.classes.size() != n || after.classes.size() != n)
        return counts;
    const bool sameCamera = before.clipFromWorld == after.clipFromWorld;
    const bool projectable = before.points.size() == n && after.points.size() == n;
    for (size_t i = 0; i < n; i++) {
        const std::uint8_t a = after.classes[i];
        counts.facing += a != class_left_out;
        if (read(a) && (sameCamera || projectable))
            counts.flickering += flickers(before, after, sameCamera, i);
    }
    return counts;
}

const flickerFrame& flicker_frame(int index) {
    return historyOf(index).frame;
}

void begin_flicker_frame(std::size_t panes) {
    frames_begun++;
    pane_flicker.assign(panes, paneFlicker());
}

void flicker_pane(const drawWorld& world, int index, const std::vector<std::uint8_t>& classes,
                  const viewTrace& trace) {
    paneHistory& kept = historyOf(index);
    std::vector<float> view = cameraAndLight(world);
    const bool follows = kept.measured == frames_begun - 1;
    const bool pair = follows && view != kept.view && kept.frame.classes.size() == classes.size();
    if (pair) {
        // The frame kept becomes the earlier one, its buffers the new one's.
        std::swap(kept.earlier, kept.frame);
        kept.traced.clear();
    }
    // A still view's classes and points stay the same frame after frame:
    // compared (the points by the trace they came from), which costs less
    // than a copy, and kept.
    if (kept.frame.classes != classes)
        kept.frame.classes = classes;
    if (kept.traced != trace.key) {
        kept.frame.points = trace.origins;
        kept.traced = trace.key;
    }
    std::copy(view.begin(), view.begin() + kMatrixFloats, kept.frame.clipFromWorld.data());
    kept.frame.width = int(view[kMatrixFloats]);
    kept.frame.height = int(view[kMatrixFloats + 1]);
    if (pair) {
        pane_flicker[size_t(index)].moving = true;
        pane_flicker[size_t(index)].counts = countFlicker(kept.earlier, kept.frame);
    }
    kept.view.swap(view);
    kept.measured = frames_begun;
}
