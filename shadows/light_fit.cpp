// The light box's fit to the view (light_fit.h). A slice and a box are both
// convex, so the corners of their common part are the corners of each that
// lie inside the other and the points where the edges of each cross the
// faces of the other.
#include "shadows/light_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How far outside a face a point may lie and still count as on it, in scene
// units: rounding of the crossings, far below a texel of any map.
constexpr double kOnFace = 1e-7;

// The ground's square as a receiver is a slab this thick about its plane:
// a box of no height would have faces of no area, whose sides point nowhere.
// A point on the slab's top lands this far times the light's slope off its
// place on the ground, far below a texel of any map.
constexpr double kGroundSlab = 1e-4;

// Each step of the stable far depth's ladder is this many times the last: a
// slice at most 9 % deeper than it need be, while the camera may move about
// a twelfth of its distance to the farthest receiver before the slices change.
const double kFarLadderStep = std::pow(2.0, 1.0 / 8.0);
// The ladder's first rung, in scene units.
constexpr double kFarLadderBase = 1.0;

struct plane {
    fitVector normal; // into the solid
    double offset;    // dot(normal, p) + offset >= 0 inside
};

// A convex solid of eight corners numbered as sliceCorners numbers them
// (each bit one axis), its six faces and twelve edges.
struct hexahedron {
    fitVector corners[8];
    plane faces[6];
};

hexahedron solidOf(const fitVector corners[8]) {
    hexahedron h;
    fitVector middle(0, 0, 0);
    for (int k = 0; k < 8; k++) {
        h.corners[k] = corners[k];
        middle += corners[k] * 0.125;
    }
    // The face where bit b is 0 or 1: three of its corners span its plane.
    int f = 0;
    for (int bit = 1; bit < 8; bit <<= 1)
        for (int side = 0; side < 2; side++) {
            fitVector on[4];
            int n = 0;
            for (int k = 0; k < 8; k++)
                if (((k & bit) != 0) == (side != 0))
                    on[n++] = corners[k];
            // on[0], on[1], on[3] are not in one line (on[0] and on[3] differ in both other bits).
            fitVector normal = qel::cross(on[1] - on[0], on[3] - on[0]);
            if (qel::dot(normal, middle - on[0]) < 0)
                normal = -normal;
            const double length = qel::length(normal);
            normal = length > 0 ? normal / length : normal;
            h.faces[f++] = {normal, -qel::dot(normal, on[0])};
        }
    return h;
}

bool inside(const hexahedron& h, const fitVector& p) {
    for (const plane& face : h.faces)
        if (qel::dot(face.normal, p) + face.offset < -kOnFace)
            return false;
    return true;
}

// Where the segment a to b crosses the plane, if it does.
bool crossing(const plane& face, const fitVector& a, const fitVector& b, fitVector* at) {
    const double da = qel::dot(face.normal, a) + face.offset,
                 db = qel::dot(face.normal, b) + face.offset;
    if ((da < 0) == (db < 0) || da == db)
        return false;
    *at = a + (b - a) * (da / (da - db));
    return true;
}

// Every corner of the part that two hexahedra share.
void commonCorners(const hexahedron& a, const hexahedron& b, std::vector<fitVector>* out) {
    for (int pass = 0; pass < 2; pass++) {
        const hexahedron& edges = pass ? b : a;
        const hexahedron& solid = pass ? a : b;
        for (int k = 0; k < 8; k++) {
            if (inside(solid, edges.corners[k]))
                out->push_back(edges.corners[k]);
            for (int bit = 1; bit < 8; bit <<= 1) {
                if (k & bit)
                    continue;
                for (const plane& face : solid.faces) {
                    fitVector at;
                    if (crossing(face, edges.corners[k], edges.corners[k | bit], &at) &&
                        inside(solid, at))
                        out->push_back(at);
                }
            }
        }
    }
}

