// The fly-through camera of camera.h: its globals, the input callbacks
// and the per-frame update with key moves, roll removal and smoothing.
#include "live/camera.h"

#include <GL/freeglut.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

qel::Vector3dT<float> camera(0, 0, 0);
cameraFrame camera_orient = kStartOrientation;
bool correct_head_tilt = true;
unsigned char key_down[256];
int key_down_count = 0;
bool key_first_down = false;
int mouse_down_count = 0;
int mouse_x = 0, mouse_y = 0;
bool escape_pressed = false;

// The key that ends the program (ASCII escape).
static const unsigned char kEscape = 27;
// Radians of turn per pixel of drag.
static const float kTurnPerPixel = 0.005f;
// The smoothed view trails the sharp one with this rate, 1 / (0.1 s).
static const float kSmoothingRate = 10.0f;
// Even a zero time step closes this much of the gap.
static const float kMinSmoothing = 0.01f;

void oglCameraInit() {
    glutMouseFunc(camera_mouse);
    glutMotionFunc(camera_motion);
    glutKeyboardFunc(camera_keyboard);
    glutKeyboardUpFunc(camera_keyboardUp);
    glutEntryFunc(camera_entry);
    glutWindowStatusFunc(camera_window_status);
    // A held key then sends one press and one release.
    glutSetKeyRepeat(GLUT_KEY_REPEAT_OFF);
}

void camera_keyboard(unsigned char key, int, int) {
    // Latched: a tap whose release arrives before the next frame still counts.
    if (key == kEscape)
        escape_pressed = true;
    key_down[key] = true;
    key_down_count++;
    if (key_down_count == 1)
        key_first_down = true;
    glutPostRedisplay();
}

void camera_keyboardUp(unsigned char key, int, int) {
    key_down[key] = false;
    key_down_count--;
    if (key_down_count < 0)
        key_down_count = 0;
}

// Every held key counts as released, so the eye stops.
static void releaseKeys() {
    std::memset(key_down, 0, sizeof key_down);
    key_down_count = 0;
}

// Keys go where the pointer or the focus is: once the window loses either,
// the release of a key held now may never reach it.
void camera_entry(int state) {
    if (state == GLUT_LEFT)
        releaseKeys();
}

void camera_window_status(int state) {
    if (state == GLUT_HIDDEN)
        releaseKeys();
}

void camera_mouse(int, int state, int x, int y) {
    mouse_x = x;
    mouse_y = y;
    if (state == GLUT_DOWN) {
        mouse_down_count++;
    } else {
        mouse_down_count--;
        if (mouse_down_count < 0)
            mouse_down_count = 0;
    }
    glutPostRedisplay();
}

void camera_motion(int x, int y) {
    cameraFrame& o = camera_orient;
    float g = (y - mouse_y) * kTurnPerPixel;
    float h = (x - mouse_x) * (-kTurnPerPixel);
    qel::Vector3dT<float> r = o.right + h * o.back;
    o.up = qel::normalize(o.up + g * o.back);
    o.back = qel::normalize(qel::cross(r, o.up));
    o.right = qel::normalize(qel::cross(o.up, o.back));
    mouse_x = x;
    mouse_y = y;
}

// The three axes of a frame, for what is done to each alike.
static qel::Vector3dT<float> cameraFrame::*const kAxes[] = {&cameraFrame::right, &cameraFrame::up,
                                                            &cameraFrame::back};

// The held keys that move the eye, in the order they are applied: along
// which sharp axis, and which way.
struct keyMove {
    unsigned char key;
    qel::Vector3dT<float> cameraFrame::*axis;
    float sign;
};
static const keyMove kKeyMoves[] = {
    {'w', &cameraFrame::back, -1}, {'s', &cameraFrame::back, 1}, {'a', &cameraFrame::right, -1},
    {'d', &cameraFrame::right, 1}, {'q', &cameraFrame::up, 1},   {'z', &cameraFrame::up, -1},
};

// Set until the next update starts the smoothed view on the sharp one: at
// start, and after the camera was placed.
static bool slow_orient_unset = true;

// A right axis whose vertical component is within this is level already:
// the rebuild below leaves at most half a float epsilon there, and a drag
// that rolls the view leaves far more (0.005 of the view's vertical part per
// pixel).
static const float kLevelTolerance = FLT_EPSILON;

// Keeps the right axis horizontal with its heading, rebuilding up and back
// from it. A level frame is left as it is: rebuilt, its axes would move by
// their last bits every frame, and the smoothed view, following them by a
// factor of the frame's real time step, would come out different from one
// run to the next of the same input.
static void removeRoll(cameraFrame& o) {
    if (std::fabs(o.right.z) <= kLevelTolerance)
        return;
    qel::Vector3dT<float> r(o.right.x, o.right.y, 0);
    o.up = qel::normalize(qel::cross(o.back, r));
    o.back = qel::normalize(qel::cross(r, o.up));
    o.right = qel::normalize(qel::cross(o.up, o.back));
}

// The smoothed orientation the view is built from.
static cameraFrame slow_orient;

void oglCameraLookAt(float speed) {
    oglCameraAdvance(speed);
    oglCameraApply();
}

void oglCameraAdvance(float speed) {
    static float display_last_t = 0;

    // The frame's start (finish_and_pace) has waited for the GL to finish the
    // previous frame's work, so the time is taken after it.
    float t = glutGet(GLUT_ELAPSED_TIME) * 0.001f;
    float dt;
    if (key_first_down) {
        key_first_down = false;
        dt = 0;
    } else {
        dt = t - display_last_t;
    }
    display_last_t = t;
    if (key_down_count > 0 || mouse_down_count > 0)
        glutPostRedisplay();

    cameraFrame& o = camera_orient;
    float d = dt * speed;
    for (const keyMove& m : kKeyMoves)
        if (key_down[m.key])
            camera += (m.sign * d) * o.*m.axis;
    if (escape_pressed)
        exit(0);

    if (correct_head_tilt)
        removeRoll(o);
    if (slow_orient_unset) {
        slow_orient = o;
        slow_orient_unset = false;
    }

    float f = 1 - std::exp(-kSmoothingRate * dt);
    if (f < kMinSmoothing)
        f = kMinSmoothing;
    else if (f > 1)
        f = 1;
    for (qel::Vector3dT<float> cameraFrame::*axis : kAxes)
        slow_orient.*axis = slow_orient.*axis + (o.*axis - slow_orient.*axis) * f;
}

void oglCameraApply() {
    qel::Vector3dT<double> eye(camera), back(slow_orient.back), up(slow_orient.up);
    qel::Vector3dT<double> centre = eye - back;
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.x, up.y, up.z);
}

void oglCameraPlace(const qel::Vector3dT<float>& eye, const cameraFrame& orient) {
    camera = eye;
    camera_orient = orient;
    slow_orient_unset = true;
}
