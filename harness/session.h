// The running program driven from outside its main loop, for the tools and
// the tests alike: started exactly as main starts it (umbrarium_start), its
// window laid out before the first frame, events handled and frames run one
// at a time on request, the window resized as the X server grants it, and the
// camera's smoothed view brought onto the sharp one without moving the eye.
#pragma once

#include "live/camera.h"

#include <string>

// Starts the program and waits until its window has had its first reshape;
// returns the main window's id. Returns 0, with the reason in *failure, when
// there is no X display or the window does not appear.
int startProgram(int* argc, char** argv, std::string* failure);

// Handles pending window events with the display callback parked on `parked`
// (by default one that draws nothing), so that no frame runs behind the
// caller's back; main_display is the display callback again afterwards.
void pumpEvents(void (*parked)() = nullptr);

// The display callback's start of a frame without its timings: the wait for
// the previous frame's work (finish_and_pace), then the clear and the state
// every frame starts from (clear_frame).
void beginFrame();

// pumpEvents, then main_display once: the real frame, strip and swap included.
void runFrame();

// Asks for a w x h main window, waits for the X server to carry it out, and
// runs the reshape with the size granted; true when that is the size asked for.
bool requestWindowSize(int w, int h);

// Zero-time camera updates that draw the smoothed view onto the sharp one,
// leaving the eye, the GL's matrices and the matrix mode as they were.
void settleCamera();

// Puts the eye and the sharp orientation (right, up, back; made right-handed
// and roll-free by the camera's own update) in place and settles the view on them.
void placeCamera(const qel::Vector3dT<float>& eye, const cameraFrame& orientation);
