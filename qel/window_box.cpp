// The window-space bounding box of window_box.h. Points are transformed in
// double precision, so the box's own rounding is negligible beside the
// rasteriser's single precision that the margin covers.
#include "qel/window_box.h"

#include <algorithm>
#include <cmath>

namespace qel {

pixelRect intersection(const pixelRect& a, const pixelRect& b) {
    const int left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int top = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || top <= bottom)
        return pixelRect{left, bottom, 0, 0};
    return pixelRect{left, bottom, right - left, top - bottom};
}

windowBox::windowBox(const mat4& toClip, const pixelRect& viewport_) : viewport(viewport_) {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            clip[i][j] = toClip[i][j];
}

Vector4dT<double> windowBox::toClipSpace(const Vector3dT<double>& p) const {
    Vector4dT<double> c;
    for (int j = 0; j < 4; j++)
        c[j] = p.x * clip[0][j] + p.y * clip[1][j] + p.z * clip[2][j] + clip[3][j];
    return c;
}

void windowBox::addClipPoint(const Vector4dT<double>& c) {
    // Written so that a non-finite w fails the test too.
    if (!(c.w > kMinTrustedClipW)) {
        trusted = false;
        return;
    }
    const double x = viewport.x + (c.x / c.w + 1.0) * 0.5 * viewport.width;
    const double y = viewport.y + (c.y / c.w + 1.0) * 0.5 * viewport.height;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        trusted = false;
        return;
    }
    if (!any) {
        lowX = highX = x;
        lowY = highY = y;
        any = true;
        return;
    }
    lowX = std::min(lowX, x);
    highX = std::max(highX, x);
    lowY = std::min(lowY, y);
    highY = std::max(highY, y);
}

void windowBox::add(const Vector3dT<double>& p) {
    addClipPoint(toClipSpace(p));
}

// How far a clip-space point lies in front of the near clipping plane.
static double inFront(const Vector4dT<double>& c) {
    return c.z + c.w;
}

void windowBox::addHullOfClipPoints() {
    for (const Vector4dT<double>& c : hull)
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) ||
            !std::isfinite(c.w))
            trusted = false;
    for (const Vector4dT<double>& front : hull) {
        const double f = inFront(front);
        if (!trusted || f < 0)
            continue;
        addClipPoint(front);
        for (const Vector4dT<double>& behind : hull) {
            const double b = inFront(behind);
            if (b < 0)
                addClipPoint(front + (behind - front) * (f / (f - b)));
        }
    }
    hull.clear();
}

void windowBox::addHull(const std::vector<Vector3dT<float>>& a,
                        const std::vector<Vector3dT<float>>& b) {
    for (const std::vector<Vector3dT<float>>* points : {&a, &b})
        for (const Vector3dT<float>& p : *points)
            hull.push_back(toClipSpace(Vector3dT<double>(p)));
    addHullOfClipPoints();
}

void windowBox::addCube(const Vector3dT<double>& centre, double h) {
    for (int corner = 0; corner < 8; corner++)
        hull.push_back(
            toClipSpace(centre + Vector3dT<double>(corner & 1 ? h : -h, corner & 2 ? h : -h,
                                                   corner & 4 ? h : -h)));
    addHullOfClipPoints();
}

// The pixels from the one holding low, less the margin, to the one holding
// high, plus the margin, within [from, from + size): clamped while still in
// double, as far-off points lie arbitrarily far out. False when none is left.
static bool pixelSpan(double low, double high, int from, int size, int& start, int& count) {
    const double first = std::max(std::floor(low) - kRasterMarginPixels, double(from));
    const double end = std::min(std::floor(high) + 1 + kRasterMarginPixels, double(from) + size);
    if (!(end > first))
        return false;
    start = int(first);
    count = int(end - first);
    return true;
}

pixelRect windowBox::pixels() const {
    if (!trusted)
        return viewport;
    const pixelRect empty{viewport.x, viewport.y, 0, 0};
    pixelRect r;
    if (!any || !pixelSpan(lowX, highX, viewport.x, viewport.width, r.x, r.width) ||
        !pixelSpan(lowY, highY, viewport.y, viewport.height, r.y, r.height))
        return empty;
    return r;
}

} // namespace qel
