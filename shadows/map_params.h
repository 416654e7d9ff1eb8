// The shadow map's light view: a parallel projection along the light that maps
// a slanted box over the middle of the ground onto the unit cube, depth being
// height above the ground. No GL here except renderCoords, the debug view that
// paints the scene with its own shadow-map coordinates.
#pragma once

#include "qel/vector.h"
#include "scene/world.h"

// Maps kept at once: the two panes of "Side by side" may draw at two sizes
// ("Against resolution:"), and each keeps its own map, so that neither is
// remade every frame; every other view draws at one size.
constexpr int kKeptShadowMaps = 2;

// The box the shadow map covers: half-widths in x and y and the height above
// the ground, the bodies' whole fall area and their hanging height.
constexpr qel::Vector3dT<float> kShadowMapBox{float(kFallAreaHalfWidth), float(kFallAreaHalfWidth),
                                              3.0f};

class shadowMapParameters {
public:
    int xres;                           // texels across
    int yres;                           // texels up (always xres)
    qel::Vector3dT<float> extent;       // half-width in x, half-width in y, height of the box
    qel::Vector3dT<float> lightOffset;  // along the light, rising by extent.z
    qel::Vector3dT<float> lightCorner;  // maps to (0, 0, 0)
    qel::Vector3dT<float> groundCorner; // maps to (1, 1, 1)
    qel::Vector3dT<float> xAxis;
    qel::Vector3dT<float> yAxis;
    qel::Vector3dT<float> lightDir;
    qel::mat4 texFmWorld; // world point to shadow-map (s, t, r)

    // The light view for light direction L, box size E and ground height g;
    // the resolution comes from shadowmap_res, or from the lab's map size
    // when one is chosen there.
    shadowMapParameters(const qel::Vector3dT<float>& L, const qel::Vector3dT<float>& E, double g);

    // Draws the scene coloured by fract(shadow-map coordinates).
    void renderCoords(const drawWorld& world);
};

// Shadow-map resolution for a "Resolution:" index (512, 128, 32).
int shadowMapResolution(int shadowmapRes);

// The matrix taking a to (0,0,0) and b to (1,1,1) along the skew axes u, v, L.
qel::mat4 makeMatrix(qel::Vector3dT<float> a, qel::Vector3dT<float> b, qel::Vector3dT<float> u,
                     qel::Vector3dT<float> v, qel::Vector3dT<float> L);
