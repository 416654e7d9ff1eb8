// Silhouette loops toward the light (silhouette.h). Every body is outlined as
// the sphere of its radius, whatever model is drawn: a 16-sided polygon on the
// great circle across the light, cheap to build and the same for every model
// kind, at the price of volumes that only approximate non-spherical models.
#include "shadows/silhouette.h"

#include "scene/object.h"
#include "scene/world.h"

#include <cmath>

using V3f = qel::Vector3dT<float>;

// The loop's corners, 16 to the turn, and its step of angle: pi / 8.
static const int kLoopCorners = 16;
static const double kCornerStep = 0.39269908169872414;

// A light on the y axis makes cross(L, y) zero and the frame non-finite.
// Below this length (the light within about 0.06 degrees of that axis) the
// frame is built from cross(L, x) instead: x is then all but perpendicular to
// the light, so that frame is as well conditioned as any, while above it the
// y-based one keeps its squares far above float's smallest values. The
// switch only turns the loop's starting corner about the light.
static const float kMinFrameLength = 1e-3f;

void silhoutteAccum::silhoutte_first(const V3f& point) {
    loopStarts.push_back(static_cast<int>(points.size()));
    points.push_back(point);
}

void silhoutteAccum::silhoutte_next(const V3f& point) {
    points.push_back(point);
}

void drawObject::getSilhouette(const drawWorld& world, const V3f& L, silhoutteConsumer& out) const {
    qel::Vector4dT<float> placed = V3f(pos) * world.modelMat;
    V3f c(placed.x, placed.y, placed.z);

    // Whatever the reference axis, cross(a, b) = L: the loop turns clockwise
    // seen from the light, the winding the shadow volumes' faces rely on.
    V3f across = cross(L, V3f(0, 1, 0));
    if (length(across) < kMinFrameLength)
        across = cross(L, V3f(1, 0, 0));
    V3f a = normalize(across);
    V3f b = normalize(cross(L, a));

    double r = radius;
    double theta = 0.0;
    V3f first;
    for (int corner = 0; corner < kLoopCorners; corner++) {
        float cosT = static_cast<float>(std::cos(theta));
        float sinT = static_cast<float>(std::sin(theta));
        V3f rim = b * cosT + a * sinT;
        V3f p(c.x + static_cast<float>(r * rim.x), c.y + static_cast<float>(r * rim.y),
              c.z + static_cast<float>(r * rim.z));
        if (corner == 0) {
            first = p;
            out.silhoutte_first(p);
        } else {
            out.silhoutte_next(p);
        }
        theta += kCornerStep;
    }
    out.silhoutte_next(first);
}
