// Test support for tests of the running program: the real start-up
// (umbrarium_start: window, world, control strip, camera) once per test
// process, and real frames through main_display with their pixels read back.
#pragma once

#include "support/gl_window.h"

#include "app/camera.h"
#include "qel/vector.h"

#include <vector>

class shadowMethod;

class AppTest : public ::testing::Test {
public:
    // Handles pending window events without drawing a frame.
    static void pumpEvents();
    // Asks for a w x h main window, waits for the X server, and runs the
    // reshape with the size granted; true when that is the size asked for.
    static bool requestWindowSize(int w, int h);

protected:
    // Starts the program on first use; then puts the live settings back to their
    // start values, the camera at its start pose, the window at 900 x 750, and
    // the world's bodies back to the twenty built from seed 1.
    void SetUp() override;

    // Puts the eye at eye with the sharp orientation orient, no key or button
    // held, and brings the smoothed view onto it without moving the eye.
    void placeCamera(const qel::Vector3dT<float>& eye, const cameraFrame& orient);
    // requestWindowSize, failing the test unless the size is granted.
    void resizeWindow(int w, int h);
    // Runs main_display `frames` times: the real frame, swap included.
    void renderFrame(int frames = 1);
    // One frame of the world drawn with a technique object of the test's own
    // (not one of the display's table), from the state every frame starts
    // from; not presented: read it from the back buffer with readPixel.
    void drawWith(shadowMethod& technique);
    // A pixel of the frame last presented, window coordinates from the bottom left.
    RGBA framePixel(int x, int y);
    // A rectangle of the frame last presented, RGBA rows bottom first.
    std::vector<unsigned char> frameArea(int x, int y, int w, int h);
    // Window coordinates of a world point under the current camera (valid while
    // the smoothed view has caught up with the sharp one, e.g. with no drags).
    qel::Vector3dT<double> worldToWindow(const qel::Vector3dT<double>& world);
};
