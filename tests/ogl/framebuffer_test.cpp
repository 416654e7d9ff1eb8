// Off-screen frame buffers against the real driver: the colour drawn into
// one comes back pixel for pixel in the window through blitColour, and once
// a depth texture takes the place of its depth buffer, clears and drawing
// fill that texture's texels directly, read back with glGetTexImage.
#include "ogl/framebuffer.h"

#include "ogl/texture.h"
#include "support/gl_window.h"

#include <GL/glew.h>

#include <cmath>
#include <vector>

namespace {

// A small square buffer, and a spot in the window that nothing else draws to.
const int kSide = 64;
const int kBlitX = 20, kBlitY = 30;

class Framebuffer : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(oglFramebuffer::available()) << "the driver has no frame-buffer objects";
    }
};

// The texture's depths, kSide x kSide, rows bottom first, as 0..65535.
std::vector<unsigned short> textureDepths(unsigned int texture) {
    std::vector<unsigned short> depths(size_t(kSide) * kSide);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, depths.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, 0);
    return depths;
}

} // namespace

TEST_F(Framebuffer, TheColourDrawnOffScreenIsBlittedPixelForPixel) {
    oglFramebuffer frame(kSide, kSide);
    const oglFramebufferBindings before = oglFramebuffer::current();
    frame.bind();
    glClearColor(0.8f, 0.2f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    oglFramebuffer::bind(before);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    frame.blitColour(kBlitX, kBlitY);
    EXPECT_TRUE(colorNear(readPixel(kBlitX, kBlitY), {204, 51, 102, -1}, 1));
    EXPECT_TRUE(
        colorNear(readPixel(kBlitX + kSide - 1, kBlitY + kSide - 1), {204, 51, 102, -1}, 1));
    EXPECT_TRUE(colorNear(readPixel(kBlitX + kSide, kBlitY), {0, 0, 0, -1}, 0));
    EXPECT_TRUE(colorNear(readPixel(kBlitX - 1, kBlitY), {0, 0, 0, -1}, 0));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Framebuffer, ADepthTextureTakesTheDepthOfClearsAndDrawing) {
    const std::vector<unsigned char> zeros(size_t(kSide) * kSide * sizeof(unsigned short));
    oglTexture texture(zeros.data(), kSide, kSide, oglTexture_nearest, GL_DEPTH_COMPONENT,
                       GL_UNSIGNED_SHORT, GL_DEPTH_COMPONENT, GL_CLAMP_TO_EDGE, GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    oglFramebuffer frame(kSide, kSide);
    const oglFramebufferBindings before = oglFramebuffer::current();
    frame.useDepthTexture(texture.handle);
    EXPECT_EQ(frame.depth, 0u) << "the depth render buffer is freed";
    EXPECT_EQ(frame.depthTexture, texture.handle);
    const oglFramebufferBindings after = oglFramebuffer::current();
    EXPECT_EQ(after.read, before.read);
    EXPECT_EQ(after.draw, before.draw);

    // The left half cleared to 1/4, the right half to 1, then a quad at
    // depth 3/4 over the top half: the depth test keeps the nearer.
    frame.bind();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, kSide, kSide);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, kSide / 2, kSide);
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    glScissor(kSide / 2, 0, kSide / 2, kSide);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Window depth 3/4 is z = 0.5 in normalised device coordinates.
    glBegin(GL_QUADS);
    glVertex3f(-1, 0, 0.5f);
    glVertex3f(1, 0, 0.5f);
    glVertex3f(1, 1, 0.5f);
    glVertex3f(-1, 1, 0.5f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
    oglFramebuffer::bind(before);

    const std::vector<unsigned short> depths = textureDepths(texture.handle);
    struct texelCase {
        int x, y;
        double depth;
    } const cases[] = {
        {0, 0, 0.25},                     // left, below the quad
        {kSide / 2 - 1, kSide - 1, 0.25}, // left, under the quad: the clear is nearer
        {kSide / 2, 0, 1.0},              // right, below the quad
        {kSide - 1, kSide - 1, 0.75},     // right, the quad
    };
    for (const texelCase& c : cases) {
        const double got = depths[size_t(c.y) * kSide + c.x] / 65535.0;
        EXPECT_NEAR(got, c.depth, 2.0 / 65535) << "texel " << c.x << ", " << c.y;
    }
    glDeleteTextures(1, &texture.handle);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
