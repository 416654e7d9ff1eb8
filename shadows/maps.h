// Depth shadow maps: the bodies' depth seen from the light is rendered into an
// off-screen square and copied into a depth texture, and the scene is drawn
// with a program that compares every point against it in hardware. Shadows on
// every surface, soft-edged by linear filtering, limited by the map's texel
// size and by the box the light view covers.
#pragma once

#include "shadows/map_params.h"
#include "shadows/method.h"

class oglFramebuffer;
class oglTexture;
class shadowMapParameters;

// One map kept across frames: its depth texture and, where the driver has
// frame buffers, the off-screen frame buffer whose depth is that texture.
struct keptShadowMap {
    int size = 0;                    // texels square; 0 while the slot is empty
    oglTexture* texture = nullptr;   // made by the first depth pass at that size
    oglFramebuffer* frame = nullptr; // null without frame-buffer objects
    unsigned long lastUsed = 0;      // the object's use count at its last depth pass
};

class shadowMaps : public shadowMethod {
public:
    // The map of the last depth pass, one of kept's; null before the first.
    oglTexture* shadowTex = nullptr;

    shadowMaps() = default;
    ~shadowMaps() override; // gives back every kept texture and frame buffer
    shadowMaps(const shadowMaps&) = delete;
    shadowMaps& operator=(const shadowMaps&) = delete;

    void draw(const drawWorld& world) override;
    // The depth pass into the kept map of the view's size, made when no map
    // of that size is kept (in place of the one used least recently).
    virtual void makeShadowMap(const drawWorld& world, const shadowMapParameters& view);
    virtual void drawWithShadows(const drawWorld& world, const shadowMapParameters& view);

private:
    keptShadowMap kept[kKeptShadowMaps];
    keptShadowMap* current = nullptr; // the map of the last depth pass
    unsigned long uses = 0;           // depth passes so far, for lastUsed

    // The kept map of size texels, its slot emptied and given that size when
    // none is kept; its texture is made by the depth pass.
    keptShadowMap& mapOfSize(int size);
};
