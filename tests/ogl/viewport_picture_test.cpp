// The viewport's picture through a kept texture against glDrawPixels of the
// same pixels: for rows of viewports (the whole window, a pane inside a
// scissor, a size that makes the texture anew, the first size again) a
// picture of varied pixels lands the same to the pixel, drawn again from the
// texture too, and the GL state the drawing changes is as it was.
#include "ogl/viewport_picture.h"

#include "support/gl_window.h"

#include <GL/glew.h>

#include <cstdint>
#include <vector>

namespace {

// w x h RGB pixels no two neighbours of which are alike, from a seed.
std::vector<unsigned char> varied(int w, int h, std::uint32_t seed) {
    std::vector<unsigned char> rgb(size_t(w) * size_t(h) * 3);
    for (unsigned char& c : rgb) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<unsigned char>(seed >> 24);
    }
    return rgb;
}

struct viewportCase {
    const char* what;
    int x, y, w, h;
    bool scissor;
};

const viewportCase kCases[] = {
    {"the whole window", 0, 0, 900, 750, false},
    {"a pane in its scissor", 300, 120, 299, 375, true},
    {"an odd size", 17, 33, 133, 71, false},
    {"the first size again", 0, 0, 900, 750, false},
};

// What a bare GL window draws with: a few states the picture must leave alone.
void someState() {
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

class ViewportPicture : public GLTest {};

TEST_F(ViewportPicture, LandsAsDrawPixelsWouldToThePixel) {
    oglViewportPicture picture;
    std::uint32_t seed = 1;
    for (const viewportCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> rgb = varied(c.w, c.h, seed++);
        glViewport(c.x, c.y, c.w, c.h);
        glScissor(c.x, c.y, c.w, c.h);
        if (c.scissor)
            glEnable(GL_SCISSOR_TEST);

        someState();
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glWindowPos2i(c.x, c.y);
        glDrawPixels(c.w, c.h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPopAttrib();
        const std::vector<unsigned char> expected = readArea(0, 0, 900, 750);

        someState();
        picture.draw(rgb.data(), c.w, c.h);
        const std::vector<unsigned char> drawn = readArea(0, 0, 900, 750);
        long differing = 0;
        for (size_t i = 0; i < drawn.size(); i++)
            differing += drawn[i] != expected[i];
        EXPECT_EQ(differing, 0);
        // Drawn again from what the texture holds, not uploaded again.
        someState();
        picture.drawAgain();
        EXPECT_EQ(readArea(0, 0, 900, 750), drawn);

        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_EQ(bool(glIsEnabled(GL_SCISSOR_TEST)), c.scissor);
        GLint mode = 0, alignment = 0, depthWrites = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glGetIntegerv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(mode, GL_MODELVIEW);
        EXPECT_EQ(alignment, 4);
        EXPECT_EQ(depthWrites, GL_TRUE);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        glDisable(GL_SCISSOR_TEST);
    }
}

} // namespace
