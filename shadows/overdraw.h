// The stencil overdraw view of the shadow lab: per pixel, how many faces of
// the shadow volumes (or layers of the planar stencil shadows) were
// rasterised there, counted in the stencil buffer whatever the depth test
// says, and shown as a colour ramp over the frame. The ramp's colours are
// GL-free, for the Explore window's legend; the two passes are GL.
#pragma once

#include "qel/vector.h"

// Counts 1 to kOverdrawLevels - 1 get a colour each; the last colour stands
// for kOverdrawLevels and more. Twenty bodies seldom pile up more deeply.
constexpr int kOverdrawLevels = 8;

// The ramp's colour for a count of 1 or more (opaque); count 0 shows the frame.
qel::Vector4dT<float> overdrawColour(int count);

// Clears the stencil and sets it to count every fragment rasterised, with
// colour and depth writes off and no program; the caller draws the faces.
void beginOverdrawCount();
// Paints every counted pixel in its ramp colour, through the stencil, and
// puts back the techniques' common state: colour and depth writes on, the
// stencil test off. The counts stay in the stencil buffer.
void showOverdraw();
