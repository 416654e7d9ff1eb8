// Textures: the arithmetic (powers of two, texel reordering, the two-lane box
// filter) on its own, and the uploads against the real driver, read back with
// glGetTexImage level by level; the textured quad is drawn into the window and
// read back as pixels.
#include "ogl/texture.h"

#include "support/gl_window.h"

#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <new>
#include <random>
#include <utility>
#include <vector>

// Allocation failure on demand, for the constructor's clean-up path: while
// failFrom is set, the next allocation of at least that many bytes throws.
// Every form of new and delete is replaced so that they stay paired (also
// under AddressSanitizer, which checks that they match).
static std::size_t failFrom = 0;

static void* allocate(std::size_t n) {
    if (failFrom && n >= failFrom) {
        failFrom = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

static void* allocateOrNull(std::size_t n) noexcept {
    try {
        return allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocateOrNull(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocateOrNull(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using Bytes = std::vector<unsigned char>;

// ---------------------------------------------------------------- arithmetic

TEST(TextureMath, RoundUpGivesTheSmallestPowerOfTwoNotBelow) {
    const struct {
        int n, expected;
    } cases[] = {{0, 1}, {1, 1}, {-7, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 8}, {300, 512}, {512, 512}};
    for (const auto& c : cases)
        EXPECT_EQ(roundUp(c.n), c.expected) << "n = " << c.n;
}

TEST(TextureMath, ConversionsReorderEachTexelAndStopAtTheCount) {
    const Bytes source = {10, 20, 30, 40, 1, 2, 3, 4, 99, 98, 97, 96};
    const struct {
        void (*convert)(unsigned char*, const unsigned char*, int);
        const char* name;
        Bytes twoTexels; // the first two texels, converted
    } cases[] = {
        {convertBGRAtoRGBA, "BGRA", {30, 20, 10, 40, 3, 2, 1, 4}},
        {convertARGBtoRGBA, "ARGB", {20, 30, 40, 10, 2, 3, 4, 1}},
    };
    const unsigned char untouched = 0xEE;
    for (const auto& c : cases) {
        Bytes out(source.size(), untouched);
        c.convert(out.data(), source.data(), 2);
        Bytes expected = c.twoTexels;
        expected.insert(expected.end(), 4, untouched); // the third texel is beyond the count
        EXPECT_EQ(out, expected) << c.name;
        for (int count : {0, -1, -100}) {
            Bytes none(source.size(), untouched);
            c.convert(none.data(), source.data(), count);
            EXPECT_EQ(none, Bytes(source.size(), untouched)) << c.name << " count " << count;
        }
    }
}

// The plain per-byte rounded average of four texels.
unsigned int averageBytes(unsigned int a, unsigned int b, unsigned int c, unsigned int d) {
    unsigned int out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        unsigned int sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF) +
                           ((d >> shift) & 0xFF);
        out |= ((sum + 2) / 4) << shift;
    }
    return out;
}

TEST(TextureMath, FastRowRoundsEveryByteLaneLikeThePlainFormula) {
    // Four bytes and their rounded average: halves go up, quarters go down,
    // and the largest sums stay inside their lane.
    const struct {
        std::array<unsigned int, 4> bytes;
        unsigned int average;
    } cases[] = {
        {{1, 2, 2, 2}, 2},           {{1, 1, 2, 2}, 2},       {{1, 1, 1, 2}, 1},
        {{0, 0, 0, 1}, 0},           {{0, 0, 1, 1}, 1},       {{255, 255, 255, 255}, 255},
        {{255, 255, 255, 254}, 255}, {{0, 255, 0, 255}, 128}, {{0, 0, 0, 0}, 0},
        {{3, 3, 3, 2}, 3},
    };
    const int n = sizeof cases / sizeof cases[0];
    // Word i carries case (i + lane) in each byte lane, so every case meets every lane.
    for (int i = 0; i < n; i++) {
        unsigned int words[4] = {0, 0, 0, 0}, expected = 0;
        for (int lane = 0; lane < 4; lane++) {
            const auto& c = cases[(i + lane) % n];
            for (int w = 0; w < 4; w++)
                words[w] |= c.bytes[w] << (8 * lane);
            expected |= c.average << (8 * lane);
        }
        const unsigned int first[2] = {words[2], words[3]}, second[2] = {words[0], words[1]};
        unsigned int out = 0;
        oglBuildFastRow(1, first, second, &out);
        EXPECT_EQ(out, expected) << "case " << i;
        EXPECT_EQ(out, averageBytes(words[0], words[1], words[2], words[3])) << "case " << i;
    }
}

TEST(TextureMath, FastRowAveragesTheTwoTexelPairsBelowEachOutputTexel) {
    std::mt19937 random(20240611);
    const int n = 37;
    const unsigned int guard = 0xDEADBEEF;
    for (int round = 0; round < 50; round++) {
        std::vector<unsigned int> first(2 * n), second(2 * n), out(n + 1, guard);
        for (int i = 0; i < 2 * n; i++) {
            first[i] = random();
            second[i] = random();
        }
        oglBuildFastRow(n, first.data(), second.data(), out.data());
        for (int j = 0; j < n; j++)
            ASSERT_EQ(out[j], averageBytes(first[2 * j], first[2 * j + 1], second[2 * j],
                                           second[2 * j + 1]))
                << "round " << round << " texel " << j;
        EXPECT_EQ(out[n], guard) << "wrote past the row";
    }
}

// ------------------------------------------------------------ through the GL

struct Size {
    int width, height;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

std::ostream& operator<<(std::ostream& os, const Size& s) {
    return os << s.width << " x " << s.height;
}

GLint levelParameter(int level, GLenum name) {
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
    return value;
}

Size levelSize(int level) {
    return Size{levelParameter(level, GL_TEXTURE_WIDTH), levelParameter(level, GL_TEXTURE_HEIGHT)};
}

GLint textureParameter(GLenum name) {
    GLint value = -1;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// One level of the bound texture, rows packed with no padding.
Bytes levelImage(int level, GLenum format, int bytesPerTexel) {
    const Size size = levelSize(level);
    Bytes image(static_cast<size_t>(size.width) * size.height * bytesPerTexel);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, image.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    return image;
}

// The next level by the 2 x 2 box filter, rounding halves up; odd sides drop
// their last row and column.
Bytes halve(const Bytes& image, Size size, int components) {
    const Size half{size.width / 2, size.height / 2};
    Bytes out(static_cast<size_t>(half.width) * half.height * components);
    for (int y = 0; y < half.height; y++)
        for (int x = 0; x < half.width; x++)
            for (int k = 0; k < components; k++) {
                auto at = [&](int dx, int dy) {
                    return image[((2 * y + dy) * size.width + 2 * x + dx) * components + k];
                };
                out[(y * half.width + x) * components + k] =
                    static_cast<unsigned char>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
            }
    return out;
}

Bytes randomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

::testing::AssertionResult bytesNear(const Bytes& actual, const Bytes& expected, int tolerance) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " bytes instead of " << expected.size();
    for (size_t i = 0; i < actual.size(); i++)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << "byte " << i << " is " << int(actual[i])
                                                 << " instead of " << int(expected[i]);
    return ::testing::AssertionSuccess();
}

// Textures made here are deleted at the end of each test, which must leave
// no GL error behind.
class Textures : public GLTest {
protected:
    std::vector<oglTexture*> made;

    oglTexture* make(const unsigned char* pixels, int width, int height, oglTexture_t kind,
                     int format = GL_RGBA, int type = GL_UNSIGNED_BYTE, int internal = GL_RGBA8,
                     int wrap = GL_REPEAT) {
        made.push_back(new oglTexture(pixels, width, height, kind, format, type, internal, wrap,
                                      GL_TEXTURE_2D));
        return made.back();
    }

    void TearDown() override {
        for (oglTexture* t : made) {
            glDeleteTextures(1, &t->handle);
            delete t;
        }
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
};

TEST_F(Textures, SquareRgbaMipmapsHalveWithTheFastFilterDownToOneTexel) {
    // Odd sides show the fast builder at work: gluBuild2DMipmaps would scale
    // a 3 x 3 or 5 x 5 image to a power of two first.
    for (int side : {1, 2, 3, 4, 5, 8}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        Size size{side, side};
        Bytes image = randomBytes(static_cast<size_t>(side) * side * 4, 7 + side);
        if (side == 4) {
            // The top-left 2 x 2 block: red 1, 2, 2, 2; green 1, 1, 2, 2; blue 1, 1, 1, 2.
            const unsigned char block[4][4] = {
                {1, 1, 1, 255}, {2, 1, 1, 255}, {2, 2, 1, 255}, {2, 2, 2, 255}};
            const int at[4] = {0, 1, 4, 5};
            for (int i = 0; i < 4; i++)
                std::copy(block[i], block[i] + 4, image.begin() + 4 * at[i]);
        }
        const Bytes original = image;
        make(image.data(), side, side, oglTexture_mipmap);
        EXPECT_EQ(image, original) << "the caller's pixels were changed";
        int level = 0;
        for (; size.width > 0; level++) {
            EXPECT_EQ(levelSize(level), size) << "level " << level;
            EXPECT_EQ(levelImage(level, GL_RGBA, 4), image) << "level " << level;
            EXPECT_EQ(levelParameter(level, GL_TEXTURE_INTERNAL_FORMAT), GL_RGBA8);
            if (side == 4 && level == 1) {
                EXPECT_EQ(Bytes(image.begin(), image.begin() + 4), (Bytes{2, 2, 1, 255}));
            }
            image = halve(image, size, 4);
            size = Size{size.width / 2, size.height / 2};
        }
        EXPECT_EQ(levelSize(level).width, 0) << "a level beyond 1 x 1";
    }
}

TEST_F(Textures, NonSquareRgbaMipmapsTakeGluBuild2DMipmaps) {
    // gluBuild2DMipmaps keeps a side of 1 while the other goes on halving;
    // the fast builder would stop at 1 x 2 or make a 1 x 0 level.
    const struct {
        Size size;
        std::vector<Size> levels;
    } cases[] = {
        {{2, 4}, {{2, 4}, {1, 2}, {1, 1}}},
        {{4, 2}, {{4, 2}, {2, 1}, {1, 1}}},
        {{8, 2}, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size);
        const Bytes image = randomBytes(static_cast<size_t>(c.size.width) * c.size.height * 4, 3);
        make(image.data(), c.size.width, c.size.height, oglTexture_mipmap);
        for (size_t level = 0; level < c.levels.size(); level++)
            EXPECT_EQ(levelSize(int(level)), c.levels[level]) << "level " << level;
        EXPECT_EQ(levelSize(int(c.levels.size())).width, 0);
        EXPECT_EQ(levelImage(0, GL_RGBA, 4), image);
        EXPECT_TRUE(bytesNear(levelImage(1, GL_RGBA, 4), halve(image, c.size, 4), 1));
    }
}

TEST_F(Textures, LuminanceBlobMipmapsTakeGluBuild2DMipmapsWithAllLevels) {
    // A soft dark disc on a bright ground, one byte per texel: the fast
    // builder, which filters 4-byte texels, would scramble level 1.
    const int side = 32;
    Bytes blob(side * side);
    for (int y = 0; y < side; y++)
        for (int x = 0; x < side; x++) {
            const double d = std::hypot(x - side / 2.0, y - side / 2.0) / side;
            blob[y * side + x] = static_cast<unsigned char>(d < 0.2   ? 51
                                                            : d > 0.4 ? 255
                                                                      : 51 + (d - 0.2) * 1020);
        }
    make(blob.data(), side, side, oglTexture_mipmap, GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_LUMINANCE8,
         GL_CLAMP_TO_EDGE);
    for (int level = 0, s = side; level <= 5; level++, s /= 2) {
        EXPECT_EQ(levelSize(level), (Size{s, s})) << "level " << level;
        EXPECT_EQ(levelParameter(level, GL_TEXTURE_INTERNAL_FORMAT), GL_LUMINANCE8);
    }
    EXPECT_EQ(levelSize(6).width, 0);
    EXPECT_EQ(levelImage(0, GL_LUMINANCE, 1), blob);
    EXPECT_TRUE(bytesNear(levelImage(1, GL_LUMINANCE, 1), halve(blob, Size{side, side}, 1), 1));
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
}

TEST_F(Textures, BgraTexelsArriveReorderedToRgba) {
    // Texel i holds the bytes (10 + i, 20 + i, 30 + i, 40 + i) in memory.
    // GL_UNSIGNED_BYTE reads them as B, G, R, A; the packed reversed type as
    // A, R, G, B, which the GL itself would not do.
    const struct {
        int type;
        oglTexture_t kind;
        Size size;
        std::array<int, 4> order; // destination byte k comes from source byte order[k]
    } cases[] = {
        {GL_UNSIGNED_BYTE, oglTexture_linear, {4, 2}, {2, 1, 0, 3}},
        {GL_UNSIGNED_BYTE, oglTexture_mipmap, {2, 2}, {2, 1, 0, 3}},
        {GL_UNSIGNED_INT_8_8_8_8_REV, oglTexture_linear, {4, 2}, {1, 2, 3, 0}},
        {GL_UNSIGNED_INT_8_8_8_8_REV, oglTexture_mipmap, {2, 2}, {1, 2, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.kind);
        const int texels = c.size.width * c.size.height;
        Bytes source, expected;
        for (int i = 0; i < texels; i++)
            for (int k = 0; k < 4; k++)
                source.push_back(static_cast<unsigned char>(10 * (k + 1) + i));
        for (int i = 0; i < texels; i++)
            for (int k = 0; k < 4; k++)
                expected.push_back(source[4 * i + c.order[k]]);
        make(source.data(), c.size.width, c.size.height, c.kind, GL_BGRA, c.type);
        EXPECT_EQ(levelImage(0, GL_RGBA, 4), expected);
        if (c.kind == oglTexture_mipmap) {
            EXPECT_EQ(levelImage(1, GL_RGBA, 4), halve(expected, c.size, 4));
        }
    }
    // The example texel on its own.
    const unsigned char bgra[4] = {10, 20, 30, 40};
    make(bgra, 1, 1, oglTexture_nearest, GL_BGRA, GL_UNSIGNED_BYTE);
    EXPECT_EQ(levelImage(0, GL_RGBA, 4), (Bytes{30, 20, 10, 40}));
    make(bgra, 1, 1, oglTexture_nearest, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
    EXPECT_EQ(levelImage(0, GL_RGBA, 4), (Bytes{20, 30, 40, 10}));
}

TEST_F(Textures, EachKindSetsItsFiltersAndLevels) {
    // A kind outside the three sets no filters, so the GL's defaults stay.
    const struct {
        oglTexture_t kind;
        GLint mag, min;
        bool mipmaps;
    } cases[] = {
        {oglTexture_nearest, GL_NEAREST, GL_NEAREST, false},
        {oglTexture_linear, GL_LINEAR, GL_LINEAR, false},
        {oglTexture_mipmap, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true},
        {static_cast<oglTexture_t>(3), GL_LINEAR, GL_NEAREST_MIPMAP_LINEAR, false},
    };
    const Bytes image = randomBytes(2 * 2 * 4, 11);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        make(image.data(), 2, 2, c.kind);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), c.mag);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), c.min);
        EXPECT_EQ(levelSize(1).width, c.mipmaps ? 1 : 0);

        // The same filters re-applied to a texture whose filters were changed.
        const bool known = c.kind <= oglTexture_mipmap;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        oglTextureType(c.kind, GL_TEXTURE_2D);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), known ? c.mag : GL_NEAREST);
        EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER),
                  known ? c.min : GL_NEAREST_MIPMAP_NEAREST);
    }
}

