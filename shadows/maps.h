// Depth shadow maps: the bodies' depth seen from the light is rendered into an
// off-screen square and copied into a depth texture, and the scene is drawn
// with a program that compares every point against it in hardware. Shadows on
// every surface, soft-edged by linear filtering, limited by the map's texel
// size and by the box the light view covers: at start a fixed box over the
// middle of the ground, or ("Map covers:") a box fitted each frame to what
// the camera sees, or cascades, one fitted map for each slice of the view's
// depth, each pixel lit from its slice's map.
#pragma once

#include "shadows/map_params.h"
#include "shadows/method.h"

#include <string>
#include <vector>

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
    // What its depth was last drawn from (depthPassInputs): while the light
    // box, the bodies and the pass's settings stay as they were, the depth
    // in the texture is the pass's picture already.
    std::vector<double> drawnFrom;
};

// One light view of the last frame drawn: its box, the view depths whose
// pixels read its map (the whole view for a single box), and the map.
struct drawnSlice {
    shadowMapParameters view;
    double nearDepth, farDepth;
    oglTexture* texture = nullptr; // null until its depth pass
};

// How the light views of the last frame were fitted: the texels of the
// stable squares against the tight ones around the same receivers.
struct fittedBoxFacts {
    // The widest ratio over the slices of a stable square's texel width to
    // the tight square's; 0 while no fitted box is drawn.
    double stableTexelCost = 0;
};
extern fittedBoxFacts map_fit_facts;

// The light views the lab's "Map covers:" asks for, fitted to the current
// projection and world: one for a single box, one per slice for cascades,
// nearest first. Reads the GL's projection matrix; the fit itself is light_fit.h's.
std::vector<drawnSlice> fittedSlices(const drawWorld& world);
// What the cascades leave in the stencil at a pixel of the scene that reads
// the slice's map; a pixel of no slice (the sky) keeps the frame's clear, 0.
int sliceMark(size_t slice);
// Empty when the driver can draw cascades; otherwise why not, in a few words.
std::string cascadesRefusal();
// Whether the driver marks every slice's pixels in one pass of the scene,
// its fragment program writing the stencil, rather than one pass per slice.
bool oneMarkingPass();

class shadowMaps : public shadowMethod {
public:
    // The map of the last depth pass, one of kept's; null before the first.
    oglTexture* shadowTex = nullptr;
    // The light views of the last frame drawn.
    std::vector<drawnSlice> slices;

    shadowMaps() = default;
    ~shadowMaps() override; // gives back every kept texture and frame buffer
    shadowMaps(const shadowMaps&) = delete;
    shadowMaps& operator=(const shadowMaps&) = delete;

    void draw(const drawWorld& world) override;
    // The depth pass into the kept map of the view's size for the slice,
    // made when no such map is kept (in place of the one used least recently).
    virtual void makeShadowMap(const drawWorld& world, const shadowMapParameters& view, int slice);
    virtual void drawWithShadows(const drawWorld& world, const shadowMapParameters& view);

private:
    // One row for each size kept, a map for each slice of the view's depth.
    using keptSize = keptShadowMap[kMaxCascades];
    keptSize kept[kKeptShadowMaps];
    keptShadowMap* current = nullptr; // the map of the last depth pass
    unsigned long uses = 0;           // depth passes so far, for lastUsed

    // The kept map of size texels for the slice: the row of that size, or
    // the row used least recently emptied and given that size; its texture
    // is made by the depth pass.
    keptShadowMap& mapOfSize(int size, int slice);
    // The scene lit from view's map, through the lab's program.
    void litScene(const drawWorld& world, const shadowMapParameters& view);
    // Marks each slice's pixels in the stencil with sliceMark, the depth
    // laid down as it goes; leaves the stencil test on and colour writes off.
    void markSlices(const drawWorld& world);
    // Every slice's depth pass, blur and lit pass, each lit pass only where
    // the stencil marks the pixel as its slice's.
    void drawCascades(const drawWorld& world);
};
