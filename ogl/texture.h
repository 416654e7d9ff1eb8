// Textures: the handle oglTexture that creates a GL texture and fills it in
// one step, the kinds oglTexture_t that fix filtering and mipmapping, the
// upload routine behind it (pixel-order conversions, a fast 2 x 2 box-filter
// mipmap builder, wrap mode), rounding to powers of two, and a textured quad.
#pragma once

#include "qel/vector.h"

enum oglTexture_t {
    oglTexture_nearest = 0, // nearest filtering, level 0 only
    oglTexture_linear = 1,  // linear filtering, level 0 only
    oglTexture_mipmap = 2,  // linear magnification, trilinear minification, all levels
};

// One GL texture object. No destructor: a user that drops a texture calls
// glDeleteTextures on handle itself, then frees the object.
class oglTexture {
public:
    unsigned int handle;
    int width, height; // of level 0, as made

    // Generates the texture, binds it to target and uploads the pixels (which
    // may be null). The texture stays bound.
    oglTexture(const unsigned char* pixels, int width, int height, oglTexture_t kind, int srcFormat,
               int srcType, int internalFormat, int wrap, int target);
};

// Fills the texture bound to target (same arguments as the constructor).
void oglUploadTexture2D(const unsigned char* pixels, int width, int height, oglTexture_t kind,
                        int srcFormat, int srcType, int internalFormat, int wrap, int target);
// Sets the filters of the texture bound to target for the kind.
void oglTextureType(oglTexture_t kind, unsigned int target);

// gluBuild2DMipmaps' argument list, for square images of 4-byte texels.
extern "C" void oglBuildFast2DMipmaps(int target, int internalFormat, int width, int height,
                                      int format, int type, const void* pixels);
// One row of the next level: out[j] averages two texels of each source row.
void oglBuildFastRow(int n, const unsigned int* first, const unsigned int* second,
                     unsigned int* out);

void convertBGRAtoRGBA(unsigned char* dst, const unsigned char* src, int count);
void convertARGBtoRGBA(unsigned char* dst, const unsigned char* src, int count);

// The smallest power of two not below n; 1 for n of 1 or less.
int roundUp(int n);

// A quad with the corners at texture coordinates (0,1), (1,1), (0,0), (1,0).
void oglTextureQuad(const qel::Vector3dT<double>& c01, const qel::Vector3dT<double>& c11,
                    const qel::Vector3dT<double>& c00, const qel::Vector3dT<double>& c10);
// The same quad with texture bound and 2D texturing left enabled.
void oglTextureQuad(const oglTexture& texture, const qel::Vector3dT<double>& c01,
                    const qel::Vector3dT<double>& c11, const qel::Vector3dT<double>& c00,
                    const qel::Vector3dT<double>& c10);
