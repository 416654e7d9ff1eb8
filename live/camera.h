// The fly-through camera: held keys (w s a d q z) move the eye along the
// camera's own axes, drags turn the view, roll is removed every frame, and the
// view is built from a copy of the orientation smoothed with a 0.1 s time
// constant. oglCameraLookAt advances it once per frame and multiplies the
// viewing transform onto the current GL matrix.
#pragma once

#include "qel/vector.h"

struct cameraFrame {
    qel::Vector3dT<float> right;
    qel::Vector3dT<float> up;
    qel::Vector3dT<float> back; // the camera looks along -back
};

// Where start-up puts the eye, and the orientation the camera starts with:
// level, looking along +y with +z up.
constexpr qel::Vector3dT<float> kStartEye{0.3f, -1.5f, 1.0f};
constexpr cameraFrame kStartOrientation = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};

extern qel::Vector3dT<float> camera; // eye position
extern cameraFrame camera_orient;    // the sharp orientation
extern bool correct_head_tilt;
extern unsigned char key_down[256];
extern int key_down_count;
extern bool key_first_down;
extern int mouse_down_count;
extern int mouse_x, mouse_y;
extern bool escape_pressed; // Escape was pressed: the next camera update ends the program

// Registers the input callbacks on the current GLUT window; key repeat off.
void oglCameraInit();
void camera_keyboard(unsigned char key, int x, int y);
void camera_keyboardUp(unsigned char key, int x, int y);
// The window no longer hears the keyboard (GLUT_LEFT, GLUT_HIDDEN): every
// held key counts as released, so the eye stops.
void camera_entry(int state);
void camera_window_status(int state);
void camera_mouse(int button, int state, int x, int y);
void camera_motion(int x, int y);
// Moves the eye at speed units per second and applies gluLookAt: the two
// steps below, which a frame of several views takes apart, so that the
// camera moves once per frame however many views show it.
void oglCameraLookAt(float speed);
// Advances the eye and the smoothed orientation by the time since the last call.
void oglCameraAdvance(float speed);
// Multiplies the current view onto the current GL matrix (gluLookAt).
void oglCameraApply();
// Puts the camera at pose (eye, orient) with the smoothed view on it at
// once, as the first update after start-up does: the next frame looks
// exactly along orient. Held keys and buttons stay as they are.
void oglCameraPlace(const qel::Vector3dT<float>& eye, const cameraFrame& orient);
