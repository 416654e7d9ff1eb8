// Quaternion and arcball math of arcball.h.
#include "ui/arcball.h"

#include <cmath>

quaternion operator*(const quaternion& a, const quaternion& b) {
    return quaternion(a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z,
                      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                      a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w);
}

quaternion normalize(const quaternion& q) {
    float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (n == 0)
        return quaternion();
    float r = 1 / n;
    return quaternion(q.w * r, q.x * r, q.y * r, q.z * r);
}

quaternion rotationBetween(const qel::Vector3dT<float>& from, const qel::Vector3dT<float>& to) {
    // (1 + from.to, from x to) is the half-angle quaternion, unnormalised.
    float c = 1 + qel::dot(from, to);
    qel::Vector3dT<float> axis = qel::cross(from, to);
    // Below this the vectors are opposite to float precision and the cross
    // product no longer names an axis.
    const float kOpposite = 1e-6f;
    if (c < kOpposite) {
        qel::Vector3dT<float> other = std::fabs(from.x) < 0.9f ? qel::Vector3dT<float>(1, 0, 0)
                                                               : qel::Vector3dT<float>(0, 1, 0);
        axis = qel::normalize(qel::cross(from, other));
        return quaternion(0, axis.x, axis.y, axis.z);
    }
    return normalize(quaternion(c, axis.x, axis.y, axis.z));
}

qel::Vector3dT<float> rotate(const quaternion& q, const qel::Vector3dT<float>& v) {
    quaternion r = q * quaternion(0, v.x, v.y, v.z) * quaternion(q.w, -q.x, -q.y, -q.z);
    return qel::Vector3dT<float>(r.x, r.y, r.z);
}

void rotationMatrix(const quaternion& q, float m[16]) {
    // Column c holds the image of axis c.
    const qel::Vector3dT<float> axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int c = 0; c < 3; c++) {
        qel::Vector3dT<float> image = rotate(q, axes[c]);
        m[4 * c + 0] = image.x;
        m[4 * c + 1] = image.y;
        m[4 * c + 2] = image.z;
        m[4 * c + 3] = 0;
    }
    m[12] = m[13] = m[14] = 0;
    m[15] = 1;
}

quaternion rotationOf(const float m[16]) {
    // Element (row r, column c) of the column-vector matrix is m[4 * c + r].
    auto at = [m](int r, int c) { return m[4 * c + r]; };
    float trace = at(0, 0) + at(1, 1) + at(2, 2);
    // Taken from the largest of w, x, y, z, which keeps the division well away from zero.
    if (trace > 0) {
        float s = 2 * std::sqrt(1 + trace);
        return normalize(quaternion(s / 4, (at(2, 1) - at(1, 2)) / s, (at(0, 2) - at(2, 0)) / s,
                                    (at(1, 0) - at(0, 1)) / s));
    }
    if (at(0, 0) > at(1, 1) && at(0, 0) > at(2, 2)) {
        float s = 2 * std::sqrt(1 + at(0, 0) - at(1, 1) - at(2, 2));
        return normalize(quaternion((at(2, 1) - at(1, 2)) / s, s / 4, (at(0, 1) + at(1, 0)) / s,
                                    (at(0, 2) + at(2, 0)) / s));
    }
    if (at(1, 1) > at(2, 2)) {
        float s = 2 * std::sqrt(1 + at(1, 1) - at(0, 0) - at(2, 2));
        return normalize(quaternion((at(0, 2) - at(2, 0)) / s, (at(0, 1) + at(1, 0)) / s, s / 4,
                                    (at(1, 2) + at(2, 1)) / s));
    }
    float s = 2 * std::sqrt(1 + at(2, 2) - at(0, 0) - at(1, 1));
    return normalize(quaternion((at(1, 0) - at(0, 1)) / s, (at(0, 2) + at(2, 0)) / s,
                                (at(1, 2) + at(2, 1)) / s, s / 4));
}

qel::Vector3dT<float> ballPoint(float x, float y) {
    float r2 = x * x + y * y;
    if (r2 >= 1) {
        float r = 1 / std::sqrt(r2);
        return qel::Vector3dT<float>(x * r, y * r, 0);
    }
    return qel::Vector3dT<float>(x, y, std::sqrt(1 - r2));
}

void arcball::begin(float x, float y) {
    atBegin = rotation;
    grabbed = ballPoint(x, y);
}

void arcball::drag(float x, float y) {
    // Measured from the drag's start, so a drag's many small steps add no drift.
    rotation = normalize(rotationBetween(grabbed, ballPoint(x, y)) * atBegin);
}
