// The docked Explore panel's cached picture in the running program: with
// its sections closed, open as they start, a scenario's note shown, a
// narrow panel, the pointer on a header and the panel floating, every frame
// looks exactly as when the panel is painted without the cache, and while
// nothing changes the picture is put back; with Timings open too, between
// the turns of its averages.
#include "support/app_fixture.h"

#include "sections/scenarios.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <GL/freeglut.h>
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

namespace {

exploreWindow& explore() {
    return strip_master.explore;
}

// The window's pixels above the strip, as presented in the last frame.
std::vector<unsigned char> aboveTheStrip() {
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    const int strip = strip_master.panel->height();
    return AppTest::frameArea(0, strip, w, h - strip);
}

// Where the pointer rests while it is on no control: above the window.
const int kAwayX = 450, kAwayY = -100;

// Frames after a change: the first paints and takes the picture, the
// later ones put it back.
const int kFramesAfterChange = 3;

} // namespace

class ExplorePicture : public AppTest {
protected:
    void TearDown() override {
        explore().cache.enabled = true;
        explore().open = false;
        strip_passive_motion(kAwayX, kAwayY);
        renderFrame(1);
    }
};

TEST_F(ExplorePicture, EveryFrameLooksAsPaintedAndStillFramesPutThePictureBack) {
    struct state {
        const char* what;
        std::function<void()> apply;
        bool putBack; // the panel is docked: its picture is put back while still
    };
    const state states[] = {
        {"every section closed", [] { explore().openOnly({}); }, true},
        {"the sections open as they start, Timings closed",
         [] {
             explore().openOnly({"Compare", "Scenarios", "Reset"});
         },
         true},
        {"a scenario's note",
         [] {
             explore().openOnly({"Scenarios"});
             chooseScenario(findScenario("planar-layers"));
         },
         true},
        {"a narrow panel", [] { explore().dockWidth = exploreWindow::kMinWidth; }, true},
        {"the pointer on a header",
         [] {
             strip_passive_motion(int(explore().area.left + explore().area.width / 2),
                                  int(explore().area.top + 2.5f * ImGui::GetFrameHeight()));
         },
         true},
        {"the panel floating", [] { explore().setDocked(false); }, false},
    };
    explore().open = true;
    strip_passive_motion(kAwayX, kAwayY);
    renderFrame(2);
    for (const state& s : states) {
        SCOPED_TRACE(s.what);
        s.apply();
        // Settled, painted without the cache: the picture to match.
        explore().cache.enabled = false;
        renderFrame(kFramesAfterChange);
        const std::vector<unsigned char> painted = aboveTheStrip();
        explore().cache.enabled = true;
        for (int frame = 0; frame < kFramesAfterChange; frame++) {
            SCOPED_TRACE(frame);
            renderFrame(1);
            EXPECT_EQ(aboveTheStrip(), painted);
        }
        EXPECT_EQ(explore().cache.putBackLast, s.putBack);
    }
}

// With Timings open the figures change once a second, with the turn of
// their averages; in between the picture is put back, the frame time (which
// changes every frame) drawn over it.
TEST_F(ExplorePicture, WithTimingsOpenMostFramesPutThePictureBack) {
    explore().openOnly({"Timings"});
    explore().open = true;
    strip_passive_motion(kAwayX, kAwayY);
    int putBack = 0;
    const int kFrames = 60;
    for (int frame = 0; frame < kFrames; frame++) {
        renderFrame(1);
        putBack += explore().cache.putBackLast;
    }
    EXPECT_GT(putBack, kFrames / 2);
}
