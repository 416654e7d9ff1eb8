// Frame-buffer read-back against the real driver: known values are put into
// the window's depth, stencil and colour buffers with scissored clears, read
// into memory and into textures, and the textures read back with
// glGetTexImage. Every pixel value v (0..255) is painted as depth v / 255,
// stencil v or colour (v, 255 - v, v / 2, 255), and decoded back to v.
#include "ogl/readback.h"

#include "ogl/texture.h"
#include "support/gl_window.h"

#include <GL/glew.h>
#include <cmath>
#include <csignal>
#include <cstring>
#include <vector>

namespace {

using buftype = oglReadback::buftype;

// The kinds the tests loop over. bytesPerPixel is what a pixel takes in the reader's memory: depth
// as a 16-bit value, stencil as one byte, colour as four. The tests multiply it by the pixel count
// to get the expected dataBytes.
const struct {
    buftype kind;
    const char* name;
    int bytesPerPixel;
} kKinds[] = {
    {oglReadback::depthbuf, "depth", 2},
    {oglReadback::stencilbuf, "stencil", 1},
    {oglReadback::colorbuf, "colour", 4},
};

// Paints value v into the rectangle of the kind's buffer.
void paint(buftype kind, int x, int y, int w, int h, int v) {
    // glClear ignores the viewport but obeys the scissor box, so a clear can set a single pixel to
    // an exact value without drawing. The clear values stay changed afterwards; the fixture's
    // attribute stack puts them back.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    switch (kind) {
    case oglReadback::depthbuf:
        glClearDepth(v / 255.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case oglReadback::stencilbuf:
        glClearStencil(v);
        glClear(GL_STENCIL_BUFFER_BIT);
        break;
    case oglReadback::colorbuf:
        // The halving is an integer division, as in decode: 99 is painted as (99, 156, 49, 255).
        glClearColor(v / 255.0f, (255 - v) / 255.0f, (v / 2) / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        break;
    }
    glDisable(GL_SCISSOR_TEST);
}

// A value for every pixel of a rectangle, rows bottom first; neighbours in a
// row and in a column differ, so a shifted row shows.
std::vector<int> pattern(int w, int h, int seed) {
    // Values run from 1 to 251, so a pixel left at 0 cannot match. With seed 0 the pixel to the
    // right of the first gets 8 and the one above it 32; the steps 7 and 31 are no multiples of
    // 251, so neighbours still differ where the values wrap round.
    std::vector<int> values;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            values.push_back((seed + 7 * x + 31 * y) % 251 + 1);
    return values;
}

// One scissored clear per pixel, so rectangles should stay small. v must hold w * h values in the
// row order that glReadPixels uses, which lets a test compare decoded pixels with it directly.
void paintPattern(buftype kind, int left, int bottom, int w, int h, const std::vector<int>& v) {
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            paint(kind, left + x, bottom + y, 1, 1, v[y * w + x]);
}

// Pixels in memory, decoded to the painted values; -1 for a colour that no
// value paints.
std::vector<int> decode(buftype kind, const unsigned char* p, int count) {
    // Expects tightly packed pixels, with no padding between rows.
    std::vector<int> values;
    for (int i = 0; i < count; i++) {
        switch (kind) {
        case oglReadback::depthbuf: {
            unsigned short depth;
            // Copied byte by byte because p is a plain byte pointer, with no promise of alignment
            // for a short.
            std::memcpy(&depth, p + 2 * i, 2);
            // 65535 / 255 is exactly 257, so painted depth 99 arrives as 25443 in 16 bits and
            // divides back to 99; the rounding takes up a small error of the depth buffer.
            values.push_back(int(std::lround(depth / 257.0)));
            break;
        }
        case oglReadback::stencilbuf:
            values.push_back(p[i]);
            break;
        case oglReadback::colorbuf: {
            const unsigned char* c = p + 4 * i;
            // Green, blue and alpha must agree with red, so swapped or shifted channels show: 99
            // with red and blue exchanged reads (49, 156, 99, 255), and green 156 is not 255 - 49.
            const bool painted = c[1] == 255 - c[0] && c[2] == c[0] / 2 && c[3] == 255;
            values.push_back(painted ? c[0] : -1);
            break;
        }
        }
    }
    return values;
}

// The lower-left w x h texels of level 0 of the bound texture (of the given
// width and height), decoded to the painted values.
std::vector<int> textureValues(buftype kind, int texWidth, int texHeight, int w, int h) {
    // glGetTexImage returns the whole level, so the buffers are sized by the texture and the
    // rectangle is cut out afterwards. Pack alignment 1 keeps narrow rows contiguous, and the
    // caller's alignment is put back because some tests check it.
    std::vector<float> depth;
    std::vector<unsigned char> bytes;
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (kind == oglReadback::depthbuf) {
        depth.resize(static_cast<size_t>(texWidth) * texHeight);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    } else {
        const int bytesPerTexel = kind == oglReadback::stencilbuf ? 1 : 4;
        bytes.resize(static_cast<size_t>(texWidth) * texHeight * bytesPerTexel);
        glGetTexImage(GL_TEXTURE_2D, 0, kind == oglReadback::stencilbuf ? GL_LUMINANCE : GL_RGBA,
                      GL_UNSIGNED_BYTE, bytes.data());
    }
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    std::vector<int> values;
    for (int y = 0; y < h; y++) {
        if (kind == oglReadback::depthbuf) {
            for (int x = 0; x < w; x++)
                values.push_back(int(std::lround(depth[y * texWidth + x] * 255)));
        } else {
            const int bytesPerTexel = kind == oglReadback::stencilbuf ? 1 : 4;
            // Decoded row by row because the texture may be wider than the rectangle: for 3
            // stencil texels in a texture 4 wide, the second row starts at byte 4, not 3.
            const std::vector<int> row =
                decode(kind, bytes.data() + y * texWidth * bytesPerTexel, w);
            values.insert(values.end(), row.begin(), row.end());
        }
    }
    return values;
}

// Asks about the texture bound at the moment. Starting at -1 makes a query that GL rejects show up
// as a wrong value instead of an uninitialised one.
GLint levelParameter(int level, GLenum name) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

GLint textureParameter(GLenum name) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLint integer(GLenum name) {
    GLint value = -1;
    glGetIntegerv(name, &value);
    return value;
}

// The window's state is saved around each test; textures that makeTex gives
// are deleted at the end, and no GL error may be left pending.
class Readback : public GLTest {
protected:
    // Owned by the fixture; TearDown frees both the GL texture and the object.
    std::vector<oglTexture*> made;

    void SetUp() override {
        GLTest::SetUp();
        // Covers the clear values, scissor, viewport and texture binding, but not pixel storage,
        // which is client state. Tests that change a pack or unpack alignment must therefore reset
        // it themselves.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glViewport(0, 0, 900, 750);
    }

    void TearDown() override {
        for (oglTexture* t : made) {
            glDeleteTextures(1, &t->handle);
            delete t;
        }
        glPopAttrib();
        // Checked last, so that errors from the test body, the deletions and the pop are caught
        // here instead of surfacing in the next test.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    oglTexture* makeTex(oglReadback& r) {
        made.push_back(r.makeTex());
        return made.back();
    }
};

// read leaves dataValid false and getData sets it, so that flag tells whether the pixels in memory
// belong to the latest read. The pointer from getData belongs to the reader and its contents
// change with a later read.
TEST_F(Readback, GetDataReadsOnceAfterEachRead) {
    const int left = 20, bottom = 30, w = 8, h = 4;
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.name);
        oglReadback r;
        const std::vector<int> before = pattern(w, h, 0), after = pattern(w, h, 100);
        paintPattern(k.kind, left, bottom, w, h, before);
        r.read(left, bottom, w, h, k.kind);
        EXPECT_FALSE(r.dataValid);
        unsigned char* first = r.getData();
        EXPECT_TRUE(r.dataValid);
        EXPECT_EQ(decode(k.kind, first, w * h), before);

        // The buffer changes, but without a new read the old pixels stay.
        paintPattern(k.kind, left, bottom, w, h, after);
        EXPECT_EQ(r.getData(), first);
        EXPECT_EQ(decode(k.kind, first, w * h), before);

        // A new read of the same rectangle reads again, into the same buffer.
        r.read(left, bottom, w, h, k.kind);
        EXPECT_FALSE(r.dataValid);
        EXPECT_EQ(r.getData(), first);
        EXPECT_EQ(decode(k.kind, first, w * h), after);
        EXPECT_EQ(r.dataBytes, w * h * k.bytesPerPixel);
    }
}

