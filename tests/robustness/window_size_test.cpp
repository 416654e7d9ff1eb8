// Window sizes: the start size, a single pixel, a window lower than the
// control strip (a 3D viewport of height 0), one narrower than the largest
// shadow map, one wider than the screen, and ones wider and taller than the
// driver's largest texture and viewport (a window over a span of monitors),
// where the program draws the part that fits. At each, every technique with
// every combination of its debug switches (and the shadow maps at every
// resolution) draws without a GL error and leaves the promised state, the
// viewport is the part of the window above the strip (as far as the driver's
// largest viewport reaches), and a resize in the
// middle of an animated run changes nothing else.
#include "robust_support.h"

#include "app/display.h"
#include "live/settings.h"
#include "ogl/limits.h"
#include "scene/world.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using robust::setting;

// The largest shadow map's square, which does not fit a narrower window.
const int kLargestMap = 512;
// Frames per setting: the first may still build what the setting needs.
const int kFramesPerSetting = 2;

// Past the largest texture and viewport of the drivers the tests run on
// (16384 on llvmpipe and softpipe); the cases below check that it is.
const int kPastTheDriver = 20000;

// A requested size; a height of 0 stands for half the strip's height.
struct sizeCase {
    const char* name;
    int width, height;
};

void PrintTo(const sizeCase& c, std::ostream* out) {
    *out << c.name;
}

const sizeCase kSizes[] = {
    {"StartSize", kStartWindowWidth, kStartWindowHeight},  // as the program opens
    {"OnePixel", 1, 1},                                    // the smallest window there is
    {"LowerThanTheStrip", 900, 0},                         // a 3D viewport of height 0
    {"NarrowerThanTheLargestMap", kLargestMap - 112, 750}, // the map's square sticks out
    {"WiderThanTheScreen", 2000, 300},                     // the screen is 1280 wide
    {"WiderThanTheDriverDraws", kPastTheDriver, 100},
    {"TallerThanTheDriverDraws", 300, kPastTheDriver},
};

int stripHeight() {
    return strip_master.panel->height();
}

// The size asked for in a case, with the strip-relative height resolved.
std::array<int, 2> requested(const sizeCase& c) {
    return {c.width, c.height ? c.height : stripHeight() / 2};
}

class WindowSize : public robust::RobustTest {
protected:
    // Sets the window to the size (as far as the X server grants it) and
    // checks the reshape's results; returns the size granted.
    robust::windowSize resize(int w, int h) {
        const robust::windowSize granted = robust::requestWindowSize(w, h);
        // Without a window manager the server grants any size that fits the
        // screen; past the screen's edges it may or may not.
        const bool fitsScreen = w <= glutGet(GLUT_SCREEN_WIDTH) && h <= glutGet(GLUT_SCREEN_HEIGHT);
        if (fitsScreen || (granted.width == w && granted.height == h)) {
            EXPECT_EQ(granted.width, w);
            EXPECT_EQ(granted.height, h);
        } else {
            RecordProperty("granted",
                           std::to_string(granted.width) + " x " + std::to_string(granted.height));
        }
        EXPECT_EQ(win_h, granted.height);
        return granted;
    }

    // The viewport of the last reshape: the window above the strip.
    void expectViewportAboveStrip(const robust::windowSize& size) {
        std::array<GLint, 4> v;
        glGetIntegerv(GL_VIEWPORT, v.data());
        EXPECT_EQ(v[0], 0);
        EXPECT_EQ(v[1], stripHeight());
        const oglLimits& limits = oglDriverLimits();
        EXPECT_EQ(v[2], std::min(limits.viewportWidth, size.width));
        EXPECT_EQ(v[3], std::min(limits.viewportHeight, std::max(0, size.height - stripHeight())));
    }
};

class EachWindowSize : public WindowSize, public ::testing::WithParamInterface<sizeCase> {};

TEST_F(WindowSize, TheLargeCasesArePastTheDriversLimits) {
    const oglLimits& limits = oglDriverLimits();
    EXPECT_LT(limits.textureSize, kPastTheDriver);
    EXPECT_LT(limits.viewportWidth, kPastTheDriver);
    EXPECT_LT(limits.viewportHeight, kPastTheDriver);
}

TEST_P(EachWindowSize, EveryTechniqueAndDebugViewDrawsCleanly) {
    const std::array<int, 2> size = requested(GetParam());
    const robust::windowSize granted = resize(size[0], size[1]);
    expectViewportAboveStrip(granted);
    for (const setting& s : robust::everyView())
        ASSERT_TRUE(drawChecked(s, kFramesPerSetting));
    // No frame has moved the viewport off the part above the strip.
    expectViewportAboveStrip(granted);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EachWindowSize, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<sizeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(WindowSize, ResizesInTheMiddleOfAnAnimatedRunChangeNothingButTheViewport) {
    const std::vector<setting> views = robust::everyView();
    const int kFramesBetweenResizes = 3;
    size_t view = 0;
    // Through every size and back, twice, with the bodies falling and
    // bouncing and the technique and its switches changing on every frame.
    for (int round = 0; round < 2; round++)
        for (int i = 0; i < 2 * int(std::size(kSizes)) - 1; i++) {
            const int index = i < int(std::size(kSizes)) ? i : 2 * int(std::size(kSizes)) - 2 - i;
            const std::array<int, 2> size = requested(kSizes[index]);
            const robust::windowSize granted = resize(size[0], size[1]);
            expectViewportAboveStrip(granted);
            for (int frame = 0; frame < kFramesBetweenResizes; frame++) {
                setting s = views[view++ % views.size()];
                s.animation = 1 + round; // "Fast", then "Slow"
                ASSERT_TRUE(drawChecked(s, 1)) << "in round " << round + 1;
            }
            expectViewportAboveStrip(granted);
        }
}

} // namespace
