// The planar-shadow matrix, and the guard that keeps light-view matrices
// finite when the light grazes the ground. No GL here.
#pragma once

#include "qel/vector.h"

// Light directions whose z component is smaller than this in magnitude are
// treated as having exactly this z (with their sign; 0 of either sign counts
// as positive).
// A light parallel to the ground would otherwise divide by zero; with the guard
// the shadows stretch 10^4 heights away instead of becoming non-finite.
constexpr float kMinLightZ = 1e-4f;

// dir with its z component kept at least kMinLightZ away from zero.
qel::Vector3dT<float> guardLightZ(qel::Vector3dT<float> dir);

// Projects points along dir onto the plane z = height (16 floats in GL order).
qel::mat4 make_flatten(double height, qel::Vector3dT<float> dir);
