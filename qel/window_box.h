// The window-space bounding box of points seen through a clip matrix: which
// pixels the primitives drawn from those points can reach, widened for the
// rasteriser's rounding and clamped to the viewport, or the whole viewport
// when the projection of some point cannot be trusted. No GL here.
#pragma once

#include "qel/vector.h"

#include <vector>

namespace qel {

// A rectangle of pixels in GL's window order: the lower left pixel and the
// size, as glViewport and glScissor take them. Empty when either size is 0.
struct pixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    bool operator==(const pixelRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// The pixels in both; an empty rectangle where they do not meet.
pixelRect intersection(const pixelRect& a, const pixelRect& b);

// A point whose clip w is at or below this lies at or behind the plane of
// the eye (or so near it that it projects arbitrarily far): a primitive
// through it can reach any pixel, and the box gives up. Far below the near
// distance of any view, which every point the GL draws lies beyond.
constexpr double kMinTrustedClipW = 1e-5;

// How far, in pixels, the box is widened on every side beyond the pixels
// whose centres it holds: the rasteriser snaps vertices to its sub-pixel grid
// and transforms them in single precision, both of which move an edge by far
// less than a pixel.
constexpr int kRasterMarginPixels = 1;

class windowBox {
public:
    // Points p go to clip space as (p, 1) * toClip, clip space to the
    // viewport as the GL maps it.
    windowBox(const mat4& toClip, const pixelRect& viewport);

    // One point, wherever it lies.
    void add(const Vector3dT<double>& p);
    // The convex hull of the points of both lists (a prism's two loops, say),
    // cut by the near clipping plane as the GL cuts every primitive: only the
    // part with clip z >= -w can be drawn, and the corners of that part are
    // among the points in front of the plane and the plane's crossings of the
    // segments from those to the points behind it. So a hull reaching behind
    // the eye still has a box, and one wholly behind the plane adds nothing.
    void addHull(const std::vector<Vector3dT<float>>& a,
                 const std::vector<Vector3dT<float>>& b = {});
    // The hull, cut as above, of the cube of half side h about centre: a bound
    // for anything inside the ball of radius h about it.
    void addCube(const Vector3dT<double>& centre, double h);

    // Every pixel that triangles with corners in what was added can cover,
    // within the viewport; the whole viewport when a point could not be
    // trusted. No pixel (0 x 0 at the viewport's corner) when nothing was
    // added or everything lies off the viewport.
    pixelRect pixels() const;

private:
    Vector4dT<double> toClipSpace(const Vector3dT<double>& p) const;
    // Projects a clip-space point into the box, or gives up on it.
    void addClipPoint(const Vector4dT<double>& c);
    // The hull of the clip-space points in hull, cut by the near plane.
    void addHullOfClipPoints();

    double clip[4][4];
    pixelRect viewport;
    bool trusted = true;
    bool any = false;
    double lowX = 0, lowY = 0, highX = 0, highY = 0; // window coordinates
    std::vector<Vector4dT<double>> hull;             // addHull's points, in clip space
};

} // namespace qel
