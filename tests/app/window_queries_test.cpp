// The frame asks the window system nothing: freeglut answers a window's size
// or place with a round trip to the X server, which a frame cannot afford.
// This executable defines the Xlib calls those answers take, counting each
// and handing it on, and draws frames of every kind with none counted; a
// resize still reaches the view, which takes its size from the reshape.
#include "support/app_fixture.h"

#include "measures/accuracy.h"
#include "app/display.h"
#include "measures/probe_pick.h"
#include "live/settings.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <GL/freeglut.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>

namespace {

// Calls of the queries below since the count was last set to 0.
int windowQueries = 0;

// The next definition of a function after this executable's: Xlib's.
template <typename F> F xlib(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The window system's queries GLUT answers a window's size, place and
// pointer with; each a round trip to the X server. (XGetGeometry is left
// out: llvmpipe asks it of the drawable at every swap, a cost of the driver's.)
extern "C" Status XGetWindowAttributes(Display* display, Window window,
                                       XWindowAttributes* attributes) {
    windowQueries++;
    static auto next = xlib<Status (*)(Display*, Window, XWindowAttributes*)>(__func__);
    return next(display, window, attributes);
}

extern "C" Bool XTranslateCoordinates(Display* display, Window from, Window to, int x, int y,
                                      int* toX, int* toY, Window* child) {
    windowQueries++;
    static auto next =
        xlib<Bool (*)(Display*, Window, Window, int, int, int*, int*, Window*)>(__func__);
    return next(display, from, to, x, y, toX, toY, child);
}

extern "C" Bool XQueryPointer(Display* display, Window window, Window* root, Window* child,
                              int* rootX, int* rootY, int* x, int* y, unsigned* mask) {
    windowQueries++;
    static auto next =
        xlib<Bool (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned*)>(
            __func__);
    return next(display, window, root, child, rootX, rootY, x, y, mask);
}

namespace {

class WindowQueries : public AppTest {
protected:
    void TearDown() override { putBack(); }
    // What the cases turn on, off again.
    static void putBack() {
        strip_master.explore.open = false;
        accuracy_show_errors = 0;
        probe_clear();
    }
};

// Frames that draw each part the program has.
struct frameCase {
    const char* what;
    int compare;
    bool explore; // the Explore window open, its sections drawn
    bool errors;  // the accuracy measure and its error picture
    bool probe;   // a picked pixel read and crossed
};

const frameCase kFrames[] = {
    {"single view", compare_off, false, false, false},
    {"Side by side", compare_side_by_side, false, false, false},
    {"All six, Explore open", compare_all_six, true, false, false},
    {"errors shown, a pixel probed", compare_off, true, true, true},
};

// Drawn frames of each kind ask the window system nothing, even right after
// their first frame has set up whatever they keep.
TEST_F(WindowQueries, NoFrameAsksTheWindowSystem) {
    // Counting must count: GLUT's own answer of the size is such a query.
    windowQueries = 0;
    ASSERT_GT(glutGet(GLUT_WINDOW_WIDTH), 0);
    ASSERT_GT(windowQueries, 0) << "the queries are not counted; the test would prove nothing";
    for (const frameCase& c : kFrames) {
        SCOPED_TRACE(c.what);
        compare_mode = c.compare;
        strip_master.explore.open = c.explore;
        accuracy_show_errors = c.errors;
        if (c.probe)
            probe_pick(450, 300);
        renderFrame(2);
        windowQueries = 0;
        for (int i = 0; i < 5; i++)
            main_display();
        EXPECT_EQ(windowQueries, 0);
        putBack();
    }
}

// The view's area follows the window's size from the reshape alone.
TEST_F(WindowQueries, TheViewTakesItsSizeFromTheReshape) {
    for (const int width : {700, 900}) {
        resizeWindow(width, 750);
        renderFrame(1);
        const std::array<GLint, 4> box = viewportBox();
        EXPECT_EQ(strip_master.width, width);
        EXPECT_EQ(box[2], width);
        EXPECT_EQ(box[3], 750 - strip_master.panel->height());
    }
}

} // namespace
