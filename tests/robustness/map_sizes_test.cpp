// Shadow-map sizes: every way the map's size changes from one frame to the
// next (the strip's "Resolution:", the lab's "Map size", a right pane of
// "Side by side" at a resolution of its own, a scenario chosen and left),
// repeated for a few hundred frames, leaves the number of live GL textures
// and frame buffers and the live heap where they were after a warm-up, a
// split view held at two sizes included.
#include "robust_support.h"

#include "frame/view_setup.h"
#include "sections/scenarios.h"
#include "shadows/lab.h"

#include <GL/glew.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>

namespace {

// Frames of each transition after the warm-up, every one a change of size.
const int kFrames = 300;
// Frames of the warm-up: every size of the transition has been drawn and the
// C library's and the driver's pools have reached their working size.
const int kWarmUpFrames = 20;
// Small enough that the frames are quick; the maps have their own buffers,
// so nothing that could grow depends on the window's size.
const int kWindowWidth = 200, kWindowHeight = 150;
// Growth of the live heap allowed over the run: the threads' allocation
// caches vary by a few hundred kilobytes; one lost 32 x 32 map a frame would
// add more than a megabyte.
const long kHeapTolerance = 1024 * 1024;

// A view of the shadow maps alone, at the strip's resolution.
viewSetup mapsAt(int resolution) {
    viewSetup v;
    v.live.shadow_mode = kTechniqueMaps;
    v.live.shadowmap_res = resolution;
    return v;
}

viewSetup withLabSize(viewSetup v, int size) {
    v.live.map_lab.mapSize = size;
    return v;
}

// "Side by side" of the shadow maps against themselves, the right pane at against.
viewSetup mapsBesideMaps(int stripResolution, int against) {
    viewSetup v = mapsAt(stripResolution);
    v.live.compare_mode = compare_side_by_side;
    v.live.compare_against = kTechniqueMaps;
    v.live.compare_against_resolution = against;
    return v;
}

// Two views that take turns frame by frame; scenario names one of the
// Explore window's scenarios to take the first's place, or is null.
struct transition {
    const char* name;
    viewSetup first, second;
    const char* scenario;
};

const transition kTransitions[] = {
    {"strip resolution High and Low", mapsAt(kResolutionHigh), mapsAt(kResolutionLow), nullptr},
    {"strip resolution Med and Low", mapsAt(kResolutionMed), mapsAt(kResolutionLow), nullptr},
    {"lab map size and the strip's", withLabSize(mapsAt(kResolutionLow), kLabMapSizes[0]),
     mapsAt(kResolutionLow), nullptr},
    {"against resolution Low beside High, held", mapsBesideMaps(kResolutionHigh, kResolutionLow),
     mapsBesideMaps(kResolutionHigh, kResolutionLow), nullptr},
    {"against resolution Med and Low", mapsBesideMaps(kResolutionHigh, kResolutionMed),
     mapsBesideMaps(kResolutionHigh, kResolutionLow), nullptr},
    {"coarse-map scenario and the start view", viewSetup{}, viewSetup{}, "low-map"},
};

// A failing case names its transition, not its bytes.
void PrintTo(const transition& t, std::ostream* out) {
    *out << t.name;
}

class MapSizes : public robust::RobustTest, public ::testing::WithParamInterface<transition> {
protected:
    // Draws frames frames, the transition's two views taking turns, each
    // checked for the state it leaves behind.
    ::testing::AssertionResult alternate(const transition& t, int frames) {
        const int scenario = t.scenario ? findScenario(t.scenario) : -1;
        if (t.scenario && scenario < 0)
            return ::testing::AssertionFailure() << "no scenario '" << t.scenario << "'";
        for (int i = 0; i < frames; i++) {
            if (i % 2 == 0 && scenario >= 0)
                chooseScenario(scenario);
            else
                applyView(i % 2 == 0 ? t.first : t.second);
            renderFrame();
            const std::string breaches = frameStateBreaches();
            if (!breaches.empty())
                return ::testing::AssertionFailure() << breaches << " (frame " << i << ")";
        }
        glFinish();
        return ::testing::AssertionSuccess();
    }
};

TEST_P(MapSizes, LiveTexturesFrameBuffersAndHeapStayFlat) {
    const transition& t = GetParam();
    resizeWindow(kWindowWidth, kWindowHeight);
    ASSERT_TRUE(alternate(t, kWarmUpFrames));
    const robust::glObjectCounts before = robust::glObjectsInUse();
    const long heapBefore = robust::liveHeapBytes();

    ASSERT_TRUE(alternate(t, kFrames));

    const robust::glObjectCounts after = robust::glObjectsInUse();
    const long heapAfter = robust::liveHeapBytes();
    std::printf("%s: %d textures and %d frame buffers before, %d and %d after; live heap "
                "%ld kB before, %ld kB after\n",
                t.name, before.textures, before.framebuffers, after.textures, after.framebuffers,
                heapBefore / 1024, heapAfter / 1024);
    EXPECT_EQ(after.textures, before.textures);
    EXPECT_EQ(after.framebuffers, before.framebuffers);
    EXPECT_EQ(after.renderbuffers, before.renderbuffers);
    EXPECT_LE(heapAfter - heapBefore, kHeapTolerance);
}

INSTANTIATE_TEST_SUITE_P(Transitions, MapSizes, ::testing::ValuesIn(kTransitions),
                         [](const ::testing::TestParamInfo<transition>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; c++)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
