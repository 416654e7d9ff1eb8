// The strip's cached picture in the running program: on every frame, the
// first after a change and the later ones put back, the strip (and the rows
// just above it) looks exactly as when it is painted without the cache,
// through ticks, list choices, hover and tooltips, open list menus, turned
// and held balls, the Explore window, split views and resizes.
#include "support/app_fixture.h"

#include "support/strip_geometry.h"

#include "frame/compare.h"
#include "live/settings.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Rows above the strip that are compared too: the strip's window border
// reaches into the first of them.
const int kRowsAbove = 2;
// Where the pointer rests while it is on no control: above the window, out
// of the strip at every window size.
const int kAwayX = 450, kAwayY = -100;
// Frames looked at after each change: the first paints, a second paints
// again where a ball's picture was re-captured, the third puts back.
const int kFramesAfterChange = 3;

stripPanel& strip() {
    return *strip_master.panel;
}

// The strip and the rows above it as presented in the last frame, and where
// its frame readout (which shows timings) was.
struct stripShot {
    std::vector<unsigned char> pixels;
    windowRect readout;
};

stripShot shoot() {
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    const int rows = std::min(h, strip().height() + kRowsAbove);
    return stripShot{AppTest::frameArea(0, 0, w, rows), strip().readoutArea};
}

// How far the readout's glyphs reach beyond its text box: the fringe of
// the descender of its "p".
const float kReadoutReach = 2;

// A shot with every one of the readout areas (and the reach around them)
// blanked out, so that two pictures compared lose the same pixels.
std::vector<unsigned char> masked(const stripShot& s, const std::vector<windowRect>& readouts) {
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    std::vector<unsigned char> p = s.pixels;
    const int rows = int(p.size() / 4) / w;
    for (int row = 0; row < rows; row++)
        for (int x = 0; x < w; x++)
            for (const windowRect& r : readouts)
                if (windowRect{r.left - kReadoutReach, r.top - kReadoutReach,
                               r.width + 2 * kReadoutReach, r.height + 2 * kReadoutReach}
                        .contains(x, h - 1 - row))
                    std::fill_n(&p[(size_t(row) * w + x) * 4], 4, 0);
    return p;
}

// Success when two masked shots are the same; else where they differ.
::testing::AssertionResult samePixels(const std::vector<unsigned char>& a,
                                      const std::vector<unsigned char>& b) {
    if (a == b)
        return ::testing::AssertionSuccess();
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "of different sizes";
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    int count = 0, left = w, right = -1, top = h, bottom = -1;
    for (size_t i = 0; i < a.size(); i += 4)
        if (!std::equal(&a[i], &a[i] + 3, &b[i])) {
            const int x = int(i / 4) % w, y = h - 1 - int(i / 4) / w;
            count++;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return ::testing::AssertionFailure()
           << count << " pixels differ, in x " << left << " to " << right << ", y " << top << " to "
           << bottom << " from the top";
}

// Paints the strip without its cache for one frame, and turns the cache back on.
stripShot paintedShot() {
    strip().cache.enabled = false;
    AppTest::renderFrame(1);
    stripShot s = shoot();
    strip().cache.enabled = true;
    return s;
}

} // namespace

class StripPicture : public AppTest {
protected:
    void TearDown() override {
        strip().cache.enabled = true;
        strip_master.explore.open = false;
        // The pointer leaves the strip's controls alone for the next test.
        strip_passive_motion(kAwayX, kAwayY);
        renderFrame(1);
    }
};

