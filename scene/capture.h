// What the program draws, captured as triangles through the GL's feedback
// mode: any drawing of the world, each model kind's unit model (captured at
// its first use and kept, for the exact reference and the shadow volumes
// alike) and the ground. The lists are plain floats, so GL-free code reads them.
#pragma once

#include <vector>

class drawWorld;

// Triangles, nine floats each (three corners' x, y, z), counter-clockwise.
using triangleList = std::vector<float>;

// What the program draws for a picture, in the coordinates it is drawn in
// (the current modelview's placement left out): every polygon the GL's
// feedback mode hands back, as triangles. The drawing must lie within
// -span..span on every axis. Back faces are not culled; the GL state, the
// matrices and the bound program are put back.
triangleList drawnTriangles(void (*draw)(const drawWorld&), const drawWorld& world, float span);

// The unit model of a kind (a model_mode value), as a body of radius 1 at
// the origin, unturned, draws it: captured the first time it is asked for,
// then the same list for the rest of the run. Empty for a kind that draws
// nothing.
const triangleList& modelTriangles(const drawWorld& world, int kind);
// The unit model of the current kind (model_mode).
triangleList unitModelTriangles(const drawWorld& world);
// The ground, as the world draws it.
triangleList groundTriangles(const drawWorld& world);