TEST_F(Textures, WrapModeAppliesToBothAxes) {
    const Bytes image = randomBytes(4 * 4 * 4, 5);
    for (GLint wrap : {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_BORDER}) {
        make(image.data(), 4, 4, oglTexture_linear, GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8, wrap);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), wrap);
        EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), wrap);
    }
}

TEST_F(Textures, InvalidWrapModeIsSwallowedAndLeavesTheUploadIntact) {
    const Bytes image = randomBytes(4 * 4 * 4, 6);
    make(image.data(), 4, 4, oglTexture_nearest, GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8, GL_LINEAR);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(levelImage(0, GL_RGBA, 4), image);
}

TEST_F(Textures, NewTextureStaysBoundAndNullPixelsGiveItsSize) {
    oglTexture* linear = make(nullptr, 64, 32, oglTexture_linear);
    EXPECT_NE(linear->handle, 0u);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), linear->handle);
    EXPECT_EQ(levelSize(0), (Size{64, 32}));

    oglTexture* mipmap = make(nullptr, 8, 8, oglTexture_mipmap);
    EXPECT_NE(mipmap->handle, linear->handle);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), mipmap->handle);
    EXPECT_EQ(levelSize(3), (Size{1, 1}));
}

TEST_F(Textures, NarrowRowsUploadWithoutPadding) {
    // Rows of 3 one-byte texels, with guard bytes after the image. The
    // caller's unpack alignment (8 here) is put back afterwards.
    const Size size{3, 5};
    Bytes image = randomBytes(size.width * size.height, 9);
    Bytes guarded = image;
    guarded.insert(guarded.end(), 64, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    make(guarded.data(), size.width, size.height, oglTexture_nearest, GL_LUMINANCE,
         GL_UNSIGNED_BYTE, GL_LUMINANCE8);
    EXPECT_EQ(levelImage(0, GL_LUMINANCE, 1), image);

    // Through gluBuild2DMipmaps, which scales the image: an even grey stays
    // even unless the guard bytes were read in.
    Bytes grey(size.width * size.height, 200);
    grey.insert(grey.end(), 64, 0);
    make(grey.data(), size.width, size.height, oglTexture_mipmap, GL_LUMINANCE, GL_UNSIGNED_BYTE,
         GL_LUMINANCE8);
    for (int level = 0; levelSize(level).width > 0; level++) {
        const Bytes texels = levelImage(level, GL_LUMINANCE, 1);
        EXPECT_TRUE(bytesNear(texels, Bytes(texels.size(), 200), 1)) << "level " << level;
    }
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 8);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

TEST_F(Textures, UploadFailureDeletesTheTextureNameAndPassesTheExceptionOn) {
    GLuint before = 0;
    glGenTextures(1, &before);
    glBindTexture(GL_TEXTURE_2D, before);
    // The scratch block of an upload without pixels is the first allocation
    // of that size.
    failFrom = 64 * 64 * 4;
    EXPECT_THROW(oglTexture(nullptr, 64, 64, oglTexture_linear, GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8,
                            GL_REPEAT, GL_TEXTURE_2D),
                 std::bad_alloc);
    failFrom = 0; // in case the upload never asked for that much
    // The new name was bound in place of the old; deleting it unbinds it.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    GLuint after = 0;
    glGenTextures(1, &after);
    for (GLuint name = before + 1; name < after; name++)
        EXPECT_FALSE(glIsTexture(name)) << "texture " << name << " survived";
    glDeleteTextures(1, &before);
    glDeleteTextures(1, &after);
}

using TextureCheckpoints = Textures;

TEST_F(TextureCheckpoints, ErrorsBeforeOrFromTheUploadAreFatalWithTheirLabel) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const unsigned char texel[4] = {1, 2, 3, 4};
    EXPECT_EXIT(
        {
            glEnable(GL_TEXTURE_2D + 12345);
            make(texel, 1, 1, oglTexture_linear);
        },
        ::testing::KilledBySignal(SIGABRT),
        "^FATAL OpenGL Error in before texture data upload \\(oglUploadTexture2D\\): invalid "
        "enumerant\n$");
    EXPECT_EXIT(make(texel, 1, 1, oglTexture_linear, GL_RGBA, GL_UNSIGNED_BYTE, 12345),
                ::testing::KilledBySignal(SIGABRT),
                "^FATAL OpenGL Error in after texture data upload \\(oglUploadTexture2D\\): ");
}