TEST_F(Readback, BufferGrowsOnlyForLargerRectangles) {
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.name);
        oglReadback r;
        EXPECT_EQ(r.data, nullptr);
        EXPECT_EQ(r.dataBytes, 0);
        // Capacity follows the largest rectangle so far: 32 pixels serve 4 x 4 and 1 x 1, 6 x 6
        // needs 36, and the second 8 x 4 fits into those 36. For depth that is 64 bytes, then 72.
        const struct {
            int w, h, capacity; // capacity in pixels afterwards
            bool sameBuffer;
        } steps[] = {{8, 4, 32, false},
                     {4, 4, 32, true},
                     {1, 1, 32, true},
                     {6, 6, 36, false},
                     {8, 4, 36, true}};
        const unsigned char* previous = nullptr;
        int seed = 0;
        for (const auto& s : steps) {
            SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
            // A new seed for each step, so pixels left over from the step before cannot pass for
            // the new ones.
            const std::vector<int> values = pattern(s.w, s.h, seed += 40);
            paintPattern(k.kind, 50, 60, s.w, s.h, values);
            r.read(50, 60, s.w, s.h, k.kind);
            const unsigned char* data = r.getData();
            EXPECT_EQ(decode(k.kind, data, s.w * s.h), values);
            EXPECT_EQ(r.dataBytes, s.capacity * k.bytesPerPixel);
            // The address is not compared after growth, since an allocator may hand out the same
            // one again.
            if (s.sameBuffer) {
                EXPECT_EQ(data, previous);
            }
            previous = data;
        }
    }
}

