// Frame-buffer read-back: copies a rectangle of the depth, stencil or colour
// buffer into a texture (on the GL side where it can) or into client memory.
// read() only records what to read; getData() reads into memory at most once
// per read(); readTex() copies into a texture; makeTex() makes one that fits.
#pragma once

class oglTexture;

class oglReadback {
public:
    enum buftype { depthbuf = 0, stencilbuf = 1, colorbuf = 2 };

    int left = 0, bottom = 0; // lower-left corner, window pixels
    int width = 0, height = 0;
    buftype kind = depthbuf;
    unsigned int pixelType = 0;    // pixel type for the kind
    unsigned int texFormat = 0;    // texture-side pixel format for the kind
    unsigned int texInternal = 0;  // internal format of textures made for the kind
    unsigned char* data = nullptr; // client-memory pixels, owned
    int dataBytes = 0;             // capacity of data; only ever grows
    bool viaClient = false;        // copy into textures through client memory
    bool dataValid = false;        // data holds the pixels of the current read

    oglReadback() = default;
    ~oglReadback();
    oglReadback(const oglReadback&) = delete;
    oglReadback& operator=(const oglReadback&) = delete;

    void read(int left, int bottom, int width, int height, buftype kind);
    unsigned char* getData();
    void readTex(oglTexture* texture);
    oglTexture* makeTex();
    // True when texture has the size makeTex gives the current rectangle,
    // so that readTex fills exactly the part that texture coordinates map.
    bool fits(const oglTexture& texture) const;
};