// The quad covers window pixels 100..299 across and 100..399 up; a 2 x 2
// nearest texture puts one colour in each quarter.
class TexturedQuad : public Textures {
protected:
    void SetUp() override {
        Textures::SetUp();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, 900, 0, 750, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glViewport(0, 0, 900, 750);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 1);
        // Texels bottom row first: red, green, then blue, white.
        const unsigned char texels[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                          0,   0, 255, 255, 255, 255, 255, 255};
        quad = make(texels, 2, 2, oglTexture_nearest);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    void TearDown() override {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glPopAttrib();
        Textures::TearDown();
    }

    void expectTheQuadDrawn() {
        EXPECT_TRUE(colorNear(readPixel(150, 175), RGBA{255, 0, 0, 255}, 0));
        EXPECT_TRUE(colorNear(readPixel(250, 175), RGBA{0, 255, 0, 255}, 0));
        EXPECT_TRUE(colorNear(readPixel(150, 325), RGBA{0, 0, 255, 255}, 0));
        EXPECT_TRUE(colorNear(readPixel(250, 325), RGBA{255, 255, 255, 255}, 0));
        EXPECT_TRUE(colorNear(readPixel(100, 100), RGBA{255, 0, 0, 255}, 0));
        EXPECT_TRUE(colorNear(readPixel(299, 399), RGBA{255, 255, 255, 255}, 0));
        for (auto [x, y] : {std::pair{99, 200}, {300, 200}, {200, 99}, {200, 400}})
            EXPECT_TRUE(colorNear(readPixel(x, y), RGBA{0, 0, 0, 255}, 0)) << x << ", " << y;
    }

    oglTexture* quad = nullptr;
    const qel::Vector3dT<double> c01{100, 400, 0}, c11{300, 400, 0}, c00{100, 100, 0},
        c10{300, 100, 0};
};

TEST_F(TexturedQuad, WithATextureBindsItAndLeavesTexturingOn) {
    oglTextureQuad(*quad, c01, c11, c00, c10);
    expectTheQuadDrawn();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), quad->handle);
}

TEST_F(TexturedQuad, OnItsOwnUsesTheCallersTexture) {
    glBindTexture(GL_TEXTURE_2D, quad->handle);
    glEnable(GL_TEXTURE_2D);
    oglTextureQuad(c01, c11, c00, c10);
    expectTheQuadDrawn();

    // Without texturing it is a plain quad in the current colour.
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.5f, 0.5f, 0.5f, 1);
    oglTextureQuad(c01, c11, c00, c10);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(greyNear(readPixel(150, 175), 128, 1));
    EXPECT_TRUE(greyNear(readPixel(250, 325), 128, 1));
}

} // namespace
