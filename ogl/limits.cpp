// The driver's size limits of limits.h.
#include "ogl/limits.h"

#include <GL/glew.h>

// The lambda runs only on the first call, so a GL context must be current by then; later calls
// reuse its result.
const oglLimits& oglDriverLimits() {
    static const oglLimits limits = [] {
        GLint texture = 0, viewport[2] = {0, 0};
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
        return oglLimits{int(texture), int(viewport[0]), int(viewport[1])};
    }();
    return limits;
}