TEST_F(Readback, NarrowRectanglesFillExactlyTheirBytes) {
    // Rows of 3 or 5 stencil bytes (6 or 10 depth bytes) are no multiple of
    // the caller's pack alignment, 8 here, which is put back afterwards. The
    // reference is the same rectangle read without padding into a block with
    // guard bytes behind it.
    const int guard = 64;
    const struct { int w, h; } sizes[] = {{3, 5}, {5, 3}, {1, 1}, {2, 7}};
    // With this alignment a 3 x 5 stencil read would spread over 35 bytes, four rows of 8 and a
    // last one of 3, where the reader's buffer has 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 8);
    for (const auto& k : kKinds)
        for (const auto& s : sizes) {
            SCOPED_TRACE(testing::Message() << k.name << " " << s.w << " x " << s.h);
            const std::vector<int> values = pattern(s.w, s.h, s.w * 10 + s.h);
            paintPattern(k.kind, 70, 80, s.w, s.h, values);
            oglReadback r;
            r.read(70, 80, s.w, s.h, k.kind);
            const unsigned char* data = r.getData();
            const int bytes = s.w * s.h * k.bytesPerPixel;
            EXPECT_EQ(r.dataBytes, bytes);
            EXPECT_EQ(integer(GL_PACK_ALIGNMENT), 8);
            EXPECT_EQ(decode(k.kind, data, s.w * s.h), values);

            std::vector<unsigned char> reference(bytes + guard, 0xA5);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            // Indexed by buftype, so the order must follow the enum's values: depth, stencil,
            // colour.
            const GLenum format[] = {GL_DEPTH_COMPONENT, GL_STENCIL_INDEX, GL_RGBA};
            glReadPixels(70, 80, s.w, s.h, format[k.kind], r.pixelType, reference.data());
            glPixelStorei(GL_PACK_ALIGNMENT, 8);
            EXPECT_EQ(std::vector<unsigned char>(reference.begin() + bytes, reference.end()),
                      std::vector<unsigned char>(guard, 0xA5));
            EXPECT_EQ(std::vector<unsigned char>(data, data + bytes),
                      std::vector<unsigned char>(reference.begin(), reference.begin() + bytes));
        }
    // Back to GL's default, which the fixture's glPopAttrib would not restore.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

TEST_F(Readback, DepthGoesIntoAPowerOfTwoDepthTextureOnTheGlSide) {
    // Four quarters of different depth inside the rectangle, the far plane around it.
    const int left = 40, bottom = 30, w = 300, h = 200;
    paint(oglReadback::depthbuf, 0, 0, 900, 750, 255);
    const int quarter[2][2] = {{25, 76}, {153, 229}}; // [upper][right]
    for (int upper = 0; upper < 2; upper++)
        for (int right = 0; right < 2; right++)
            paint(oglReadback::depthbuf, left + right * w / 2, bottom + upper * h / 2, w / 2, h / 2,
                  quarter[upper][right]);
    oglReadback r;
    r.read(left, bottom, w, h, oglReadback::depthbuf);
    oglTexture* tex = makeTex(r);
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), tex->handle);
    // Sides are rounded up to the next power of two: 300 to 512 and 200 to 256. The rectangle
    // fills the lower-left corner.
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 512);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), 256);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_DEPTH_COMPONENT);
    EXPECT_GT(levelParameter(0, GL_TEXTURE_DEPTH_SIZE), 0);
    // There is no second level, so the minifying filter must be one that needs no mipmaps.
    EXPECT_EQ(levelParameter(1, GL_TEXTURE_WIDTH), 0);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_COMPARE_MODE), GL_NONE);

    // Unbound first, so that the binding found after readTex is its own doing.
    glBindTexture(GL_TEXTURE_2D, 0);
    r.readTex(tex);
    EXPECT_EQ(GLuint(integer(GL_TEXTURE_BINDING_2D)), tex->handle);
    EXPECT_FALSE(r.viaClient);
    EXPECT_FALSE(r.dataValid) << "the copy went through memory";
    const std::vector<int> texels = textureValues(oglReadback::depthbuf, 512, 256, w, h);
    // Counted, so that a wrong copy gives one failure instead of up to 60000.
    int wrong = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            wrong += texels[y * w + x] != quarter[y >= h / 2][x >= w / 2];
    EXPECT_EQ(wrong, 0) << "texels of the rectangle with the wrong depth";
}

