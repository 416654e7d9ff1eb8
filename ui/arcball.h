// The rotation ball's math, free of GL: unit quaternions, the mapping of a
// point of the ball's disc onto its front hemisphere, and the arcball that
// turns the ball so that the surface point first grabbed stays under the
// pointer. The rotation is kept as a unit quaternion, so it stays a pure
// rotation however many drags it accumulates.
#pragma once

#include "qel/vector.h"

struct quaternion {
    float w = 1, x = 0, y = 0, z = 0; // the identity

    quaternion() = default;
    quaternion(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
};

// The Hamilton product: rotating by (a * b) rotates by b first, then by a.
quaternion operator*(const quaternion& a, const quaternion& b);
// Unit copy of q; a zero quaternion gives the identity.
quaternion normalize(const quaternion& q);
// The shortest rotation that takes unit vector from onto unit vector to. For
// opposite vectors the axis is any perpendicular one.
quaternion rotationBetween(const qel::Vector3dT<float>& from, const qel::Vector3dT<float>& to);
// v turned by the unit quaternion q.
qel::Vector3dT<float> rotate(const quaternion& q, const qel::Vector3dT<float>& v);
// The rotation of unit quaternion q as 16 floats in glLoadMatrixf's order
// (column after column, for column vectors).
void rotationMatrix(const quaternion& q, float m[16]);
// The unit quaternion of a rotation given as 16 floats in glLoadMatrixf's order.
quaternion rotationOf(const float m[16]);

// A point of the ball's disc, x to the right and y up in units of the ball's
// radius, lifted onto the unit sphere's front hemisphere (z toward the
// viewer). Points outside the disc go to the nearest point of its rim.
qel::Vector3dT<float> ballPoint(float x, float y);

class arcball {
public:
    quaternion rotation; // the ball's current rotation, unit length

    // A drag starts at disc point (x, y) (same units as ballPoint).
    void begin(float x, float y);
    // The pointer is now at (x, y): the grabbed surface point follows it.
    void drag(float x, float y);

private:
    quaternion atBegin;                     // rotation when the drag started
    qel::Vector3dT<float> grabbed{0, 0, 1}; // sphere point under the pointer then
};
