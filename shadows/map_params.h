// The shadow map's light view: a parallel projection along the light that maps
// a slanted box over a square of the ground (at start its middle) onto the
// unit cube, depth being height above the ground. No GL here except renderCoords, the debug view
// that paints the scene with its own shadow-map coordinates.
#pragma once

#include "live/lab_settings.h"
#include "qel/vector.h"
#include "scene/world.h"
#include "shadows/light_fit.h"

// Maps kept at once: the two panes of "Side by side" may draw at two sizes
// ("Against resolution:"), and each keeps its own map, so that neither is
// remade every frame; every other view draws at one size. With cascades each
// size keeps one map for each slice.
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
    qel::Vector3dT<float> centre;       // the middle of its square on the ground, on the ground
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
    // The light view of a square on the ground (ground coordinates, along
    // the light L guarded as guardLightZ guards it), the box height high.
    shadowMapParameters(const qel::Vector3dT<float>& L, const groundSquare& square, float height,
                        double g);

    // Draws the scene coloured by fract(shadow-map coordinates).
    void renderCoords(const drawWorld& world);

private:
    // Every field, for the box E whose square on the ground has its middle
    // at middle (whose z is the ground's height).
    void place(const qel::Vector3dT<float>& L, const qel::Vector3dT<float>& E,
               const qel::Vector3dT<float>& middle);
};

// The map's texels across for the lab's map size, or the strip's
// resolution when the lab keeps it.
int shadowMapTexels();

// Shadow-map resolution for a "Resolution:" index (512, 128, 32).
int shadowMapResolution(int shadowmapRes);

// The matrix taking a to (0,0,0) and b to (1,1,1) along the skew axes u, v, L.
qel::mat4 makeMatrix(qel::Vector3dT<float> a, qel::Vector3dT<float> b, qel::Vector3dT<float> u,
                     qel::Vector3dT<float> v, qel::Vector3dT<float> L);
