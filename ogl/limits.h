// What the driver can draw and copy at most, asked once: a window may be
// larger than that (stretched over a span of monitors), and then the program
// draws and copies only the part that fits, from the bottom left.
#pragma once

struct oglLimits {
    int textureSize;                   // GL_MAX_TEXTURE_SIZE, either side
    int viewportWidth, viewportHeight; // GL_MAX_VIEWPORT_DIMS
};

// The current context's limits, asked at the first call (the program has one
// context for good).
const oglLimits& oglDriverLimits();
