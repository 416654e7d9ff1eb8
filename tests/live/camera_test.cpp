// The fly-through camera (live/camera.h) in the running program: key moves
// at one unit per second of measured time, the zero step after the first
// key, counts that never go negative, drags turning the sharp view, roll
// removal (a level frame left as it is to the bit, so that its view and the
// picture drawn from it do not depend on the frames' real time steps), the
// smoothing factor seen through the view it produces, Escape ending the
// process, and held keys let go when the window loses the keyboard.
#include "support/app_fixture.h"

#include "frame/view_setup.h"
#include "live/camera.h"
#include "support/strip_input.h"
#include "ui/master.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <thread>

#include <unistd.h>

using V = qel::Vector3dT<float>;

namespace {

// One camera update as the frame makes it, with the GLUT clock read just
// before and after, so the update's own clock reading lies in [before, after].
struct timedUpdate {
    int before, after; // milliseconds
};

timedUpdate update() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    timedUpdate t;
    t.before = glutGet(GLUT_ELAPSED_TIME);
    oglCameraLookAt(1.0f);
    t.after = glutGet(GLUT_ELAPSED_TIME);
    glMatrixMode(GL_MODELVIEW);
    return t;
}

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Readies the next frame's time step: a sleep of ms, or none at all for 0
// (the camera then takes a zero step).
void stepAfter(int ms) {
    if (ms > 0)
        sleepMs(ms);
    else
        key_first_down = true;
}

// The view direction of the last update: gluLookAt's third row is the
// normalised back axis of the view it was given.
V viewBack() {
    float m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    return V(m[2], m[6], m[10]);
}

// The heading of a direction about +z, counter-clockwise seen from above.
double heading(const V& v) {
    return std::atan2(double(v.y), double(v.x));
}

void expectFrame(const cameraFrame& f) {
    const float kTol = 1e-5f;
    EXPECT_NEAR(qel::length(f.right), 1, kTol);
    EXPECT_NEAR(qel::length(f.up), 1, kTol);
    EXPECT_NEAR(qel::length(f.back), 1, kTol);
    V c = qel::cross(f.right, f.up);
    EXPECT_NEAR(c.x, f.back.x, kTol);
    EXPECT_NEAR(c.y, f.back.y, kTol);
    EXPECT_NEAR(c.z, f.back.z, kTol);
}

// Frames equal to the bit.
void expectSameFrame(const cameraFrame& a, const cameraFrame& b) {
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(a.right[i], b.right[i]) << "right[" << i << "]";
        EXPECT_EQ(a.up[i], b.up[i]) << "up[" << i << "]";
        EXPECT_EQ(a.back[i], b.back[i]) << "back[" << i << "]";
    }
}

} // namespace

class Camera : public AppTest {};

struct keyCase {
    unsigned char key;
    V direction; // of the move in the start orientation
};

TEST_F(Camera, HeldKeysMoveOneUnitPerSecondAlongTheCameraAxes) {
    // Start orientation: right +x, up +z, back -y.
    const keyCase cases[] = {{'w', V(0, 1, 0)}, {'s', V(0, -1, 0)}, {'a', V(-1, 0, 0)},
                             {'d', V(1, 0, 0)}, {'q', V(0, 0, 1)},  {'z', V(0, 0, -1)},
                             {'W', V(0, 0, 0)}, {'x', V(0, 0, 0)}};
    for (const keyCase& c : cases) {
        SCOPED_TRACE(std::string("key ") + char(c.key));
        camera = kStartEye;
        update();
        camera_keyboard(c.key, 0, 0);
        EXPECT_TRUE(key_first_down);
        // The steps below run from this frame's clock reading on.
        const timedUpdate first = update();
        EXPECT_EQ(camera.x, 0.3f) << "the frame after the first press moves nothing";
        EXPECT_EQ(camera.y, -1.5f);
        EXPECT_EQ(camera.z, 1.0f);
        timedUpdate a = update();
        sleepMs(60);
        timedUpdate b = update();
        camera_keyboardUp(c.key, 0, 0);
        V moved = camera - kStartEye;
        // Along the axis only, by the time between the two clock readings.
        float along = qel::dot(moved, c.direction);
        EXPECT_GE(along,
                  (b.before - a.after) * 0.001f * qel::dot(c.direction, c.direction) - 1e-4f);
        EXPECT_LE(along,
                  (b.after - first.before) * 0.001f * qel::dot(c.direction, c.direction) + 1e-4f);
        V across = moved - c.direction * along;
        EXPECT_LT(qel::length(across), 1e-5f);
    }
}

