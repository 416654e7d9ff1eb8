// The viewport's picture through a kept texture (viewport_picture.h).
#include "ogl/viewport_picture.h"

#include "ogl/check.h"

#include <GL/glew.h>

namespace {

// A matrix stack at the identity while the object lives; its matrix is put
// back after.
class identityMatrix {
public:
    explicit identityMatrix(GLenum stack_) : stack(stack_) {
        glMatrixMode(stack);
        glPushMatrix();
        glLoadIdentity();
    }
    ~identityMatrix() {
        glMatrixMode(stack);
        glPopMatrix();
    }
    identityMatrix(const identityMatrix&) = delete;
    identityMatrix& operator=(const identityMatrix&) = delete;

private:
    GLenum stack;
};

// The texture's corners, counter-clockwise from the bottom left.
const float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

} // namespace

void oglViewportPicture::drawAgain() {
    if (texture)
        draw(nullptr, width, height);
}

void oglViewportPicture::draw(const unsigned char* rgb, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
    const GLhandleARB program = glGetHandleARB(GL_PROGRAM_OBJECT_ARB);
    GLint activeTexture = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT |
                 GL_TRANSFORM_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glUseProgramObjectARB(0);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    if (!texture)
        glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (w != width || h != height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        // Nearest texel at every pixel's centre: the picture as it is.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        width = w;
        height = h;
    } else if (rgb) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_COLOR_LOGIC_OP);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    {
        const identityMatrix projection(GL_PROJECTION), modelview(GL_MODELVIEW),
            textureMatrix(GL_TEXTURE);
        // The quad over the whole viewport, texel (i, j) on pixel (i, j):
        // texture corner (u, v) at clip-space corner (2u - 1, 2v - 1).
        glBegin(GL_QUADS);
        for (const auto& c : kCorners) {
            glTexCoord2f(c[0], c[1]);
            glVertex2f(2 * c[0] - 1, 2 * c[1] - 1);
        }
        glEnd();
    }

    glPopClientAttrib();
    glPopAttrib();
    glActiveTexture(GLenum(activeTexture));
    glUseProgramObjectARB(program);
    oglCheck("drawing a picture over the viewport");
}
