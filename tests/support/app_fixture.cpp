// The running-program fixture of app_fixture.h: the start-up once per
// process, the reset before every case, and the presented frame read back.
#include "support/app_fixture.h"

#include "app/display.h"
#include "frame/compare.h"
#include "harness/session.h"
#include "live/camera.h"
#include "live/settings.h"
#include "scene/world.h"
#include "sections/scenarios.h"
#include "shadows/lab.h"
#include "ui/master.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// The 8-bit value of the channel that mask selects in an X pixel.
static unsigned char channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        shift++;
    }
    unsigned long value = (pixel >> shift) & mask;
    return static_cast<unsigned char>(mask ? value * 255 / mask : 0);
}

static int startOnce() {
    static int window = 0;
    if (window)
        return window;
    static int argc = 1;
    static char name[] = "umbrarium";
    static char* argv[] = {name, nullptr};
    std::string failure;
    window = startProgram(&argc, argv, &failure);
    if (!window) {
        ADD_FAILURE() << "the program did not start: " << failure
                      << "; run the tests through scripts/test, or as "
                         "xvfb-run -a -s '-screen 0 1280x1024x24' ctest";
        return 0;
    }
    // Test processes run side by side on one X server, their windows on top
    // of each other. Redirected, the window keeps its pixels to itself, so
    // reading them back sees this program's frame and no other's.
    Display* display = glXGetCurrentDisplay();
    int event, error;
    if (!XCompositeQueryExtension(display, &event, &error)) {
        ADD_FAILURE() << "the X server lacks the Composite extension the frame read-back needs";
        return window = 0;
    }
    XCompositeRedirectWindow(display, glXGetCurrentDrawable(), CompositeRedirectManual);
    // Wholly on the screen, where the X server serves every pixel of it.
    glutPositionWindow(0, 0);
    // The test processes share the X server's one pointer. A window that
    // appears under it sends the window below a crossing event, which the
    // camera takes for the pointer leaving (every held key released); parked
    // in the screen's far corner, beyond every window of the usual size, it
    // crosses none. Our own crossing is handled here, before any case.
    const int screen = DefaultScreen(display);
    XWarpPointer(display, None, RootWindow(display, screen), 0, 0, 0, 0,
                 DisplayWidth(display, screen) - 1, DisplayHeight(display, screen) - 1);
    XSync(display, False);
    pumpEvents();
    return window;
}

void AppTest::resizeWindow(int w, int h) {
    ASSERT_TRUE(requestWindowSize(w, h)) << "the window was not resized to " << w << " x " << h;
}

static void resetSettings() {
    live_settings = liveSettings();
    scenario_chosen = -1;
    // The Explore window docks at its first width when it is next opened.
    strip_master.explore.docked = true;
    strip_master.explore.dockWidth = 0;
    // Its headers open and closed as they start, when it is next drawn.
    std::vector<std::string> startOpen;
    for (const exploreWindow::section& s : strip_master.explore.sections)
        if (s.startOpen)
            startOpen.push_back(s.title);
    strip_master.explore.openOnly(startOpen);
}

void AppTest::SetUp() {
    int window = startOnce();
    ASSERT_NE(window, 0);
    glutSetWindow(window);
    resetSettings();
    std::memset(key_down, 0, sizeof key_down);
    key_down_count = 0;
    mouse_down_count = 0;
    placeCamera(kStartEye, kStartOrientation);
    resizeWindow(kStartWindowWidth, kStartWindowHeight);
    mainObject->initObjects();
    mainObject->dropWhenAllLeft = false;
    mainObject->animationClock = elapsedSeconds;
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

void AppTest::drawWith(shadowMethod& technique) {
    beginFrame();
    mainObject->draw(technique);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

void AppTest::renderFrame(int frames) {
    for (int i = 0; i < frames; i++)
        runFrame();
}

void AppTest::place(const std::vector<drawObject>& bodies) {
    mainObject->objects = bodies;
}

std::vector<unsigned char> AppTest::frameArea(int x, int y, int w, int h) {
    // The frame as presented is what the X server holds for the window:
    // Mesa's software rasteriser reads GL_FRONT back as black after a swap,
    // so the pixels come from the (redirected) window itself. The swap's
    // image reaches the server on this same connection before the request
    // below.
    glFinish();
    Display* display = glXGetCurrentDisplay();
    GLXDrawable window = glXGetCurrentDrawable();
    int windowWidth = glutGet(GLUT_WINDOW_WIDTH), windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > windowWidth || y + h > windowHeight) {
        ADD_FAILURE() << "the rectangle " << w << " x " << h << " at (" << x << ", " << y
                      << ") does not lie inside the " << windowWidth << " x " << windowHeight
                      << " window";
        return pixels;
    }
    XImage* image = XGetImage(display, window, x, windowHeight - y - h, unsigned(w), unsigned(h),
                              AllPlanes, ZPixmap);
    if (!image) {
        ADD_FAILURE() << "the window's pixels could not be read from the X server";
        return pixels;
    }
    // X rows run top down; the GL's, and this function's, bottom up.
    for (int row = 0; row < h; row++)
        for (int col = 0; col < w; col++) {
            unsigned long p = XGetPixel(image, col, h - 1 - row);
            unsigned char* out = &pixels[(static_cast<size_t>(row) * w + col) * 4];
            out[0] = channel(p, image->red_mask);
            out[1] = channel(p, image->green_mask);
            out[2] = channel(p, image->blue_mask);
            out[3] = 255; // a window has no alpha to present
        }
    XDestroyImage(image);
    return pixels;
}

RGBA AppTest::framePixel(int x, int y) {
    std::vector<unsigned char> p = frameArea(x, y, 1, 1);
    return RGBA{p[0], p[1], p[2], p[3]};
}

qel::Vector3dT<double> AppTest::worldToWindow(const qel::Vector3dT<double>& world) {
    // The frame's own projection: perspective over the 3D viewport times the view.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    qel::Vector3dT<double> eye(camera), back(camera_orient.back), up(camera_orient.up);
    qel::Vector3dT<double> centre = eye - back;
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, viewportAspect(), kNearDistance, kFarDistance);
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    glMatrixMode(mode);

    const GLdouble identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    qel::Vector3dT<double> out;
    gluProject(world.x, world.y, world.z, identity, projection, viewport, &out.x, &out.y, &out.z);
    return out;
}

void AppTest::windowPixel(const qel::Vector3dT<double>& p, int& x, int& y) {
    const qel::Vector3dT<double> w = worldToWindow(p);
    x = int(std::floor(w.x));
    y = int(std::floor(w.y));
}

RGBA AppTest::pixelAt(const qel::Vector3dT<double>& p) {
    int x, y;
    windowPixel(p, x, y);
    return framePixel(x, y);
}

double AppTest::greyAt(const qel::Vector3dT<double>& p) {
    const RGBA c = pixelAt(p);
    return (c.r + c.g + c.b) / 3.0;
}

std::array<GLint, 4> AppTest::viewportBox() {
    std::array<GLint, 4> v;
    glGetIntegerv(GL_VIEWPORT, v.data());
    return v;
}

std::vector<unsigned char> AppTest::viewportPixels() {
    const std::array<GLint, 4> v = viewportBox();
    return frameArea(v[0], v[1], v[2], v[3]);
}

int AppTest::differingPixels(const std::vector<unsigned char>& a,
                             const std::vector<unsigned char>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return n;
}