TEST_F(Camera, WalkingCoversTheElapsedTimeWhateverTheFrameRate) {
    const struct { int frames, msPerFrame; } rates[] = {{12, 15}, {3, 60}, {1, 180}};
    for (const auto& rate : rates) {
        SCOPED_TRACE(std::to_string(rate.frames) + " frames of " + std::to_string(rate.msPerFrame) +
                     " ms");
        camera = kStartEye;
        // A long pause before the press turns into no jump.
        sleepMs(100);
        camera_keyboard('w', 0, 0);
        timedUpdate first = update();
        EXPECT_EQ(camera.y, -1.5f);
        timedUpdate last = first;
        for (int i = 0; i < rate.frames; i++) {
            sleepMs(rate.msPerFrame);
            last = update();
        }
        camera_keyboardUp('w', 0, 0);
        float walked = camera.y + 1.5f;
        EXPECT_GE(walked, (last.before - first.after) * 0.001f - 1e-4f);
        EXPECT_LE(walked, (last.after - first.before) * 0.001f + 1e-4f);
        EXPECT_EQ(camera.x, 0.3f);
        EXPECT_EQ(camera.z, 1.0f);
    }
}

TEST_F(Camera, UnmatchedReleasesKeepTheCountsAtZero) {
    camera_keyboardUp('w', 0, 0);
    camera_keyboardUp('w', 0, 0);
    EXPECT_EQ(key_down_count, 0);
    camera_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 100, 100);
    EXPECT_EQ(mouse_down_count, 0);
    // Also when the release reaches the camera through the strip's routing.
    strip_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 100, 100);
    EXPECT_EQ(mouse_down_count, 0);
    // Counting still works from zero afterwards.
    camera_keyboard('a', 0, 0);
    camera_keyboard('d', 0, 0);
    EXPECT_EQ(key_down_count, 2);
    camera_keyboardUp('a', 0, 0);
    camera_keyboardUp('d', 0, 0);
    camera_keyboardUp('d', 0, 0);
    EXPECT_EQ(key_down_count, 0);
    camera_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 20);
    EXPECT_EQ(mouse_down_count, 1);
    EXPECT_EQ(mouse_x, 10);
    EXPECT_EQ(mouse_y, 20);
    camera_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 10, 20);
    EXPECT_EQ(mouse_down_count, 0);
}

TEST_F(Camera, AHorizontalDragTurnsTheSharpViewByArctanOfItsLength) {
    for (int n : {1, 10, 60, 250, -40}) {
        SCOPED_TRACE(std::to_string(n) + " pixels");
        camera_orient = kStartOrientation;
        camera_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
        camera_motion(400 + n, 300);
        camera_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 400 + n, 300);
        // Dragging right turns the view left, counter-clockwise from above.
        V view = -camera_orient.back;
        double turned = heading(view) - heading(V(0, 1, 0));
        EXPECT_NEAR(turned, std::atan(0.005 * n), 1e-5);
        EXPECT_NEAR(camera_orient.right.z, 0, 1e-6) << "a level view stays level";
        expectFrame(camera_orient);
        EXPECT_EQ(mouse_x, 400 + n);
    }
}

