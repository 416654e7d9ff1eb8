// Off-screen frame buffers: a colour and a depth buffer of their own, so that
// a picture meant for a texture never depends on the window's size or on what
// covers it. The depth buffer may be swapped for a depth texture, which the
// drawing then fills directly, with no copy afterwards. Drivers without
// frame-buffer objects (or without blitting between them) report !available(),
// and their users draw into the window.
#pragma once

// Which frame buffers reads and draws go to; 0 is the window.
struct oglFramebufferBindings {
    unsigned int read;
    unsigned int draw;
};

class oglFramebuffer {
public:
    int width, height;
    unsigned int handle; // the frame-buffer object
    unsigned int colour; // its RGBA8 render buffer
    unsigned int depth;  // its 24-bit depth render buffer; 0 once a depth texture took its place
    unsigned int depthTexture = 0; // the depth texture drawn into, or 0

    // True when the driver offers frame-buffer objects and blitting between them.
    static bool available();
    // The current bindings, for putting them back later.
    static oglFramebufferBindings current();
    static void bind(const oglFramebufferBindings& bindings);

    // Makes a complete frame buffer of that size; fatal if the driver cannot.
    // The bindings are left as they were.
    oglFramebuffer(int width, int height);
    ~oglFramebuffer();
    oglFramebuffer(const oglFramebuffer&) = delete;
    oglFramebuffer& operator=(const oglFramebuffer&) = delete;

    // Reads and draws go to this frame buffer.
    void bind() const;
    // Draws depth into level 0 of texture (a GL_TEXTURE_2D of a depth format,
    // at least this buffer's size, which stays the caller's) from now on, in
    // place of the depth render buffer; fatal if the driver cannot. The
    // bindings are left as they were.
    void useDepthTexture(unsigned int texture);
    // Copies the colour buffer, pixel for pixel, to (x, y) of the current draw
    // frame buffer; the read binding is left as it was.
    void blitColour(int x, int y) const;
};
