// Small value types for 3D math: qel::Vector3dT<T> (float or double),
// qel::Vector4dT<float> and the 4 x 4 float matrix qel::mat4 with its inverse.
//
// Points are row vectors multiplied from the left (p' = p * M), so rows 0..2
// hold the linear part and row 3 the translation. A mat4's 16 floats in memory
// order are therefore exactly the column-major array glLoadMatrixf takes.
// Evaluation orders are fixed (sums left to right, division as one reciprocal
// and a multiply) so results are reproducible bit for bit.
#pragma once

#include <cmath>

namespace qel {

// Half a turn in radians, for turning degrees into radians.
constexpr double kPi = 3.14159265358979323846;

template <class T> class Vector3dT {
public:
    T x, y, z;

    Vector3dT() = default;
    constexpr Vector3dT(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}
    template <class U>
    explicit Vector3dT(const Vector3dT<U>& o)
        : x(static_cast<T>(o.x)), y(static_cast<T>(o.y)), z(static_cast<T>(o.z)) {}

    T& operator[](int i) { return (&x)[i]; }
    const T& operator[](int i) const { return (&x)[i]; }

    Vector3dT operator+(const Vector3dT& b) const { return Vector3dT(x + b.x, y + b.y, z + b.z); }
    Vector3dT operator-(const Vector3dT& b) const { return Vector3dT(x - b.x, y - b.y, z - b.z); }
    Vector3dT operator-() const { return Vector3dT(-x, -y, -z); }
    Vector3dT& operator+=(const Vector3dT& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    Vector3dT& operator-=(const Vector3dT& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    Vector3dT operator*(T s) const { return Vector3dT(x * s, y * s, z * s); }
    Vector3dT& operator*=(T s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3dT operator/(T s) const { return *this * (T(1) / s); }
    Vector3dT& operator/=(T s) { return *this *= (T(1) / s); }
};

template <class T> inline Vector3dT<T> operator*(T s, const Vector3dT<T>& v) {
    return v * s;
}

template <class T> inline T dot(const Vector3dT<T>& a, const Vector3dT<T>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <class T> inline Vector3dT<T> cross(const Vector3dT<T>& a, const Vector3dT<T>& b) {
    return Vector3dT<T>(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

template <class T> inline T length(const Vector3dT<T>& v) {
    return std::sqrt(dot(v, v));
}

// Unit copy of v, by one reciprocal square root. A zero vector is not guarded
// and comes out non-finite.
template <class T> inline Vector3dT<T> normalize(const Vector3dT<T>& v) {
    T r = T(1) / std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return v * r;
}

template <class T> class Vector4dT {
public:
    T x, y, z, w;

    Vector4dT() = default;
    constexpr Vector4dT(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}

    T& operator[](int i) { return (&x)[i]; }
    const T& operator[](int i) const { return (&x)[i]; }

    Vector4dT operator+(const Vector4dT& b) const {
        return Vector4dT(x + b.x, y + b.y, z + b.z, w + b.w);
    }
    Vector4dT operator-(const Vector4dT& b) const {
        return Vector4dT(x - b.x, y - b.y, z - b.z, w - b.w);
    }
    Vector4dT& operator+=(const Vector4dT& b) { return *this = *this + b; }
    Vector4dT& operator-=(const Vector4dT& b) { return *this = *this - b; }
    Vector4dT operator*(T s) const { return Vector4dT(x * s, y * s, z * s, w * s); }
};

class mat4 {
public:
    Vector4dT<float> row[4];

    // The zero matrix.
    mat4() : row{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}} {}

    static mat4 identity() {
        mat4 m;
        for (int i = 0; i < 4; i++)
            m[i][i] = 1.0f;
        return m;
    }

    Vector4dT<float>& operator[](int r) { return row[r]; }
    const Vector4dT<float>& operator[](int r) const { return row[r]; }

    // The 16 floats for the GL.
    float* data() { return &row[0].x; }
    const float* data() const { return &row[0].x; }

    // Equal in every element.
    bool operator==(const mat4& b) const {
        for (int i = 0; i < 16; i++)
            if (data()[i] != b.data()[i])
                return false;
        return true;
    }
    bool operator!=(const mat4& b) const { return !(*this == b); }

    // (A * B)[i][j] = sum over k of A[i][k] * B[k][j]; p * (A * B) = (p * A) * B.
    mat4 operator*(const mat4& b) const {
        mat4 r;
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++)
                r[i][j] = row[i][0] * b[0][j] + row[i][1] * b[1][j] + row[i][2] * b[2][j] +
                          row[i][3] * b[3][j];
        return r;
    }
};

// Row vector times matrix, four components, no perspective division.
inline Vector4dT<float> operator*(const Vector4dT<float>& v, const mat4& m) {
    Vector4dT<float> r;
    for (int j = 0; j < 4; j++)
        r[j] = v.x * m[0][j] + v.y * m[1][j] + v.z * m[2][j] + v.w * m[3][j];
    return r;
}

// The point (p.x, p.y, p.z, 1) times m.
inline Vector4dT<float> operator*(const Vector3dT<float>& p, const mat4& m) {
    return Vector4dT<float>(p.x, p.y, p.z, 1.0f) * m;
}

// The point p times m, divided by its w (a w of 0 gives the origin).
inline Vector3dT<float> transformPoint(const Vector3dT<float>& p, const mat4& m) {
    const Vector4dT<float> h = p * m;
    const float w = h.w != 0 ? 1.0f / h.w : 0.0f;
    return Vector3dT<float>(h.x * w, h.y * w, h.z * w);
}

// The inverse of m, by cofactors in double precision (a camera's projection
// spans near 0.1 to far 1000, which float cofactors would lose); the zero
// matrix when m is singular.
inline mat4 inverse(const mat4& m) {
    double a[16], inv[16];
    for (int i = 0; i < 16; i++)
        a[i] = m.data()[i];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    mat4 r;
    if (det == 0)
        return r;
    for (int i = 0; i < 16; i++)
        r.data()[i] = float(inv[i] / det);
    return r;
}

} // namespace qel
