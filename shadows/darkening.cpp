// The darkening within the counted area (darkening.h).
#include "shadows/darkening.h"

#include "shadows/screen_quad.h"

#include <GL/glew.h>

// Reads matrices, viewport and scissor back from the GL at each call, so a box describes only the
// state in force then, and clips the darkening quad to a pixel rectangle.
static qel::mat4 currentMatrix(GLenum which) {
    qel::mat4 m;
    glGetFloatv(which, m.data());
    return m;
}

qel::mat4 currentModelview() {
    return currentMatrix(GL_MODELVIEW_MATRIX);
}

qel::windowBox currentViewBox(const qel::mat4& toProjection) {
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    // Points are row vectors, so toProjection applies before the projection.
    return qel::windowBox(toProjection * currentMatrix(GL_PROJECTION_MATRIX),
                          qel::pixelRect{v[0], v[1], v[2], v[3]});
}

void screenQuadWithin(const qel::pixelRect& area, double alpha) {
    qel::pixelRect within = area;
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        GLint s[4];
        glGetIntegerv(GL_SCISSOR_BOX, s);
        // glScissor replaces the box, so the caller's limit survives only through this
        // intersection.
        within = qel::intersection(area, qel::pixelRect{s[0], s[1], s[2], s[3]});
    }
    // Saves both the scissor enable and its box.
    glPushAttrib(GL_SCISSOR_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(within.x, within.y, within.width, within.height);
    screenQuad(alpha);
    glPopAttrib();
}
