// The planar-shadow matrix and the grazing-light guard of flatten.h.
#include "scene/flatten.h"

#include <cmath>

qel::Vector3dT<float> guardLightZ(qel::Vector3dT<float> dir) {
    if (std::fabs(dir.z) < kMinLightZ)
        dir.z = dir.z < 0 ? -kMinLightZ : kMinLightZ; // -0 is not below 0: positive
    return dir;
}

qel::mat4 make_flatten(double height, qel::Vector3dT<float> dir) {
    dir = guardLightZ(dir);
    float k = 1.0f / dir.z;
    qel::Vector3dT<float> d(dir.x * k, dir.y * k, dir.z * k);
    qel::mat4 m = qel::mat4::identity();
    // GL column 2: what one unit of height moves a point by.
    m[2] = qel::Vector4dT<float>(-d.x, -d.y, 1.0f - d.z, 0.0f);
    // GL column 3: the plane's offset, each product formed in double.
    m[3] =
        qel::Vector4dT<float>(float(height * d.x), float(height * d.y), float(height * d.z), 1.0f);
    return m;
}