TEST_F(Camera, AVerticalDragTiltsTheViewAndLeavesRightUnchanged) {
    for (int n : {5, 80, -120}) {
        SCOPED_TRACE(std::to_string(n) + " pixels down");
        camera_orient = kStartOrientation;
        camera_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
        camera_motion(400, 300 + n);
        camera_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 400, 300 + n);
        EXPECT_NEAR(camera_orient.right.x, 1, 1e-6);
        EXPECT_NEAR(camera_orient.right.y, 0, 1e-6);
        EXPECT_NEAR(camera_orient.right.z, 0, 1e-6);
        // Dragging down tilts the view up, by arctan of 0.005 per pixel.
        V view = -camera_orient.back;
        EXPECT_NEAR(std::atan2(view.z, view.y), std::atan(0.005 * n), 1e-5);
        expectFrame(camera_orient);
    }
}

TEST_F(Camera, RollIsRemovedInTheSameFrame) {
    // Look up, then drag sideways: the right axis tilts.
    camera_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
    camera_motion(400, 400);
    camera_motion(500, 400);
    camera_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 500, 400);
    V right = camera_orient.right, back = camera_orient.back;
    ASSERT_GT(std::fabs(right.z), 0.01f) << "the drag was meant to roll the camera";
    update();
    EXPECT_NEAR(camera_orient.right.z, 0, 1e-6);
    EXPECT_NEAR(heading(camera_orient.right), heading(right), 1e-5) << "heading kept";
    EXPECT_GT(qel::dot(camera_orient.back, back), 0.99f);
    expectFrame(camera_orient);
    // The levelled frame comes out of the next frames unchanged, to the bit.
    const cameraFrame level = camera_orient;
    for (int frame = 0; frame < 3; frame++) {
        update();
        expectSameFrame(camera_orient, level);
    }
}

// Level views given by heading and elevation in degrees, as a view set-up
// gives them; the first two look down at grazing angles, where the rebuilt
// axes would differ from the given ones in their last bits.
static const struct {
    double yaw, pitch;
} kLevelViews[] = {{-45, -18}, {135, -18}, {30, 40}, {-100, 5}, {0, 0}};

// The view a placed level camera builds after four frames, each of a zero
// time step or after a sleep of sleepMsEach.
static std::array<float, 16> viewAfterFrames(const cameraFrame& orient, int sleepMsEach) {
    oglCameraPlace(kStartEye, orient);
    for (int frame = 0; frame < 4; frame++) {
        stepAfter(sleepMsEach);
        update();
    }
    std::array<float, 16> m;
    glGetFloatv(GL_PROJECTION_MATRIX, m.data());
    return m;
}

TEST_F(Camera, ALevelViewIsTheSameWhateverTheTimeStepsOfTheFramesAfterIt) {
    for (const auto& v : kLevelViews) {
        SCOPED_TRACE("yaw " + std::to_string(v.yaw) + ", pitch " + std::to_string(v.pitch));
        const cameraFrame given = viewFrame(v.yaw, v.pitch);
        // Zero steps close 1 % of any gap, steps of 0.12 s some 70 %: a sharp
        // view that moved would leave the two smoothed views apart.
        const std::array<float, 16> still = viewAfterFrames(given, 0);
        expectSameFrame(camera_orient, given);
        const std::array<float, 16> slow = viewAfterFrames(given, 120);
        expectSameFrame(camera_orient, given);
        for (int i = 0; i < 16; i++)
            EXPECT_EQ(still[i], slow[i]) << "element " << i;
    }
}

// The view drawn after three frames, each of a zero time step or after a
// sleep of sleepMsEach.
static std::vector<unsigned char> pictureAfterFrames(const viewSetup& view, int sleepMsEach) {
    applyView(view);
    for (int frame = 0; frame < 3; frame++) {
        stepAfter(sleepMsEach);
        AppTest::renderFrame();
    }
    return AppTest::viewportPixels();
}

