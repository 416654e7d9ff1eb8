// A soak of the coarse-map scenario, the view whose two panes draw shadow
// maps of two sizes in every frame: three thousand frames end with the
// process's resident size and live heap where three hundred left them, as
// the snapshot tool's `--scenario low-map --frames 3000` runs them.
//
// Each point is the least of a few readings close together: now and then the
// driver holds some megabytes more for a moment and gives them back (see the
// memory test); a leak raises every reading after it, the least one included.
#include "robust_support.h"

#include "sections/scenarios.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

namespace {

const char kScenario[] = "low-map";
// The frames of the short run and of the soak.
const int kShortRun = 300, kSoak = 3000;
// Readings that make up each point, this many frames apart, the last at the
// point itself.
const int kReadings = 4, kReadingGap = 25;
// Growth allowed from the short run to the soak: "a few megabytes" of the
// resident size; of the live heap, what the threads' allocation caches hold
// one moment to the next. The leak this guards against added some seven
// megabytes of each over the soak.
const long kResidentTolerance = 3 * 1024 * 1024;
const long kHeapTolerance = 1024 * 1024;

struct memoryReading {
    long resident, heap;
};

class Soak : public robust::RobustTest {};

TEST_F(Soak, TheCoarseMapScenarioKeepsMemoryFlatOverThreeThousandFrames) {
    const int scenario = findScenario(kScenario);
    ASSERT_GE(scenario, 0);
    chooseScenario(scenario);
    memoryReading shortRun{0, 0}, soak{0, 0};
    for (int frame = 1; frame <= kSoak; frame++) {
        renderFrame();
        for (int point : {kShortRun, kSoak}) {
            const int before = point - frame;
            if (before < 0 || before >= kReadings * kReadingGap || before % kReadingGap != 0)
                continue;
            glFinish();
            const memoryReading now{robust::residentBytes(), robust::liveHeapBytes()};
            memoryReading& least = point == kShortRun ? shortRun : soak;
            least.resident = least.resident ? std::min(least.resident, now.resident) : now.resident;
            least.heap = least.heap ? std::min(least.heap, now.heap) : now.heap;
        }
    }
    EXPECT_EQ(frameStateBreaches(), "");
    std::printf("%s: after %d frames %ld kB resident, %ld kB live heap; after %d frames %ld kB "
                "and %ld kB\n",
                kScenario, kShortRun, shortRun.resident / 1024, shortRun.heap / 1024, kSoak,
                soak.resident / 1024, soak.heap / 1024);
    // The sanitizer's quarantine keeps freed blocks resident on purpose; its
    // count of live bytes stands in for the resident size there.
    if (!robust::kSanitized) {
        EXPECT_LE(soak.resident - shortRun.resident, kResidentTolerance);
    }
    EXPECT_LE(soak.heap - shortRun.heap, kHeapTolerance);
}

} // namespace
