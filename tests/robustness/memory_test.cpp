// Memory: ten thousand real frames cycling through every technique and
// debug view with the bodies animated. After a warm-up that has built every
// program, texture and buffer (every resolution included), the process's
// resident size and its live heap stay flat, no GL object is added, the
// shadow map's and the blob's textures keep their names, and the read-back
// buffer is reused, not regrown.
//
// The frames run in a 200 x 150 window: under llvmpipe a 900 x 750 frame
// costs two to three times as much, and nothing that could grow depends on
// the window's size (the shadow map has its own off-screen buffer).
#include "robust_support.h"

#include "app/display.h"
#include "live/settings.h"
#include "ogl/readback.h"
#include "scene/world.h"

#include <GL/glew.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using robust::setting;

// At least this many frames, in whole cycles, so that the memory is measured
// at the same point of the cycle both times.
const int kFrames = 10000;
// Cycles of the warm-up: the C library's and the driver's pools have
// reached their working size after them.
const int kWarmUpCycles = 10;
const int kWindowWidth = 200, kWindowHeight = 150;
// Growth allowed after the warm-up. The resident size is taken with the
// C library's free pages handed back, so heap fragmentation does not count;
// the live heap varies by a few hundred kilobytes with the blocks that the
// threads' allocation caches hold. A leak of a hundred bytes a frame would
// add a megabyte.
const long kResidentTolerance = 2 * 1024 * 1024;
const long kHeapTolerance = 1024 * 1024;

// The frames of one cycle: every technique with every combination of its
// switches at "High", the sphere model, then the same with the plane.
std::vector<setting> cycle() {
    std::vector<setting> frames;
    for (int model : {kModelSphere, kModelPlane})
        for (setting s : robust::everyView())
            if (s.resolution == kResolutionHigh) {
                s.model = model;
                s.animation = kAnimationFast;
                frames.push_back(s);
            }
    return frames;
}

class Memory : public robust::RobustTest {
protected:
    // Draws whole cycles of the frames, checked, with the bodies back at
    // seed 1 at every cycle's start so they stay in view.
    ::testing::AssertionResult run(const std::vector<setting>& frames, int cycles) {
        for (int c = 0; c < cycles; c++) {
            mainObject->initObjects();
            for (size_t i = 0; i < frames.size(); i++) {
                ::testing::AssertionResult drawn = drawChecked(frames[i], 1, false);
                if (!drawn)
                    return drawn << " (frame " << i << " of cycle " << c << ")";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The texture bound to unit 0 after a frame of the setting: the frame's
    // last texture, which the strip's drawing leaves in place.
    GLuint textureAfter(const setting& s) {
        EXPECT_TRUE(drawChecked(s, 1, false));
        GLint texture = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        return GLuint(texture);
    }
};

TEST_F(Memory, TenThousandFramesKeepMemoryAndGLObjectsFlat) {
    resizeWindow(kWindowWidth, kWindowHeight);
    const long residentAtStart = robust::residentBytes();

    // Warm-up: every view at every resolution, the textures' names, then
    // whole cycles at "High".
    for (const setting& s : robust::everyView())
        ASSERT_TRUE(drawChecked(s, 1, false));
    const setting shadowed{kTechniqueMaps, 0, kResolutionHigh, kModelSphere, kAnimationFast};
    const setting decal{kTechniqueDecal, 0, kResolutionHigh, kModelSphere, kAnimationFast};
    const GLuint shadowMap = textureAfter(shadowed), blob = textureAfter(decal);
    ASSERT_NE(shadowMap, 0u);
    ASSERT_NE(blob, 0u);
    ASSERT_NE(shadowMap, blob);
    const std::vector<setting> frames = cycle();
    ASSERT_TRUE(run(frames, kWarmUpCycles));
    const unsigned char* readbackData = mainObject->readback->data;
    const int readbackBytes = mainObject->readback->dataBytes;
    // "Show shadow map" has read the 512 x 512 16-bit depths into memory.
    EXPECT_EQ(readbackBytes, 512 * 512 * 2);
    const robust::glObjectCounts objects = robust::glObjectsInUse();
    const long residentAfterWarmUp = robust::residentBytes();
    const long heapAfterWarmUp = robust::liveHeapBytes();

    const int cycles = (kFrames + int(frames.size()) - 1) / int(frames.size());
    ASSERT_TRUE(run(frames, cycles));

    const long residentAtEnd = robust::residentBytes();
    const long heapAtEnd = robust::liveHeapBytes();
    std::printf("resident: %ld kB at start, %ld kB after the warm-up, %ld kB after %d frames; "
                "live heap: %ld kB after the warm-up, %ld kB at the end\n",
                residentAtStart / 1024, residentAfterWarmUp / 1024, residentAtEnd / 1024,
                cycles * int(frames.size()), heapAfterWarmUp / 1024, heapAtEnd / 1024);
    // The sanitizer's quarantine keeps freed blocks resident on purpose; its
    // count of live bytes stands in for the resident size there.
    if (!robust::kSanitized) {
        EXPECT_LE(residentAtEnd - residentAfterWarmUp, kResidentTolerance);
    }
    EXPECT_LE(heapAtEnd - heapAfterWarmUp, kHeapTolerance);

    EXPECT_EQ(mainObject->readback->data, readbackData);
    EXPECT_EQ(mainObject->readback->dataBytes, readbackBytes);
    EXPECT_EQ(textureAfter(shadowed), shadowMap);
    EXPECT_EQ(textureAfter(decal), blob);
    const robust::glObjectCounts after = robust::glObjectsInUse();
    EXPECT_EQ(after.textures, objects.textures);
    EXPECT_EQ(after.shaders, objects.shaders);
    EXPECT_EQ(after.programs, objects.programs);
    EXPECT_EQ(after.framebuffers, objects.framebuffers);
    EXPECT_EQ(after.renderbuffers, objects.renderbuffers);
}

} // namespace
