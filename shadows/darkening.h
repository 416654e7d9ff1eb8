// The GL side of confining the stencil techniques' darkening to where their
// counting passes drew: the current view as a windowBox to add the counted
// geometry's points to, and the darkening quad kept inside a rectangle.
#pragma once

#include "qel/vector.h"
#include "qel/window_box.h"

// A box for points that reach the projection through toProjection (the
// modelview's part and anything before it), in the current viewport and
// through the current projection matrix.
qel::windowBox currentViewBox(const qel::mat4& toProjection);
// The current modelview matrix, for points drawn through it.
qel::mat4 currentModelview();

// screenQuad(alpha) on the pixels of area alone (and of the scissor, where
// one is in force); puts the scissor test and box back as they were.
void screenQuadWithin(const qel::pixelRect& area, double alpha);
