// The quad that darkens or tints the whole viewport through the caller's
// stencil test: the stencil techniques' darkening and the overdraw view lay
// it over what they counted.
#pragma once

#include "qel/vector.h"

// Black of the given alpha over the whole viewport, wherever the caller's
// stencil test passes; expects program 0 and leaves the depth test on.
void screenQuad(double alpha);
// The same quad in any colour (red, green, blue, alpha).
void screenQuad(const qel::Vector4dT<float>& colour);
