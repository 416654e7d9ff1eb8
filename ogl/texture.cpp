// Textures (texture.h): creating and filling GL texture objects, the texel
// reorderings that turn BGRA input into RGBA, and a mipmap builder of our own
// for square 4-byte images that averages two bytes per 32-bit addition instead
// of going through gluBuild2DMipmaps' general scaler.
#include "ogl/texture.h"

#include "ogl/check.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <cstddef>
#include <vector>

oglTexture::oglTexture(const unsigned char* pixels, int width, int height, oglTexture_t kind,
                       int srcFormat, int srcType, int internalFormat, int wrap, int target)
    : width(width), height(height) {
    handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(target, handle);
    try {
        oglUploadTexture2D(pixels, width, height, kind, srcFormat, srcType, internalFormat, wrap,
                           target);
    } catch (...) {
        glDeleteTextures(1, &handle);
        throw;
    }
}

static std::size_t texelBytes(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

void oglUploadTexture2D(const unsigned char* pixels, int width, int height, oglTexture_t kind,
                        int srcFormat, int srcType, int internalFormat, int wrap, int target) {
    oglCheck("before texture data upload (oglUploadTexture2D)");
    int format = srcFormat, type = srcType;
    // Scratch texels for an upload without pixels, or the RGBA copy of BGRA input.
    std::vector<unsigned char> block;
    const unsigned char* texels = pixels;
    if (!pixels) {
        block.resize(texelBytes(width, height));
        texels = block.data();
    } else if (format == GL_BGRA &&
               (type == GL_UNSIGNED_BYTE || type == GL_UNSIGNED_INT_8_8_8_8_REV)) {
        block.resize(texelBytes(width, height));
        void (*convert)(unsigned char*, const unsigned char*, int) =
            type == GL_UNSIGNED_BYTE ? convertBGRAtoRGBA : convertARGBtoRGBA;
        const std::size_t rowBytes = texelBytes(width, 1);
        for (int y = 0; y < height; y++)
            convert(block.data() + y * rowBytes, pixels + y * rowBytes, width);
        texels = block.data();
        format = GL_RGBA;
        type = GL_UNSIGNED_BYTE;
    }

    // Client rows carry no padding, whatever their length in bytes; the GL's
    // default unpack alignment of 4 would read rows that are not a multiple of
    // 4 bytes long (narrow luminance images) from the wrong place and past the
    // end of the pixels.
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (kind == oglTexture_mipmap && width == height && (format == GL_RGBA || format == GL_BGRA))
        oglBuildFast2DMipmaps(target, internalFormat, width, width, format, type, texels);
    else if (kind == oglTexture_mipmap)
        gluBuild2DMipmaps(target, internalFormat, width, height, format, type, texels);
    else
        glTexImage2D(target, 0, internalFormat, width, height, 0, format, type, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    oglCheck("after texture data upload (oglUploadTexture2D)");

    oglTextureType(kind, GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // A wrap mode or filter the GL refuses keeps the texture's default; the
    // upload itself succeeded, so the refusal is not worth stopping for.
    glGetError();
}

void oglTextureType(oglTexture_t kind, unsigned int target) {
    switch (kind) {
    case oglTexture_nearest:
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        break;
    case oglTexture_linear:
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        break;
    case oglTexture_mipmap:
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        break;
    }
}

extern "C" void oglBuildFast2DMipmaps(int target, int internalFormat, int width, int height,
                                      int format, int type, const void* pixels) {
    // Two blocks the size of level 0, used in turn as source and destination,
    // so the whole chain costs two allocations.
    const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned int> work[2] = {std::vector<unsigned int>(texels),
                                         std::vector<unsigned int>(texels)};
    const unsigned int* source = static_cast<const unsigned int*>(pixels);
    for (int level = 0;; level++) {
        glTexImage2D(target, level, internalFormat, width, height, 0, format, type, source);
        unsigned int* destination = source == work[0].data() ? work[1].data() : work[0].data();
        const int halfWidth = width / 2, halfHeight = height / 2;
        if (halfWidth == 0)
            break;
        for (int y = 0; y < halfHeight; y++)
            oglBuildFastRow(halfWidth, source + static_cast<std::size_t>(2 * y) * width,
                            source + static_cast<std::size_t>(2 * y + 1) * width,
                            destination + static_cast<std::size_t>(y) * halfWidth);
        source = destination;
        width = halfWidth;
        height = halfHeight;
    }
}

void oglBuildFastRow(int n, const unsigned int* first, const unsigned int* second,
                     unsigned int* out) {
    // Each 32-bit sum carries two byte lanes 16 bits apart; four bytes add up
    // to at most 1020, so no lane spills into the next. Bytes 1 and 3 are
    // pre-shifted by 2 so that their quarter lands back in place; the +2 per
    // lane (0x80 before that shift) rounds halves up.
    const unsigned int oddMask = 0x3FC03FC0u, evenMask = 0x00FF00FFu;
    for (int j = 0; j < n; j++) {
        const unsigned int a = second[2 * j], b = second[2 * j + 1];
        const unsigned int c = first[2 * j], d = first[2 * j + 1];
        const unsigned int hi = (((a >> 2) & oddMask) + ((b >> 2) & oddMask) +
                                 ((c >> 2) & oddMask) + ((d >> 2) & oddMask) + 0x00800080u) &
                                0xFF00FF00u;
        const unsigned int lo =
            (((a & evenMask) + (b & evenMask) + (c & evenMask) + (d & evenMask) + 0x00020002u) >>
             2) &
            evenMask;
        out[j] = hi + lo;
    }
}

void convertBGRAtoRGBA(unsigned char* dst, const unsigned char* src, int count) {
    for (int i = 0; i < count; i++, dst += 4, src += 4) {
        dst[0] = src[2];
        dst[1] = src[1];
        dst[2] = src[0];
        dst[3] = src[3];
    }
}

void convertARGBtoRGBA(unsigned char* dst, const unsigned char* src, int count) {
    for (int i = 0; i < count; i++, dst += 4, src += 4) {
        dst[0] = src[1];
        dst[1] = src[2];
        dst[2] = src[3];
        dst[3] = src[0];
    }
}

int roundUp(int n) {
    int power = 1;
    while (power < n)
        power *= 2;
    return power;
}

void oglTextureQuad(const qel::Vector3dT<double>& c01, const qel::Vector3dT<double>& c11,
                    const qel::Vector3dT<double>& c00, const qel::Vector3dT<double>& c10) {
    glBegin(GL_QUAD_STRIP);
    glTexCoord2f(0, 0);
    glVertex3d(c00.x, c00.y, c00.z);
    glTexCoord2f(1, 0);
    glVertex3d(c10.x, c10.y, c10.z);
    glTexCoord2f(0, 1);
    glVertex3d(c01.x, c01.y, c01.z);
    glTexCoord2f(1, 1);
    glVertex3d(c11.x, c11.y, c11.z);
    glEnd();
}

void oglTextureQuad(const oglTexture& texture, const qel::Vector3dT<double>& c01,
                    const qel::Vector3dT<double>& c11, const qel::Vector3dT<double>& c00,
                    const qel::Vector3dT<double>& c10) {
    glBindTexture(GL_TEXTURE_2D, texture.handle);
    glEnable(GL_TEXTURE_2D);
    oglTextureQuad(c01, c11, c00, c10);
}
