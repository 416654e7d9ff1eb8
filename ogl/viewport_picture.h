// A picture made on the processor, put over the current viewport pixel for
// pixel through a texture kept from frame to frame: on llvmpipe a texture
// upload and one quad cost well under what glDrawPixels takes for the same
// pixels, which it converts through its whole pixel path each time.
#pragma once

class oglViewportPicture {
public:
    oglViewportPicture() = default;
    oglViewportPicture(const oglViewportPicture&) = delete;
    oglViewportPicture& operator=(const oglViewportPicture&) = delete;

    // Puts w x h RGB pixels (three bytes each, rows bottom first, no row
    // padding) over the current viewport, which is that size, as
    // glDrawPixels at its corner would: unblended, untested, every pixel of
    // the viewport (within the scissor, when that is on) replaced. The
    // texture is made at the first call and again when the size changes. The
    // GL state it changes (program, enables, texture unit 0's binding and
    // environment, matrices and matrix mode, pixel storage, depth writes) is
    // put back.
    void draw(const unsigned char* rgb, int w, int h);
    // draw again with the pixels of the last call, not uploaded again.
    void drawAgain();

private:
    unsigned int texture = 0;
    int width = 0, height = 0; // the texture's, once made
};
