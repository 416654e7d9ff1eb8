// The shared test window and pixel helpers of gl_window.h.
#include "support/gl_window.h"

#include "app/display.h"
#include "harness/driver.h"
#include "ogl/allocator.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <cstdlib>

// The program's own window size, so that pictures compare with its frames.
static const int kWidth = kStartWindowWidth, kHeight = kStartWindowHeight;

// freeglut stops the program when a window without a display callback has to be redrawn, so the
// window gets an empty one.
static void noDisplay() {}

// The static id doubles as the "made" flag: GLUT numbers windows from 1, so 0 means none yet.
// Without a display it stays 0, and the next call checks and fails again.
int ensureTestWindow() {
    static int window = 0;
    if (window)
        return window;
    // Asked before glutInit, which ends the whole process when it cannot open the display.
    if (!std::getenv("DISPLAY")) {
        ADD_FAILURE() << "GL tests need an X display: run them through scripts/test, or as "
                         "xvfb-run -a -s '-screen 0 1280x1024x24' ctest";
        return 0;
    }
    // glutInit takes a pointer to the count and may edit the argument list, so both are writable
    // and outlive the call.
    static int argc = 1;
    static char name[] = "umbrarium-test";
    static char* argv[] = {name, nullptr};
    oglKeepFreedMemory();
    glutInitWindowSize(kWidth, kHeight);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    window = glutCreateWindow("Umbrarium test");
    glutDisplayFunc(noDisplay);
    // GLEW loads its entry points from the current context, so this has to follow
    // glutCreateWindow.
    glewInit();
    keepDriverLoaded();
    glViewport(0, 0, kWidth, kHeight);
    return window;
}

void GLTest::SetUp() {
    // A fatal failure here leaves SetUp, and GoogleTest then skips the test body.
    ASSERT_NE(ensureTestWindow(), 0);
    glutSetWindow(ensureTestWindow());
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

std::vector<unsigned char> readArea(int x, int y, int w, int h) {
    // The cast comes first so that the product is worked out in size_t and not in int.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    // With an alignment of 8, a one-pixel row would take 8 bytes and not 4, more than the vector
    // holds for it. The old value is put back below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    return pixels;
}

RGBA readPixel(int x, int y) {
    std::vector<unsigned char> p = readArea(x, y, 1, 1);
    return RGBA{p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult colorNear(const RGBA& actual, const RGBA& expected, int tolerance) {
    bool ok = std::abs(actual.r - expected.r) <= tolerance &&
              std::abs(actual.g - expected.g) <= tolerance &&
              std::abs(actual.b - expected.b) <= tolerance &&
              (expected.a < 0 || std::abs(actual.a - expected.a) <= tolerance);
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
           << ") is not within " << tolerance << " of (" << expected.r << ", " << expected.g << ", "
           << expected.b << ", " << expected.a << ")";
}

::testing::AssertionResult greyNear(const RGBA& actual, int grey, int tolerance) {
    // The alpha of -1 makes colorNear skip that channel.
    return colorNear(actual, RGBA{grey, grey, grey, -1}, tolerance);
}
