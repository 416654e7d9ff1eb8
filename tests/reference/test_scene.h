// The small scenes the reference's tests trace, with no GL: the ground as
// one square, a finely tessellated unit sphere, and a body's placement.
#pragma once

#include "reference/tracer.h"

#include <cmath>

using V3f = qel::Vector3dT<float>;

// The ground as one square of two triangles, counter-clockwise from above.
inline triangleList groundSquare(float half) {
    return {-half, -half, 0, half, -half, 0, half,  half, 0,
            -half, -half, 0, half, half,  0, -half, half, 0};
}

// A unit sphere of latitude-longitude quads, fine enough that its outline
// lies within a thousandth of its radius of the true sphere's.
inline triangleList unitSphere() {
    const int slices = 128, stacks = 64;
    triangleList out;
    auto point = [&](int i, int j) {
        const double theta = 2 * M_PI * i / slices, phi = M_PI * j / stacks;
        return V3f(float(std::cos(theta) * std::sin(phi)), float(std::sin(theta) * std::sin(phi)),
                   float(std::cos(phi)));
    };
    auto add = [&](const V3f& a, const V3f& b, const V3f& c) {
        for (const V3f* p : {&a, &b, &c})
            out.insert(out.end(), {p->x, p->y, p->z});
    };
    for (int i = 0; i < slices; i++)
        for (int j = 0; j < stacks; j++) {
            add(point(i, j), point(i, j + 1), point(i + 1, j + 1));
            add(point(i, j), point(i + 1, j + 1), point(i + 1, j));
        }
    return out;
}

inline qel::mat4 placement(float radius, const V3f& centre) {
    qel::mat4 m = qel::mat4::identity();
    for (int i = 0; i < 3; i++)
        m[i][i] = radius;
    m[3] = qel::Vector4dT<float>(centre.x, centre.y, centre.z, 1);
    return m;
}