TEST_F(StripPicture, EveryFrameLooksAsPaintedThroughEveryChange) {
    struct change {
        const char* what;
        std::function<void()> apply;
        // Frames the change needs before it has settled (input goes to ImGui
        // a frame at a time); 0: it shows on the very next frame.
        int settle;
        bool altersStrip; // the strip's picture differs from before the change
    };
    const change changes[] = {
        {"the start-up strip", [] {}, 0, false},
        {"Detail 1 ticked", [] { shadow_detail1 = 1; }, 0, true},
        {"a list choice", [] { model_mode = kModelTorus; }, 0, true},
        {"another technique, its boxes relabelled", [] { shadow_mode = kTechniqueMaps; }, 0, true},
        {"the light ball turned from outside",
         [] {
             float* m = light1Mat.data();
             m[5] = 0, m[6] = 1, m[9] = -1, m[10] = 0;
         },
         0, true},
        {"the pointer over a check box, its tooltip shown",
         [] { strip_passive_motion(checkboxX(), firstColumnRowY(2)); }, 2, true},
        {"the pointer away again", [] { strip_passive_motion(kAwayX, kAwayY); }, 1, true},
        {"a list's menu open",
         [] {
             press(listboxX("Shadows:"), firstColumnRowY(0));
             release(listboxX("Shadows:"), firstColumnRowY(0));
         },
         3, true},
        {"an item chosen from the menu",
         [] {
             press(listboxX("Shadows:"), menuItemY(0, 0, 6));
             release(listboxX("Shadows:"), menuItemY(0, 0, 6));
             strip_passive_motion(kAwayX, kAwayY);
         },
         4, true},
        {"the model ball held and turned",
         [] {
             const stripRotation* model = ball("Model:");
             const int x = int(model->centreX), y = int(model->centreY);
             press(x, y);
             renderFrame(1);
             strip_motion(x + 12, y - 7);
         },
         1, true},
        {"the model ball let go",
         [] {
             const stripRotation* model = ball("Model:");
             release(int(model->centreX) + 12, int(model->centreY) - 7);
             strip_passive_motion(kAwayX, kAwayY);
         },
         2, true},
        {"the Explore window opened", [] { strip_master.explore.toggle(); }, 0, false},
        {"the Explore window closed", [] { strip_master.explore.toggle(); }, 0, false},
        {"the view split in two", [] { compare_mode = compare_side_by_side; }, 0, false},
        {"all six", [] { compare_mode = compare_all_six; }, 0, false},
        {"a narrower, lower window", [] { resizeWindow(700, 500); }, 0, true},
        {"a window lower than the strip", [] { resizeWindow(700, strip().height() / 2); }, 0, true},
        {"the start-up size again", [] { resizeWindow(900, 750); }, 0, true},
    };
    renderFrame(1);
    stripShot before = paintedShot();
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        renderFrame(c.settle);
        std::vector<stripShot> shots;
        std::vector<bool> putBack;
        for (int i = 0; i < kFramesAfterChange; i++) {
            renderFrame(1);
            shots.push_back(shoot());
            putBack.push_back(strip().cache.putBackLast);
        }
        const stripShot painted = paintedShot();
        std::vector<windowRect> readouts = {painted.readout};
        for (const stripShot& s : shots)
            readouts.push_back(s.readout);
        // The docked Explore panel's bottom rows, above the strip, are the
        // panel's, whose timings change from frame to frame.
        readouts.push_back(strip_master.explore.area);
        const std::vector<unsigned char> expected = masked(painted, readouts);
        for (int i = 0; i < kFramesAfterChange; i++)
            EXPECT_TRUE(samePixels(masked(shots[size_t(i)], readouts), expected))
                << "frame " << i + 1 << " after the change, "
                << (putBack[size_t(i)] ? "put back" : "painted");
        EXPECT_TRUE(putBack.back()) << "the unchanged strip is put back by the third frame";
        if (c.settle == 0 && c.altersStrip) {
            EXPECT_FALSE(putBack.front()) << "the changed strip is painted on the next frame";
        }
        if (c.altersStrip && before.pixels.size() == painted.pixels.size()) {
            readouts.push_back(before.readout);
            EXPECT_FALSE(masked(before, readouts) == masked(painted, readouts))
                << "the change shows in the strip";
        }
        before = painted;
    }
}
