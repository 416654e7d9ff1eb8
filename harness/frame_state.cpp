// The frame-state checks of frame_state.h, read back with glGet.
#include "harness/frame_state.h"

#include "ogl/framebuffer.h"
#include "ui/master.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <sstream>

namespace {

// Appends "what is 0x.. instead of 0x..; " unless the GL's value is expected.
void expectInt(std::ostringstream& out, GLenum name, GLint expected, const char* what) {
    GLint v = -1;
    glGetIntegerv(name, &v);
    if (v != expected)
        out << what << " is 0x" << std::hex << v << " instead of 0x" << expected << std::dec
            << "; ";
}

} // namespace

std::string techniqueContractBreaches() {
    std::ostringstream out;
    expectInt(out, GL_BLEND_SRC_RGB, GL_SRC_ALPHA, "blend source");
    expectInt(out, GL_BLEND_DST_RGB, GL_ONE_MINUS_SRC_ALPHA, "blend destination");
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    if (!depthMask)
        out << "depth writes off; ";
    GLboolean colorMask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    for (int i = 0; i < 4; i++)
        if (!colorMask[i])
            out << "colour channel " << i << " masked; ";
    if (glIsEnabled(GL_STENCIL_TEST))
        out << "stencil test on; ";
    return out.str();
}

std::string passStateBreaches() {
    std::ostringstream out;
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        out << "GL error " << reinterpret_cast<const char*>(gluErrorString(error)) << " pending; ";
    out << techniqueContractBreaches();

    expectInt(out, GL_DEPTH_FUNC, GL_LESS, "depth function");
    expectInt(out, GL_CURRENT_PROGRAM, 0, "bound program");
    expectInt(out, GL_MATRIX_MODE, GL_MODELVIEW, "matrix mode");
    // A push without its pop overflows a stack within a few dozen frames.
    expectInt(out, GL_MODELVIEW_STACK_DEPTH, 1, "modelview stack depth");
    expectInt(out, GL_PROJECTION_STACK_DEPTH, 1, "projection stack depth");
    expectInt(out, GL_TEXTURE_STACK_DEPTH, 1, "texture stack depth");
    expectInt(out, GL_ATTRIB_STACK_DEPTH, 0, "attribute stack depth");
    expectInt(out, GL_CLIENT_ATTRIB_STACK_DEPTH, 0, "client attribute stack depth");
    // The next frame must go to the window, not to the shadow map's buffer
    // (a driver without frame buffers knows neither binding).
    if (oglFramebuffer::available()) {
        expectInt(out, GL_DRAW_FRAMEBUFFER_BINDING, 0, "draw frame buffer");
        expectInt(out, GL_READ_FRAMEBUFFER_BINDING, 0, "read frame buffer");
    }
    expectInt(out, GL_ACTIVE_TEXTURE, GL_TEXTURE0, "active texture unit");
    if (glGetHandleARB(GL_PROGRAM_OBJECT_ARB) != 0)
        out << "a shader object program is in use; ";
    if (glIsEnabled(GL_CULL_FACE))
        out << "face culling on; ";
    if (!glIsEnabled(GL_DEPTH_TEST))
        out << "depth test off; ";
    if (glIsEnabled(GL_SCISSOR_TEST))
        out << "scissor test on; ";
    return out.str();
}

std::string frameStateBreaches() {
    std::ostringstream out;
    out << passStateBreaches();

    // The 3D viewport is the reshape's, whatever a pass set for itself.
    int area[4];
    strip_master.get_viewport_area(&area[0], &area[1], &area[2], &area[3]);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; i++)
        if (viewport[i] != area[i]) {
            out << "viewport (" << viewport[0] << ", " << viewport[1] << ", " << viewport[2] << ", "
                << viewport[3] << ") is not the area above the strip (" << area[0] << ", "
                << area[1] << ", " << area[2] << ", " << area[3] << "); ";
            break;
        }
    return out.str();
}
