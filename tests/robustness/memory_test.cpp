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
//
// The memory is read at the end of every cycle, and what counts is the least
// reading over a run of cycles: now and then, more often on a busy machine,
// the driver holds some twenty megabytes more at a cycle's end, through a
// glFinish and a pause, and gives them back within the next cycle. A single
// reading that lands on such a moment is no growth; a leak raises every
// reading after it, the least one included.
#include "robust_support.h"

#include "app/display.h"
#include "live/settings.h"
#include "ogl/readback.h"
#include "scene/world.h"

#include <GL/glew.h>

#include <algorithm>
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
// Cycles whose least reading stands for the memory at that point: the last
// ones of the warm-up before, the last ones of the run after. Far fewer than
// the run's cycles, so that a leak has had most of the run to show.
const int kSampledCycles = 10;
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

// The process's memory at one moment, in bytes.
struct memoryReading {
    long resident, heap;
};

// The least of each over the last count readings.
memoryReading leastOfLast(const std::vector<memoryReading>& readings, int count) {
    memoryReading least = readings.back();
    for (size_t i = readings.size() - std::min(readings.size(), size_t(count)); i < readings.size();
         i++) {
        least.resident = std::min(least.resident, readings[i].resident);
        least.heap = std::min(least.heap, readings[i].heap);
    }
    return least;
}

class Memory : public robust::RobustTest {
protected:
    // Draws whole cycles of the frames, checked, with the bodies back at
    // seed 1 at every cycle's start so they stay in view; the memory is read
    // after each cycle, once the GL has finished its frames.
    ::testing::AssertionResult run(const std::vector<setting>& frames, int cycles,
                                   std::vector<memoryReading>& readings) {
        for (int c = 0; c < cycles; c++) {
            mainObject->initObjects();
            for (size_t i = 0; i < frames.size(); i++) {
                ::testing::AssertionResult drawn = drawChecked(frames[i], 1, false);
                if (!drawn)
                    return drawn << " (frame " << i << " of cycle " << c << ")";
            }
            glFinish();
            const long resident = robust::residentBytes();
            readings.push_back(memoryReading{resident, robust::liveHeapBytes()});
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
    std::vector<memoryReading> warmUp;
    ASSERT_TRUE(run(frames, kWarmUpCycles, warmUp));
    const unsigned char* readbackData = mainObject->readback->data;
    const int readbackBytes = mainObject->readback->dataBytes;
    // "Show shadow map" has read the 512 x 512 16-bit depths into memory.
    EXPECT_EQ(readbackBytes, 512 * 512 * 2);
    const robust::glObjectCounts objects = robust::glObjectsInUse();
    const memoryReading afterWarmUp = leastOfLast(warmUp, kSampledCycles);

    const int cycles = (kFrames + int(frames.size()) - 1) / int(frames.size());
    std::vector<memoryReading> measured;
    ASSERT_TRUE(run(frames, cycles, measured));

    const memoryReading atEnd = leastOfLast(measured, kSampledCycles);
    const long highestHeap = std::max_element(measured.begin(), measured.end(),
                                              [](const memoryReading& a, const memoryReading& b) {
                                                  return a.heap < b.heap;
                                              })
                                 ->heap;
    std::printf("resident: %ld kB at start, %ld kB after the warm-up, %ld kB after %d frames; "
                "live heap: %ld kB after the warm-up, %ld kB at the end, %ld kB at most\n",
                residentAtStart / 1024, afterWarmUp.resident / 1024, atEnd.resident / 1024,
                cycles * int(frames.size()), afterWarmUp.heap / 1024, atEnd.heap / 1024,
                highestHeap / 1024);
    // The sanitizer's quarantine keeps freed blocks resident on purpose; its
    // count of live bytes stands in for the resident size there.
    if (!robust::kSanitized) {
        EXPECT_LE(atEnd.resident - afterWarmUp.resident, kResidentTolerance);
    }
    EXPECT_LE(atEnd.heap - afterWarmUp.heap, kHeapTolerance);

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