TEST_F(Camera, AViewSetUpDrawsTheSamePictureWhateverTheTimeStepsOfItsFrames) {
    // The shadow-map coordinates at a grazing light, fract() of coordinates
    // that grow large towards the horizon: a change of the view in its last
    // bits moves whole bands there.
    viewSetup view;
    view.live.shadow_mode = kTechniqueMaps;
    view.live.shadow_detail3 = 1;
    view.live.light1Mat = lightRotation(75, 180);
    view.eye = V(-0.9f, -0.8f, 0.6f);
    for (const auto& v : kLevelViews) {
        SCOPED_TRACE("yaw " + std::to_string(v.yaw) + ", pitch " + std::to_string(v.pitch));
        view.yaw = v.yaw;
        view.pitch = v.pitch;
        const std::vector<unsigned char> still = pictureAfterFrames(view, 0);
        const std::vector<unsigned char> slow = pictureAfterFrames(view, 120);
        ASSERT_EQ(still.size(), slow.size());
        size_t differing = 0;
        for (size_t i = 0; i < still.size(); i += 4)
            differing += !std::equal(&still[i], &still[i] + 4, &slow[i]);
        EXPECT_EQ(differing, 0u) << "pixels differ";
    }
}

// The smoothing factor an update applied, from the view it produced: the
// smoothed back axis went from b0 toward b1 by f, so the view's back
// direction is parallel to b0 + f (b1 - b0).
static double observedFactor(const V& b0, const V& b1) {
    qel::Vector3dT<double> seen(viewBack()), from(b0), gap = qel::Vector3dT<double>(b1) - from;
    qel::Vector3dT<double> c0 = qel::cross(seen, from), c1 = qel::cross(seen, gap);
    return -qel::dot(c0, c1) / qel::dot(c1, c1);
}

// The time step of the measured update: -1 for the zero step that follows
// a first key press, else the milliseconds slept before it.
class Smoothing : public AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(Smoothing, TheSmoothedViewClosesTheGapByTheFactorOfItsTimeStep) {
    timedUpdate before = update();
    V b0 = camera_orient.back;
    // A sharp turn of arctan(0.5) to the left.
    camera_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
    camera_motion(500, 300);
    camera_mouse(GLUT_LEFT_BUTTON, GLUT_UP, 500, 300);
    V b1 = camera_orient.back;
    double low, high;
    if (GetParam() < 0) {
        camera_keyboard('x', 0, 0);
        update();
        camera_keyboardUp('x', 0, 0);
        low = high = 0.01;
    } else {
        sleepMs(GetParam());
        timedUpdate after = update();
        // 1 - e^(-10 dt) for the shortest and the longest dt the clock allows.
        low = 1 - std::exp(-10 * (after.before - before.after) * 0.001);
        high = 1 - std::exp(-10 * (after.after - before.before) * 0.001);
    }
    double f = observedFactor(b0, b1);
    EXPECT_GE(f, low - 1e-4);
    EXPECT_LE(f, high + 1e-4);
    // The named values: 0.01 for no time, 0.632 for a tenth of a second
    // (more if the sleep overran), practically 1 for a second.
    if (GetParam() == 100) {
        EXPECT_GT(f, 0.632 - 1e-3);
    } else if (GetParam() == 1000) {
        EXPECT_GT(f, 0.9999);
    }
}

INSTANTIATE_TEST_SUITE_P(Camera, Smoothing, ::testing::Values(-1, 100, 1000));

// An X event sent to the program's own window: it arrives through the X
// server and freeglut's event handling, as a person's key or pointer would.
static void sendToWindow(XEvent event, long mask) {
    Display* display = glXGetCurrentDisplay();
    event.xany.display = display;
    event.xany.window = glXGetCurrentDrawable();
    XSendEvent(display, event.xany.window, False, mask, &event);
    XSync(display, False);
}

