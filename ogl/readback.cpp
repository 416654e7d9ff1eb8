// Frame-buffer read-back (readback.h). Depth and colour rectangles go into
// textures without leaving the GL; the stencil buffer cannot be copied that
// way, so it is read into memory as bytes and uploaded as luminance. Reads
// into memory happen at most once per read(), into a buffer that only grows.
#include "ogl/readback.h"

#include "ogl/check.h"
#include "ogl/texture.h"

#include <GL/glew.h>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {

// How each buffer kind is read and what its textures look like, by buftype.
struct kindFormat {
    unsigned int readFormat; // format for glReadPixels
    unsigned int pixelType;
    int bytesPerPixel;
    unsigned int texFormat;
    unsigned int texInternal;
};

const kindFormat kKinds[] = {
    {GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT},
    {GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, 1, GL_LUMINANCE, GL_LUMINANCE8},
    {GL_RGBA, GL_UNSIGNED_BYTE, 4, GL_RGBA, GL_RGBA8},
};

} // namespace

oglReadback::~oglReadback() {
    delete[] data;
}

void oglReadback::read(int left_, int bottom_, int width_, int height_, buftype kind_) {
    oglCheck("before oglReadback read");
    kind = kind_;
    left = left_;
    bottom = bottom_;
    width = width_;
    height = height_;
    dataValid = false;
    if (kind < depthbuf || kind > colorbuf)
        abort();
    pixelType = kKinds[kind].pixelType;
    texFormat = kKinds[kind].texFormat;
    texInternal = kKinds[kind].texInternal;
    if (kind == stencilbuf)
        viaClient = true;
}

unsigned char* oglReadback::getData() {
    const int needed = width * height * kKinds[kind].bytesPerPixel;
    if (needed > dataBytes) {
        unsigned char* larger = new unsigned char[needed];
        delete[] data;
        data = larger;
        dataBytes = needed;
    } else if (dataValid) {
        return data;
    }
    dataValid = true;
    // The buffer holds rows with no padding; the GL's default pack alignment
    // of 4 would pad rows that are not a multiple of 4 bytes long (narrow
    // stencil or depth rectangles) and write past the end of the buffer.
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(left, bottom, width, height, kKinds[kind].readFormat, pixelType, data);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    oglCheck("oglReadback glReadPixels");
    return data;
}

void oglReadback::readTex(oglTexture* texture) {
    glBindTexture(GL_TEXTURE_2D, texture->handle);
    if (viaClient) {
        const unsigned char* pixels = getData();
        // Rows in memory are packed with no padding, as getData reads them.
        GLint unpackAlignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, texFormat, pixelType, pixels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        oglCheck("oglReadback glTexSubImage2D");
    } else {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, left, bottom, width, height);
        oglCheck("oglReadback glCopyTexSubImage2D");
    }
}

bool oglReadback::fits(const oglTexture& texture) const {
    return texture.width == roundUp(width) && texture.height == roundUp(height);
}

oglTexture* oglReadback::makeTex() {
    const int texWidth = roundUp(width), texHeight = roundUp(height);
    // Only the rectangle's texels are ever filled (by readTex); the block just
    // gives the upload a source of the right size.
    std::vector<unsigned char> block(static_cast<std::size_t>(texWidth) * texHeight *
                                     kKinds[kind].bytesPerPixel);
    return new oglTexture(block.data(), texWidth, texHeight, oglTexture_linear, texFormat,
                          pixelType, texInternal, GL_CLAMP_TO_EDGE, GL_TEXTURE_2D);
}
