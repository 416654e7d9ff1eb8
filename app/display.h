// The window's callbacks and start-up: main_display clears the frame and hands
// the selected technique to the world, in the 3D view's area (frame.h). umbrarium_start runs every
// start-up step short of the GLUT main loop, so tests and tools build the program exactly as main
// does.
#pragma once

#include "frame/frame.h"

#include <string>
#include <vector>

class stripPanel;

void main_display();
void main_reshape(int w, int h);
// The GLUT keyboard callback of the main window: the camera's, and r for
// resetScene of frame/reset.h. The key also ends the chosen scenario (its note
// goes), leaving the animation as the scenario set it.
void main_keyboard(unsigned char key, int x, int y);

// Adds a list box to the strip, bound to live, with the items of a
// null-terminated name table, showing *live (start-up builds four).
void make_list(stripPanel* glui, const char* label, int* live, const char* const* names);

// The titles of the Explore window's sections, top to bottom, as start-up
// adds them; no GL, so that a tool can name them before a window opens.
std::vector<std::string> exploreSectionTitles();

// The window's size as the program opens it.
constexpr int kStartWindowWidth = 900;
constexpr int kStartWindowHeight = 750;

// The fewest stencil bits every technique works with: the stencil
// techniques count overlapping layers with GL_INCR and GL_DECR, a few dozen
// at most in this scene, which 8 bits hold without wrapping.
constexpr int kMinStencilBits = 8;
// The fewest depth bits for the depth test at the view's near and far
// planes: with fewer, the bodies and their shadows on the ground break up.
constexpr int kMinDepthBits = 16;

// Returns when a window with these stencil and depth bits draws every
// technique right; else ends the program with one line on standard error
// that says what is missing, and status 1.
void requireWindowBuffers(int stencilBits, int depthBits);

// Opens the window (requireWindowBuffers with the bits it was given), makes
// the world, docks and fills the strip (its detail boxes kept in
// check_detail1..3 of live/detail_boxes.h), installs the camera; returns the
// main window's id.
int umbrarium_start(int* argc, char** argv);