TEST_F(Readback, StencilGoesThroughMemoryAsLuminance) {
    // Rows of 3 bytes, no multiple of the caller's unpack alignment (8),
    // which is put back afterwards.
    const int w = 3, h = 5;
    const std::vector<int> values = pattern(w, h, 17);
    paintPattern(oglReadback::stencilbuf, 10, 12, w, h, values);
    oglReadback r;
    r.read(10, 12, w, h, oglReadback::stencilbuf);
    EXPECT_TRUE(r.viaClient);
    oglTexture* tex = makeTex(r);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 4);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), 8);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_LUMINANCE8);

    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    r.readTex(tex);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 8);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EXPECT_TRUE(r.dataValid) << "the copy did not go through memory";
    EXPECT_EQ(textureValues(oglReadback::stencilbuf, 4, 8, w, h), values);

    // A stencil value n samples as luminance n / 255.
    std::vector<float> luminance(4 * 8);
    // The texture is 4 wide and the rectangle 3, so texel (2, 4) is element 18 here but element 14
    // of values.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_FLOAT, luminance.data());
    EXPECT_NEAR(luminance[0], values[0] / 255.0, 1e-6);
    EXPECT_NEAR(luminance[4 * 4 + 2], values[4 * w + 2] / 255.0, 1e-6);
}

