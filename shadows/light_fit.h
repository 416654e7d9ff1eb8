// Fitting the shadow map's light box to the camera's view: the corners of a
// slice of the view frustum between two view depths, the split of the view's
// depth range into cascades, the part of a slice that holds a receiver (the
// ground's square and the bodies' balls), the tight square that holds it on
// the ground, and the stable square (a bounding sphere of the slice, moved in
// whole texels). Squares are in ground coordinates: a point slid along the
// light down to the ground plane, where the map's s and t are measured, so
// every caster between a receiver and the light lands on the receiver's
// texel. Pure arithmetic, no GL.
#pragma once

#include "qel/vector.h"

#include <vector>

using fitVector = qel::Vector3dT<double>;

// The camera as the fit sees it: the eye, its unit axes and the tangents of
// half its field of view across and up.
struct fitView {
    fitVector eye, forward, right, up;
    double tanHalfWidth = 1, tanHalfHeight = 1;
};

// The view of a perspective-times-camera matrix, column-major as the GL keeps
// it (clip = M world), whose clip w is the view depth.
fitView fitViewOf(const double clipFmWorld[16]);

// A body's reach: every point of it lies within radius of centre.
struct fitBall {
    fitVector centre;
    double radius;
};

// What can receive a shadow: the ground's square, x and y from groundLow to
// groundHigh at height groundZ, and the bodies' balls; and the light.
struct fitScene {
    fitVector lightDir; // toward the light, its z kept off 0 as the map's matrix keeps it
    double groundZ = 0, groundLow = 0, groundHigh = 0;
    std::vector<fitBall> balls;
};

// A square on the ground plane, in ground coordinates.
struct groundSquare {
    double x = 0, y = 0; // its centre
    double half = 0;     // its half-width
};

// The slice's corner k at view depth nearDepth (k & 4 == 0) or farDepth,
// on its right (k & 1) or left, top (k & 2) or bottom.
void sliceCorners(const fitView& view, double nearDepth, double farDepth, fitVector corners[8]);
// Where p lands on the ground plane slid along the light: its ground
// coordinates, as x and y (z is the ground's height).
fitVector groundPoint(const fitScene& scene, const fitVector& p);
// The view depth of p.
double viewDepth(const fitView& view, const fitVector& p);

// The corners of the parts of the slice that hold a receiver: the slice cut
// by the ground's square, and by the box of each ball it meets. Empty when
// the slice holds none.
std::vector<fitVector> receiverPoints(const fitView& view, double nearDepth, double farDepth,
                                      const fitScene& scene);
// The nearest and farthest view depths between nearDepth and farDepth that
// hold a receiver; false when none does.
bool receiverDepths(const fitView& view, const fitScene& scene, double nearDepth, double farDepth,
                    double* nearest, double* farthest);
// The farthest any receiver lies from the eye: a bound on the view depth of
// every receiver that does not change as the view turns.
double receiverReach(const fitView& view, const fitScene& scene);

// The count + 1 view depths that split nearDepth to farDepth into count
// slices: blend 0 splits uniformly, 1 logarithmically (each slice as many
// times deeper than the last), between them the mix of the two.
std::vector<double> cascadeSplits(double nearDepth, double farDepth, int count, double blend);

// The smallest square on the ground that holds every receiver point of the
// slice; false when it holds none.
bool tightSquare(const fitView& view, double nearDepth, double farDepth, const fitScene& scene,
                 groundSquare* square);

// The slice's bounding sphere: the same radius for every turn of the view.
struct fitSphere {
    fitVector centre;
    double radius;
};
fitSphere sliceSphere(const fitView& view, double nearDepth, double farDepth);
// The square that holds the slice's sphere on the ground, its centre moved to
// a whole number of its texels (texels across it): its size depends on the
// slice's depths, the view's field and the light alone, and its texels fall
// on the same ground wherever the camera moves.
groundSquare stableSquare(const fitView& view, double nearDepth, double farDepth,
                          const fitScene& scene, int texels);
// The far depth that stable slices cover for a receiver reach: the reach
// rounded up to a step of a ladder, so that a small move of the camera leaves
// the slices' depths, and so their squares' sizes, as they were.
double stableFarDepth(double reach);
