// Off-screen frame buffers (framebuffer.h). GL 3.0 and ARB_framebuffer_object
// share one set of entry points; older drivers may offer the same calls as
// EXT_framebuffer_object with EXT_framebuffer_blit. The enumerants are equal
// in all three, so only the entry points are chosen, once.
#include "ogl/framebuffer.h"

#include "ogl/check.h"

#include <GL/glew.h>

namespace {

// Makes off-screen render targets with an RGBA8 colour renderbuffer and a depth attachment that
// starts as a 24-bit renderbuffer and can be replaced by a caller's depth texture. The frame
// buffer calls go through a table of entry points, which is dereferenced unchecked, so available()
// must be true before an object is made. Functions that bind for their own work put the previous
// bindings back; bind leaves its binding in place.
struct framebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
};

const framebufferCalls* chooseCalls() {
    static framebufferCalls table;
    if (GLEW_VERSION_3_0 || GLEW_ARB_framebuffer_object) {
        table = {glGenFramebuffers,        glDeleteFramebuffers,      glBindFramebuffer,
                 glGenRenderbuffers,       glDeleteRenderbuffers,     glBindRenderbuffer,
                 glRenderbufferStorage,    glFramebufferRenderbuffer, glFramebufferTexture2D,
                 glCheckFramebufferStatus, glBlitFramebuffer};
        return &table;
    }
    // Blitting is an extension of its own here, and blitColour depends on it, so one without the
    // other does not count.
    if (GLEW_EXT_framebuffer_object && GLEW_EXT_framebuffer_blit) {
        table = {
            glGenFramebuffersEXT,        glDeleteFramebuffersEXT,      glBindFramebufferEXT,
            glGenRenderbuffersEXT,       glDeleteRenderbuffersEXT,     glBindRenderbufferEXT,
            glRenderbufferStorageEXT,    glFramebufferRenderbufferEXT, glFramebufferTexture2DEXT,
            glCheckFramebufferStatusEXT, glBlitFramebufferEXT};
        return &table;
    }
    return nullptr;
}

// The driver's calls, or null; chosen on first use, after GLEW has loaded.
const framebufferCalls* calls() {
    // A null result is kept too: asking before GLEW is initialised would leave frame buffers
    // unavailable for the rest of the run.
    static const framebufferCalls* const chosen = chooseCalls();
    return chosen;
}

} // namespace

bool oglFramebuffer::available() {
    return calls() != nullptr;
}

// Read and draw bindings are queried separately because they can differ, and a restore has to
// bring back both.
oglFramebufferBindings oglFramebuffer::current() {
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    return {static_cast<unsigned int>(read), static_cast<unsigned int>(draw)};
}

void oglFramebuffer::bind(const oglFramebufferBindings& bindings) {
    calls()->bindFramebuffer(GL_READ_FRAMEBUFFER, bindings.read);
    calls()->bindFramebuffer(GL_DRAW_FRAMEBUFFER, bindings.draw);
}

oglFramebuffer::oglFramebuffer(int width_, int height_)
    : width(width_), height(height_), handle(0), colour(0), depth(0) {
    const framebufferCalls& gl = *calls();
    // An error left by earlier work stops here under this label, so the check further down reports
    // only what the construction itself caused.
    oglCheck("before making an off-screen frame buffer");
    const oglFramebufferBindings saved = current();
    GLint savedRenderbuffer = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &savedRenderbuffer);

    gl.genRenderbuffers(1, &colour);
    gl.bindRenderbuffer(GL_RENDERBUFFER, colour);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.genRenderbuffers(1, &depth);
    gl.bindRenderbuffer(GL_RENDERBUFFER, depth);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.genFramebuffers(1, &handle);
    gl.bindFramebuffer(GL_FRAMEBUFFER, handle);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // The status describes the frame buffer bound now, so it must be taken before the restore. It
    // is judged last, which lets a GL error be reported ahead of an incomplete buffer.
    const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);

    gl.bindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(savedRenderbuffer));
    bind(saved);
    oglCheck("making an off-screen frame buffer");
    if (status != GL_FRAMEBUFFER_COMPLETE)
        oglExit("making an off-screen frame buffer",
                "the driver cannot render into an RGBA8 colour and 24-bit depth frame buffer");
}

// GL ignores the name 0, so the depth delete does nothing once useDepthTexture has freed that
// renderbuffer. The depth texture is not deleted here and remains the caller's.
oglFramebuffer::~oglFramebuffer() {
    calls()->deleteFramebuffers(1, &handle);
    calls()->deleteRenderbuffers(1, &colour);
    calls()->deleteRenderbuffers(1, &depth);
}

void oglFramebuffer::useDepthTexture(unsigned int texture) {
    // Calling this before every draw with the same texture costs no GL call.
    if (texture == depthTexture)
        return;
    const framebufferCalls& gl = *calls();
    oglCheck("before drawing depth into a texture");
    const oglFramebufferBindings saved = current();
    gl.bindFramebuffer(GL_FRAMEBUFFER, handle);
    gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum status = gl.checkFramebufferStatus(GL_FRAMEBUFFER);
    bind(saved);
    // The first texture has taken over the attachment, so the renderbuffer is no longer needed.
    // Zeroing the name keeps later calls and the destructor from deleting it again.
    if (depth) {
        gl.deleteRenderbuffers(1, &depth);
        depth = 0;
    }
    depthTexture = texture;
    oglCheck("drawing depth into a texture");
    if (status != GL_FRAMEBUFFER_COMPLETE)
        oglExit("drawing depth into a texture",
                "the driver cannot render into an RGBA8 colour buffer and a depth texture");
}

void oglFramebuffer::bind() const {
    bind({handle, handle});
}

// Copies the colour one to one with its lower left corner at x, y of the bound draw buffer: a 256
// x 256 buffer at 300, 20 fills 300 to 556 across and 20 to 276 up. An enabled scissor test clips
// the copy.
void oglFramebuffer::blitColour(int x, int y) const {
    GLint savedRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    // Just the read target changes, so the caller's draw buffer stays the destination.
    calls()->bindFramebuffer(GL_READ_FRAMEBUFFER, handle);
    calls()->blitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                             GL_NEAREST);
    calls()->bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(savedRead));
}
