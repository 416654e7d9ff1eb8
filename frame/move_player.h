// A scripted move played in the running program: from a start view, each
// frame puts the camera and the light at the move's next step of its fixed
// clock, for a number of steps, so that the Accuracy section's flicker
// figure reads a repeatable move however fast the frames come. Only the
// camera and the light move: the live settings and the bodies are left as
// they are. A held key or mouse button hands the camera back to the user,
// and a camera or light put elsewhere meanwhile (a view set-up, a reset, the
// light ball) ends it: a scenario that flies applies its view, then plays
// its move.
#pragma once

#include "frame/view_setup.h"

// Plays move (of kScriptedMoves) from start for steps steps; the first
// frame after draws step 0, start's own camera and light.
void play_move(int move, const viewSetup& start, int steps);
void stop_move();
// The move playing, or -1.
int move_playing();
// The start view of a move from where the camera and the light are now:
// the eye, the heading and elevation of the sharp view, and the light ball.
viewSetup current_move_start();
// At a frame's start, before the camera's update: the next step's camera
// and light while a move plays; a held key or button, or a camera or light
// not where the last step put them, stops it first.
void advance_move();