TEST_F(Readback, DepthAndColourGoThroughMemoryOnlyAfterAStencilRead) {
    const int w = 16, h = 8;
    for (buftype kind : {oglReadback::depthbuf, oglReadback::colorbuf})
        for (bool afterStencil : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "kind " << kind << (afterStencil ? " after a stencil read" : ""));
            oglReadback r;
            // The switch to memory sticks to the reader: one stencil pixel, not even fetched, is
            // enough to send its later depth and colour reads that way. A fresh reader per case
            // keeps the cases apart.
            if (afterStencil)
                r.read(0, 0, 1, 1, oglReadback::stencilbuf);
            const std::vector<int> values = pattern(w, h, 5 * kind + afterStencil);
            paintPattern(kind, 100, 120, w, h, values);
            r.read(100, 120, w, h, kind);
            EXPECT_EQ(r.viaClient, afterStencil);
            oglTexture* tex = makeTex(r);
            r.readTex(tex);
            EXPECT_EQ(r.dataValid, afterStencil);
            EXPECT_EQ(textureValues(kind, w, h, w, h), values);
        }
}

// One is already a power of two, so the texture must not be rounded up to 2 x 2.
TEST_F(Readback, OnePixelGivesAOnePixelTexture) {
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.name);
        paint(k.kind, 300, 310, 1, 1, 99);
        oglReadback r;
        r.read(300, 310, 1, 1, k.kind);
        oglTexture* tex = makeTex(r);
        EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 1);
        EXPECT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), 1);
        r.readTex(tex);
        EXPECT_EQ(textureValues(k.kind, 1, 1, 1, 1), std::vector<int>{99});
    }
}

using ReadbackFailures = Readback;

TEST_F(ReadbackFailures, UnknownKindAndGLErrorsAreFatal) {
    // This style starts the test program anew for each death, so the child has a GL context of its
    // own instead of a forked copy of the parent's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(oglReadback().read(0, 0, 1, 1, static_cast<buftype>(3)),
                ::testing::KilledBySignal(SIGABRT), "^$");
    EXPECT_EXIT(
        {
            glEnable(GL_TEXTURE_2D + 12345);
            oglReadback().read(0, 0, 1, 1, oglReadback::colorbuf);
        },
        ::testing::KilledBySignal(SIGABRT),
        "^FATAL OpenGL Error in before oglReadback read: invalid enumerant\n$");
    // A negative width passes read and fails in getData, where glReadPixels is called.
    EXPECT_EXIT(
        {
            oglReadback r;
            r.read(0, 0, -1, 1, oglReadback::colorbuf);
            r.getData();
        },
        ::testing::KilledBySignal(SIGABRT), "^FATAL OpenGL Error in oglReadback glReadPixels: ");
    // A rectangle larger than the texture it is copied into.
    for (buftype kind : {oglReadback::depthbuf, oglReadback::stencilbuf}) {
        const char* label = kind == oglReadback::stencilbuf
                                ? "^FATAL OpenGL Error in oglReadback glTexSubImage2D: "
                                : "^FATAL OpenGL Error in oglReadback glCopyTexSubImage2D: ";
        // The texture keeps the 1 x 1 size of the read it was made from; the second read changes
        // the rectangle to 2 x 2, which GL refuses to copy into it. The label shows which path was
        // taken.
        EXPECT_EXIT(
            {
                oglReadback r;
                r.read(0, 0, 1, 1, kind);
                oglTexture* tex = r.makeTex();
                r.read(0, 0, 2, 2, kind);
                r.readTex(tex);
            },
            ::testing::KilledBySignal(SIGABRT), label);
    }
}

} // namespace
