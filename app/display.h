// The window's callbacks and start-up: main_display clears the frame and hands
// the selected technique to the world; the 3D viewport stays clear of the
// strip and of the docked Explore panel (set_view_area). umbrarium_start runs every start-up step
// short of the GLUT main loop, so tests and tools build the program exactly as main does.
#pragma once

class drawWorld;
class stripPanel;

extern drawWorld* mainObject;

void main_display();
// Clears colour, depth and stencil (the frame's only clear of colour and
// depth) and sets the blending and depth test that every frame starts from.
void clear_frame();
// The blending and depth test every frame, and every pane of one, starts from.
void set_frame_state();
void main_reshape(int w, int h);
// Sets the GL viewport to the 3D view's area (stripMaster::get_viewport_area):
// at every reshape, and in every frame before the drawing and after the
// strip, whose Explore window may have docked, undocked, closed or been
// dragged to a new width meanwhile.
void set_view_area();

// Adds a list box to the strip, bound to live, with the items of a
// null-terminated name table, showing *live (start-up builds four).
void make_list(stripPanel* glui, const char* label, int* live, const char** names);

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
// check_detail1..3 of app/detail_boxes.h), installs the camera; returns the
// main window's id.
int umbrarium_start(int* argc, char** argv);
