// The GL state a frame must leave for the next, as a list of breaches that
// the tools and tests can report: first the techniques' own contract, the
// one shadows/method.h writes down for every shadowMethod::draw, then what
// the world, the strip and the display callback promise on top of it.
#pragma once

#include <string>

// What shadows/method.h promises on return from a technique's draw: blending
// SRC_ALPHA, ONE_MINUS_SRC_ALPHA, depth writes and every colour channel on,
// the stencil test off. A message per breach, empty when all is as promised.
std::string techniqueContractBreaches();

// The state after a pass of drawing, a whole frame or one pane of a split
// view: no GL error pending, the technique contract above, the depth test on
// with GL_LESS and no face culling, no program bound, the modelview matrix
// current, every matrix and attribute stack back at its base, the window's
// frame buffer bound, texture unit 0 active and the scissor test off.
// Empty when all is as promised.
std::string passStateBreaches();

// The state after a whole frame (main_display returned, or a technique drawn
// through the world): the pass state above and the viewport the reshape set
// above the strip. Empty when all is as promised.
std::string frameStateBreaches();
