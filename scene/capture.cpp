// Capture of what the program draws (capture.h), by the GL's feedback mode.
#include "scene/capture.h"

#include "live/settings.h"
#include "ogl/check.h"
#include "scene/object.h"
#include "scene/world.h"

#include <GL/glew.h>

#include <algorithm>

namespace {

// The feedback view's size in pixels; any size maps back exactly, this one
// keeps the window coordinates' rounding far below a facet.
constexpr int kCaptureViewport = 1024;
// The first feedback buffer, in floats (a polygon takes 2 + 3 per corner);
// it doubles until the drawing fits.
constexpr size_t kFeedbackStart = size_t(1) << 20;
// The unit models reach at most 1.78 from their origin (modelReach); the
// ground's capture reaches this far past its farthest edge (the start
// ground's, kStartGroundHigh, then lies 4 units within a span of 25).
constexpr float kModelSpan = 2.0f;
constexpr double kGroundSpanMargin = 4.0;

void drawGroundOf(const drawWorld& world) {
    world.drawGround();
}

// The kind drawModelOf draws: feedback takes a plain function, and a
// capture runs on the GL thread alone.
int capturedKind = -1;
void drawModelOf(const drawWorld&) {
    drawUnitModel(capturedKind);
}

} // namespace

triangleList drawnTriangles(void (*draw)(const drawWorld&), const drawWorld& world, float span) {
    GLhandleARB program = glGetHandleARB(GL_PROGRAM_OBJECT_ARB);
    glUseProgramObjectARB(0);
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_VIEWPORT_BIT | GL_CURRENT_BIT);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(0, 0, kCaptureViewport, kCaptureViewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-span, span, -span, span, -span, span);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    std::vector<GLfloat> feedback(kFeedbackStart);
    int n = -1;
    while (n < 0) {
        glFeedbackBuffer(GLsizei(feedback.size()), GL_3D, feedback.data());
        glRenderMode(GL_FEEDBACK);
        draw(world);
        n = glRenderMode(GL_RENDER);
        if (n < 0)
            feedback.resize(feedback.size() * 2);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glUseProgramObjectARB(program);
    oglCheck("capturing the drawn triangles");

    // Window coordinates back to the drawing's: x and y over the viewport,
    // depth 0..1 from +span (the near side) to -span.
    auto unmap = [&](int i, float* out) {
        out[0] = (feedback[size_t(i)] / kCaptureViewport * 2 - 1) * span;
        out[1] = (feedback[size_t(i) + 1] / kCaptureViewport * 2 - 1) * span;
        out[2] = span - feedback[size_t(i) + 2] * 2 * span;
    };
    triangleList out;
    for (int i = 0; i < n;) {
        const GLenum token = GLenum(feedback[size_t(i++)]);
        if (token != GL_POLYGON_TOKEN)
            continue; // no points or lines are drawn
        const int corners = int(feedback[size_t(i++)]);
        // A fan over the polygon's corners, wound as drawn.
        for (int k = 1; k + 1 < corners; k++)
            for (int c : {0, k, k + 1}) {
                float p[3];
                unmap(i + 3 * c, p);
                out.insert(out.end(), p, p + 3);
            }
        i += 3 * corners;
    }
    return out;
}

const triangleList& modelTriangles(const drawWorld& world, int kind) {
    // Made at first use and kept to the end, as the display lists they copy.
    static triangleList captured[kModelKinds];
    static bool done[kModelKinds] = {};
    static const triangleList none;
    if (kind < 0 || kind >= kModelKinds)
        return none;
    if (!done[kind]) {
        capturedKind = kind;
        captured[kind] = drawnTriangles(drawModelOf, world, kModelSpan);
        done[kind] = true;
    }
    return captured[kind];
}

triangleList unitModelTriangles(const drawWorld& world) {
    return modelTriangles(world, model_mode);
}

triangleList groundTriangles(const drawWorld& world) {
    const double reach = std::max(-world.groundLow, world.groundHigh);
    return drawnTriangles(drawGroundOf, world, float(reach + kGroundSpanMargin));
}
