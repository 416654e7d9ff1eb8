// The running-program fixture. Use AppTest for every test of the program as
// it runs: the real start-up (umbrarium_start through the harness) happens
// once per test process, and each case then starts from the start values of
// the live settings (the Compare section's too, and no scenario chosen), the
// Explore window's docking at its start (docked, at its first width) and its
// headers as they start, the camera at its start pose, a 900 x 750 window and
// the twenty bodies of seed 1, not dropped again, on the program's clock; it
// draws real frames through main_display and reads the presented pixels back
// from the X server. The harness's session
// and frame-state functions come with it. Tests that need only a
// GL context, not the program, use GLTest (gl_window.h) instead.
#pragma once

#include "support/gl_window.h"

#include "harness/frame_state.h"
#include "harness/session.h"
#include "qel/vector.h"
#include "scene/object.h"

#include <GL/glew.h>

#include <array>
#include <vector>

class shadowMethod;

class AppTest : public ::testing::Test {
protected:
    // Starts the program on first use, then puts everything named above back.
    void SetUp() override;

public:
    // requestWindowSize (harness), failing the test unless the size is granted.
    static void resizeWindow(int w, int h);
    // Runs main_display `frames` times: the real frame, swap included.
    static void renderFrame(int frames = 1);
    // One frame of the world drawn with a technique object of the test's own
    // (not one of the display's table), from the state every frame starts
    // from; not presented: read it from the back buffer with readPixel.
    static void drawWith(shadowMethod& technique);
    // Puts bodies in place of the world's twenty.
    static void place(const std::vector<drawObject>& bodies);

    // A pixel of the frame last presented, window coordinates from the bottom left.
    static RGBA framePixel(int x, int y);
    // A rectangle of the frame last presented, RGBA rows bottom first.
    static std::vector<unsigned char> frameArea(int x, int y, int w, int h);
    // Window coordinates of a world point under the current camera (valid while
    // the smoothed view has caught up with the sharp one, e.g. with no drags).
    static qel::Vector3dT<double> worldToWindow(const qel::Vector3dT<double>& world);
    // The pixel a world point lands in, and its colour in the frame last presented.
    static void windowPixel(const qel::Vector3dT<double>& p, int& x, int& y);
    static RGBA pixelAt(const qel::Vector3dT<double>& p);
    // The mean of the three colour channels at a world point.
    static double greyAt(const qel::Vector3dT<double>& p);
    // The 3D viewport, the window above the control strip, and its pixels in
    // the frame last presented.
    static std::array<GLint, 4> viewportBox();
    static std::vector<unsigned char> viewportPixels();
    // How many pixels of two RGBA pictures of one size differ in colour.
    static int differingPixels(const std::vector<unsigned char>& a,
                               const std::vector<unsigned char>& b);
};
