// The fixture of the tests that work the Explore window: every case starts
// with the window closed and ends with it closed and the pointer away from
// every control, so that no hover or tooltip reaches the next case; and the
// camera's orientation compared whole, to tell whether a press turned it.
#pragma once

#include "support/app_fixture.h"

#include "live/camera.h"
#include "ui/master.h"

class ExploreClosedTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        strip_master.explore.open = false;
        renderFrame(1);
    }
    void TearDown() override {
        strip_master.explore.open = false;
        // The pointer leaves the window's controls alone for the next test.
        strip_passive_motion(450, 10);
        renderFrame(1);
    }
};

inline bool sameOrientation(const cameraFrame& a, const cameraFrame& b) {
    for (int i = 0; i < 3; i++)
        if (a.right[i] != b.right[i] || a.up[i] != b.up[i] || a.back[i] != b.back[i])
            return false;
    return true;
}

// Leaves the section titled title the only one open in the Explore window
// from the next frame on, as clicks on the headers would: its rows then
// follow the closed headers of the sections before it, wherever the list
// puts it. Returns how many sections come before it, or -1 when none has
// that title.
inline int openAlone(const char* title) {
    strip_master.explore.openOnly({title});
    int i = 0;
    for (const exploreWindow::section& s : strip_master.explore.sections) {
        if (s.title == title)
            return i;
        i++;
    }
    return -1;
}
