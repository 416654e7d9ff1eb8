// The window rectangle that holds every pixel of a cascade: where the
// receivers (the ground's square and the bodies' balls) between two view
// depths can show through the camera's clip matrix, so that a slice's lit
// pass rasterises no more than its part of the view. Pure arithmetic, no GL.
#pragma once

#include "shadows/light_fit.h"

// A rectangle of window pixels, x0 to x1 and y0 to y1 exclusive of the ends.
struct screenRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The viewport's rectangle cut to the pixels whose centres can show a point
// of a receiver with a view depth (clip w) between nearDepth and farDepth
// (farDepth may be infinite) in front of the near clipping plane, seen
// through clipFmWorld (column-major as the GL keeps it, clip = M world). It
// errs only toward a larger rectangle; empty (x0 >= x1 or y0 >= y1) when no
// receiver lies between the depths.
screenRect sliceScreenRect(const double clipFmWorld[16], const screenRect& viewport,
                           double nearDepth, double farDepth, const fitScene& scene);
