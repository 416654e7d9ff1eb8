// The window rectangle of a cascade's receivers (slice_screen.h): the
// ground's square cut by the depths and the near plane, and the cube about
// each ball that meets the depths, projected to the window.
#include "shadows/slice_screen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Pixels added around the projected bound on each side: a pixel whose centre
// lies just inside it is drawn, and the bound itself is rounded.
constexpr int kEdgePixels = 1;

// The share by which the depths are widened: the GL finds a fragment's view
// depth in single precision.
constexpr double kDepthSlack = 1e-3;

struct clipPoint {
    double x, y, w, nearSide; // nearSide: clip z + w, not negative in front of the near plane
};

struct screenBounds {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    bool whole = false; // a point reaches behind the near plane: the whole viewport
    void add(const clipPoint& p) {
        if (p.w <= 0 || p.nearSide < 0) {
            whole = true;
            return;
        }
        x0 = std::min(x0, p.x / p.w);
        x1 = std::max(x1, p.x / p.w);
        y0 = std::min(y0, p.y / p.w);
        y1 = std::max(y1, p.y / p.w);
    }
};

clipPoint toClip(const double m[16], const fitVector& p) {
    auto row = [&](int r) { return m[r] * p.x + m[4 + r] * p.y + m[8 + r] * p.z + m[12 + r]; };
    return {row(0), row(1), row(3), row(2) + row(3)};
}

clipPoint lerp(const clipPoint& a, const clipPoint& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.w + (b.w - a.w) * t,
            a.nearSide + (b.nearSide - a.nearSide) * t};
}

// The part of the convex polygon where side(p) >= 0, side linear in p.
template <typename Side>
std::vector<clipPoint> cut(const std::vector<clipPoint>& polygon, Side side) {
    std::vector<clipPoint> kept;
    for (size_t i = 0; i < polygon.size(); i++) {
        const clipPoint &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
        const double sa = side(a), sb = side(b);
        if (sa >= 0)
            kept.push_back(a);
        if ((sa >= 0) != (sb >= 0))
            kept.push_back(lerp(a, b, sa / (sa - sb)));
    }
    return kept;
}

} // namespace

screenRect sliceScreenRect(const double m[16], const screenRect& viewport, double nearDepth,
                           double farDepth, const fitScene& scene) {
    const double from = nearDepth * (1 - kDepthSlack), to = farDepth * (1 + kDepthSlack);
    screenBounds bounds;
    // The ground's square, cut to the depths and the near plane: a convex
    // polygon, whose pixels lie within its corners' bound.
    const double low = scene.groundLow, high = scene.groundHigh, z = scene.groundZ;
    std::vector<clipPoint> ground = {
        toClip(m, fitVector(low, low, z)), toClip(m, fitVector(high, low, z)),
        toClip(m, fitVector(high, high, z)), toClip(m, fitVector(low, high, z))};
    ground = cut(ground, [](const clipPoint& p) { return p.nearSide; });
    ground = cut(ground, [from](const clipPoint& p) { return p.w - from; });
    if (std::isfinite(to))
        ground = cut(ground, [to](const clipPoint& p) { return to - p.w; });
    for (const clipPoint& p : ground)
        bounds.add(p);
    // Each ball that meets the depths, by the corners of its cube.
    const double depthReach = std::sqrt(m[3] * m[3] + m[7] * m[7] + m[11] * m[11]);
    for (const fitBall& ball : scene.balls) {
        const double w = toClip(m, ball.centre).w;
        if (w + ball.radius * depthReach < from || w - ball.radius * depthReach > to)
            continue;
        for (int k = 0; k < 8; k++)
            bounds.add(toClip(m, ball.centre + fitVector(k & 1 ? ball.radius : -ball.radius,
                                                         k & 2 ? ball.radius : -ball.radius,
                                                         k & 4 ? ball.radius : -ball.radius)));
    }
    if (bounds.whole)
        return viewport;
    if (!(bounds.x0 <= bounds.x1 && bounds.y0 <= bounds.y1))
        return {viewport.x0, viewport.y0, viewport.x0, viewport.y0};
    const double width = viewport.x1 - viewport.x0, height = viewport.y1 - viewport.y0;
    auto pixel = [](double ndc, int origin, double size, int edge) {
        const double at = origin + (ndc + 1) / 2 * size;
        // Far outside the viewport the bound is clamped before it is rounded.
        const double held = std::clamp(at, double(origin) - 2 * kEdgePixels,
                                       double(origin) + size + 2 * kEdgePixels);
        return int(edge < 0 ? std::floor(held) : std::ceil(held)) + edge * kEdgePixels;
    };
    screenRect rect;
    rect.x0 = std::max(viewport.x0, pixel(bounds.x0, viewport.x0, width, -1));
    rect.x1 = std::min(viewport.x1, pixel(bounds.x1, viewport.x0, width, 1));
    rect.y0 = std::max(viewport.y0, pixel(bounds.y0, viewport.y0, height, -1));
    rect.y1 = std::min(viewport.y1, pixel(bounds.y1, viewport.y0, height, 1));
    return rect;
}