// The axis-aligned box from low to high as a hexahedron.
hexahedron boxOf(const fitVector& low, const fitVector& high) {
    fitVector corners[8];
    for (int k = 0; k < 8; k++)
        corners[k] =
            fitVector(k & 1 ? high.x : low.x, k & 2 ? high.y : low.y, k & 4 ? high.z : low.z);
    return solidOf(corners);
}

// The boxes that hold a receiver: the ground's square (flat) and each ball's box.
std::vector<hexahedron> receiverBoxes(const fitScene& scene) {
    std::vector<hexahedron> boxes;
    boxes.push_back(
        boxOf(fitVector(scene.groundLow, scene.groundLow, scene.groundZ - kGroundSlab / 2),
              fitVector(scene.groundHigh, scene.groundHigh, scene.groundZ + kGroundSlab / 2)));
    for (const fitBall& ball : scene.balls) {
        const fitVector r(ball.radius, ball.radius, ball.radius);
        boxes.push_back(boxOf(ball.centre - r, ball.centre + r));
    }
    return boxes;
}

// The 3 x 3 determinant of the rows a, b, c.
double determinant(const fitVector& a, const fitVector& b, const fitVector& c) {
    return qel::dot(a, qel::cross(b, c));
}

} // namespace

fitView fitViewOf(const double m[16]) {
    // Row r of the matrix: its x, y, z terms and its constant.
    auto row = [m](int r) { return fitVector(m[r], m[4 + r], m[8 + r]); };
    const fitVector across = row(0), upward = row(1), depth = row(3);
    fitView v;
    // The perspective scales the camera's unit rows by 1 / tan of the half field.
    v.tanHalfWidth = 1 / qel::length(across);
    v.tanHalfHeight = 1 / qel::length(upward);
    v.right = across * v.tanHalfWidth;
    v.up = upward * v.tanHalfHeight;
    v.forward = depth / qel::length(depth);
    // The eye: where clip x, y and w are all 0.
    const double d = determinant(across, upward, depth);
    const fitVector k(-m[12], -m[13], -m[15]);
    const fitVector cx(across.x, upward.x, depth.x), cy(across.y, upward.y, depth.y),
        cz(across.z, upward.z, depth.z);
    v.eye = fitVector(determinant(k, cy, cz), determinant(cx, k, cz), determinant(cx, cy, k)) / d;
    return v;
}

void sliceCorners(const fitView& view, double nearDepth, double farDepth, fitVector corners[8]) {
    for (int k = 0; k < 8; k++) {
        const double depth = k & 4 ? farDepth : nearDepth;
        const double x = (k & 1 ? 1 : -1) * view.tanHalfWidth * depth,
                     y = (k & 2 ? 1 : -1) * view.tanHalfHeight * depth;
        corners[k] = view.eye + view.forward * depth + view.right * x + view.up * y;
    }
}

fitVector groundPoint(const fitScene& scene, const fitVector& p) {
    const double rise = (p.z - scene.groundZ) / scene.lightDir.z;
    return fitVector(p.x - scene.lightDir.x * rise, p.y - scene.lightDir.y * rise, scene.groundZ);
}

double viewDepth(const fitView& view, const fitVector& p) {
    return qel::dot(p - view.eye, view.forward);
}

std::vector<fitVector> receiverPoints(const fitView& view, double nearDepth, double farDepth,
                                      const fitScene& scene) {
    fitVector corners[8];
    sliceCorners(view, nearDepth, farDepth, corners);
    const hexahedron slice = solidOf(corners);
    std::vector<fitVector> points;
    for (const hexahedron& box : receiverBoxes(scene))
        commonCorners(slice, box, &points);
    return points;
}

bool receiverDepths(const fitView& view, const fitScene& scene, double nearDepth, double farDepth,
                    double* nearest, double* farthest) {
    const std::vector<fitVector> points = receiverPoints(view, nearDepth, farDepth, scene);
    if (points.empty())
        return false;
    *nearest = farDepth;
    *farthest = nearDepth;
    for (const fitVector& p : points) {
        const double depth = std::clamp(viewDepth(view, p), nearDepth, farDepth);
        *nearest = std::min(*nearest, depth);
        *farthest = std::max(*farthest, depth);
    }
    return *farthest > *nearest;
}

