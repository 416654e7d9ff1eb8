// What every frame, and every pane of one, starts from: the world it draws,
// the clear, the blending and depth test, and the 3D view's viewport clear
// of the strip and of the docked Explore panel.
#pragma once

class drawWorld;

// The world, made at start-up (umbrarium_start) and kept to the end.
extern drawWorld* mainObject;

// Clears colour, depth and stencil (the frame's only clear of colour and
// depth) and sets the blending and depth test that every frame starts from.
void clear_frame();
// The blending and depth test every frame, and every pane of one, starts from.
void set_frame_state();
// Sets the GL viewport to the 3D view's area (stripMaster::get_viewport_area):
// at every reshape, and in every frame before the drawing and after the
// strip, whose Explore window may have docked, undocked, closed or been
// dragged to a new width meanwhile.
void set_view_area();
// The main window's height in pixels as its last reshape gave it, which a
// frame reads instead of asking the window system (a round trip to the X
// server each time).
int window_height();