// A key press or release sent to the window, not yet handled.
static void sendKey(KeySym key, bool press) {
    XEvent e{};
    e.xkey.type = press ? KeyPress : KeyRelease;
    e.xkey.root = DefaultRootWindow(glXGetCurrentDisplay());
    e.xkey.keycode = XKeysymToKeycode(glXGetCurrentDisplay(), key);
    e.xkey.same_screen = True;
    e.xkey.time = CurrentTime;
    sendToWindow(e, press ? KeyPressMask : KeyReleaseMask);
}

static void pressKey(KeySym key) {
    sendKey(key, true);
    pumpEvents();
}

TEST_F(Camera, EscapeEndsTheProcessWithStatusZeroAtTheNextFrameEvenIfReleasedFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Held into the frame, and a quick tap: press and release both handled
    // before the frame, as when they arrive together between two frames.
    for (bool tapped : {false, true}) {
        SCOPED_TRACE(tapped ? "tapped" : "held");
        EXPECT_EXIT(
            {
                sendKey(XK_Escape, true);
                if (tapped)
                    sendKey(XK_Escape, false);
                pumpEvents();
                if (key_down[27] == tapped)
                    _exit(2); // the events did not arrive as sent
                renderFrame(1);
                _exit(1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

static void sendPointerLeaves() {
    XEvent e{};
    e.xcrossing.type = LeaveNotify;
    e.xcrossing.root = DefaultRootWindow(glXGetCurrentDisplay());
    e.xcrossing.mode = NotifyNormal;
    e.xcrossing.detail = NotifyAncestor;
    e.xcrossing.same_screen = True;
    sendToWindow(e, LeaveWindowMask);
    pumpEvents();
}

// The eye stays where it is over two camera updates 50 ms apart.
static void expectEyeAtRest() {
    update();
    const V eye = camera;
    sleepMs(50);
    update();
    EXPECT_EQ(camera.x, eye.x);
    EXPECT_EQ(camera.y, eye.y);
    EXPECT_EQ(camera.z, eye.z);
}

TEST_F(Camera, KeysHeldWhenThePointerLeavesTheWindowCountAsReleased) {
    // s and w held through the window's own event path, then the pointer
    // (and with it the keyboard) leaves; their releases go elsewhere.
    pressKey(XK_s);
    pressKey(XK_w);
    ASSERT_TRUE(key_down[size_t('s')] && key_down[size_t('w')])
        << "the key presses reached the camera";
    EXPECT_EQ(key_down_count, 2);
    sendPointerLeaves();
    EXPECT_FALSE(key_down[size_t('s')]);
    EXPECT_FALSE(key_down[size_t('w')]);
    EXPECT_EQ(key_down_count, 0);
    expectEyeAtRest();
    // A key pressed afterwards moves the eye again, from a zero step.
    pressKey(XK_s);
    EXPECT_TRUE(key_first_down);
    EXPECT_EQ(key_down_count, 1);
    sendKey(XK_s, false);
    pumpEvents();
    EXPECT_EQ(key_down_count, 0);
}

// Pumps events until the window's mapped state is `mapped`, or 20 s pass.
static bool waitForMapState(bool mapped) {
    Display* display = glXGetCurrentDisplay();
    for (int i = 0; i < 20000; i++) {
        pumpEvents();
        XWindowAttributes a;
        XGetWindowAttributes(display, glXGetCurrentDrawable(), &a);
        if ((a.map_state != IsUnmapped) == mapped)
            return true;
        sleepMs(1);
    }
    return false;
}

TEST_F(Camera, KeysHeldWhenTheWindowIsHiddenCountAsReleased) {
    pressKey(XK_d);
    ASSERT_TRUE(key_down[size_t('d')]);
    glutHideWindow();
    ASSERT_TRUE(waitForMapState(false)) << "the window was not unmapped";
    pumpEvents();
    EXPECT_FALSE(key_down[size_t('d')]);
    EXPECT_EQ(key_down_count, 0);
    glutShowWindow();
    ASSERT_TRUE(waitForMapState(true)) << "the window was not mapped again";
    expectEyeAtRest();
}
