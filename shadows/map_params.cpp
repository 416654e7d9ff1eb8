// The shadow map's light view (map_params.h): resolution, box and the
// texture-from-world matrix, and the coordinate debug view. A light grazing
// the ground gets the same small-z guard as the planar-shadow matrix, so the
// view stays finite (stretched far away) instead of dividing by zero.
#include "shadows/map_params.h"

#include "live/settings.h"
#include "ogl/program.h"
#include "scene/flatten.h"
#include "scene/world.h"
#include "shadows/lab.h"

#include <GL/glew.h>
#include <cstdio>
#include <cstdlib>
#include <iterator>

int shadowMapResolution(int shadowmapRes) {
    static const int kResolutions[] = {512, 128, 32}; // "High", "Med", "Low"
    if (shadowmapRes < 0 || shadowmapRes >= int(std::size(kResolutions))) {
        fprintf(stderr, "Shadow maps: no resolution for \"Resolution:\" index %d\n", shadowmapRes);
        abort();
    }
    return kResolutions[shadowmapRes];
}

qel::mat4 makeMatrix(qel::Vector3dT<float> a, qel::Vector3dT<float> b, qel::Vector3dT<float> u,
                     qel::Vector3dT<float> v, qel::Vector3dT<float> L) {
    using dvec = qel::Vector3dT<double>;
    const dvec diag(b - a); // the difference in single precision, as stored
    const dvec ad(a), ud(u), vd(v), Ld(L);
    // Each coordinate ignores two of the three axes: it is measured along the
    // normal of the plane they span, scaled to 1 across the box.
    const dvec normals[3] = {qel::normalize(qel::cross(vd, Ld)), qel::normalize(qel::cross(Ld, ud)),
                             qel::normalize(qel::cross(ud, vd))};
    qel::mat4 m = qel::mat4::identity();
    for (int i = 0; i < 3; i++) {
        const dvec r = normals[i] / qel::dot(normals[i], diag);
        for (int j = 0; j < 3; j++)
            m[j][i] = static_cast<float>(r[j]);
        m[3][i] = static_cast<float>(-qel::dot(r, ad));
    }
    return m;
}

int shadowMapTexels() {
    // The lab's own sizes, when chosen, stand in for the strip's.
    return map_lab.mapSize != kMapSizeFromStrip ? map_lab.mapSize
                                                : shadowMapResolution(shadowmap_res);
}

shadowMapParameters::shadowMapParameters(const qel::Vector3dT<float>& L0,
                                         const qel::Vector3dT<float>& E, double g) {
    place(L0, E, qel::Vector3dT<float>(0, 0, float(g)));
}

shadowMapParameters::shadowMapParameters(const qel::Vector3dT<float>& L0,
                                         const groundSquare& square, float height, double g) {
    const float half = float(square.half);
    place(L0, qel::Vector3dT<float>(half, half, height),
          qel::Vector3dT<float>(float(square.x), float(square.y), float(g)));
}

void shadowMapParameters::place(const qel::Vector3dT<float>& L0, const qel::Vector3dT<float>& E,
                                const qel::Vector3dT<float>& middle) {
    const qel::Vector3dT<float> L = guardLightZ(L0);
    extent = E;
    centre = middle;
    xres = yres = shadowMapTexels();
    const float k = 1.0f / L.z;
    lightOffset = qel::Vector3dT<float>(L.x * k * E.z, L.y * k * E.z, L.z * k * E.z);
    const float ground = middle.z;
    lightCorner = qel::Vector3dT<float>(middle.x + lightOffset.x - E.x,
                                        middle.y + lightOffset.y - E.y, ground + lightOffset.z);
    groundCorner = qel::Vector3dT<float>(middle.x + E.x, middle.y + E.y, ground);
    xAxis = qel::Vector3dT<float>(1, 0, 0);
    yAxis = qel::Vector3dT<float>(0, 1, 0);
    lightDir = L;
    texFmWorld = makeMatrix(lightCorner, groundCorner, xAxis, yAxis, lightDir);
}

void shadowMapParameters::renderCoords(const drawWorld& world) {
    static oglProgramObject* const p = oglProgramFromStrings(
        "/* Vertex program */\nuniform mat4 texFmWorld;\nvarying vec4 shadowCoords;\nvoid "
        "main(void) { \n\tvec4 world=gl_ModelViewMatrix*gl_Vertex; /* world coords */ "
        "\n\tgl_Position=gl_ProjectionMatrix*world; \n\tshadowCoords=texFmWorld*world; \n}\n",
        "/* Fragment program */\nvarying vec4 shadowCoords;\nvoid main(void) { "
        "gl_FragColor=fract(shadowCoords); gl_FragColor.a=1.0;}\n");
    glUseProgramObjectARB(p->handle);
    glUniformMatrix4fvARB(glGetUniformLocationARB(p->handle, "texFmWorld"), 1, GL_FALSE,
                          texFmWorld.data());
    world.drawScene();
    glUseProgramObjectARB(0);
}