double receiverReach(const fitView& view, const fitScene& scene) {
    double reach = 0;
    for (const hexahedron& box : receiverBoxes(scene))
        for (const fitVector& corner : box.corners)
            reach = std::max(reach, qel::length(corner - view.eye));
    return reach;
}

std::vector<double> cascadeSplits(double nearDepth, double farDepth, int count, double blend) {
    std::vector<double> splits(size_t(count) + 1);
    for (int i = 0; i <= count; i++) {
        const double share = double(i) / count;
        const double uniform = nearDepth + (farDepth - nearDepth) * share;
        const double logarithmic = nearDepth * std::pow(farDepth / nearDepth, share);
        splits[size_t(i)] = uniform + (logarithmic - uniform) * blend;
    }
    // Exact ends, whatever the rounding of the power.
    splits.front() = nearDepth;
    splits.back() = farDepth;
    return splits;
}

bool tightSquare(const fitView& view, double nearDepth, double farDepth, const fitScene& scene,
                 groundSquare* square) {
    const std::vector<fitVector> points = receiverPoints(view, nearDepth, farDepth, scene);
    if (points.empty())
        return false;
    const double big = std::numeric_limits<double>::max();
    double lowX = big, lowY = big, highX = -big, highY = -big;
    for (const fitVector& p : points) {
        const fitVector g = groundPoint(scene, p);
        lowX = std::min(lowX, g.x);
        lowY = std::min(lowY, g.y);
        highX = std::max(highX, g.x);
        highY = std::max(highY, g.y);
    }
    square->x = (lowX + highX) / 2;
    square->y = (lowY + highY) / 2;
    square->half = std::max(highX - lowX, highY - lowY) / 2;
    return square->half > 0;
}

fitSphere sliceSphere(const fitView& view, double nearDepth, double farDepth) {
    // The corners at depth d lie d t off the axis; the centre on the axis
    // that is as far from the near corners as from the far ones, unless that
    // lies past the far end, where the far corners' own circle's centre holds all.
    const double t2 =
        view.tanHalfWidth * view.tanHalfWidth + view.tanHalfHeight * view.tanHalfHeight;
    double along = (nearDepth + farDepth) * (1 + t2) / 2;
    double radius;
    if (along >= farDepth) {
        along = farDepth;
        radius = farDepth * std::sqrt(t2);
    } else {
        radius = std::sqrt((along - nearDepth) * (along - nearDepth) + nearDepth * nearDepth * t2);
    }
    return {view.eye + view.forward * along, radius};
}

groundSquare stableSquare(const fitView& view, double nearDepth, double farDepth,
                          const fitScene& scene, int texels) {
    const fitSphere sphere = sliceSphere(view, nearDepth, farDepth);
    // Sliding along the light moves a point by (a, b) on the ground for each
    // unit of height, so the sphere's shadow on the ground reaches
    // radius sqrt(1 + a^2) across x and radius sqrt(1 + b^2) across y.
    const double a = scene.lightDir.x / scene.lightDir.z, b = scene.lightDir.y / scene.lightDir.z;
    groundSquare square;
    square.half = sphere.radius * std::sqrt(1 + std::max(a * a, b * b));
    const double texel = 2 * square.half / texels;
    const fitVector centre = groundPoint(scene, sphere.centre);
    square.x = std::round(centre.x / texel) * texel;
    square.y = std::round(centre.y / texel) * texel;
    return square;
}

double stableFarDepth(double reach) {
    const double steps = std::ceil(std::log(std::max(reach, kFarLadderBase) / kFarLadderBase) /
                                   std::log(kFarLadderStep));
    return kFarLadderBase * std::pow(kFarLadderStep, steps);
}
