// Depth shadow maps: the bodies' depth seen from the light is rendered into an
// off-screen square and copied into a depth texture, and the scene is drawn
// with a program that compares every point against it in hardware. Shadows on
// every surface, soft-edged by linear filtering, limited by the map's texel
// size and by the box the light view covers.
#pragma once

#include "shadows/method.h"

class oglTexture;
class shadowMapParameters;

class shadowMaps : public shadowMethod {
public:
    oglTexture* shadowTex = nullptr; // the current map; remade whenever its size is not the map's

    void draw(const drawWorld& world) override;
    virtual void makeShadowMap(const drawWorld& world, const shadowMapParameters& view,
                               oglTexture*& tex);
    virtual void drawWithShadows(const drawWorld& world, const shadowMapParameters& view);
};
