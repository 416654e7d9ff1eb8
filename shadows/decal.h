// Decal shadows, the cheapest technique: after the lit scene, the ground under
// each body is multiplied by a soft round blob texture centred where the line
// from the body's centre along the light meets the ground. No occlusion at
// all: a blob ignores what lies between the body and the ground.
#pragma once

#include "qel/vector.h"

#include "shadows/method.h"

class drawObject;
class oglTexture;

class decalShadows : public shadowMethod {
public:
    oglTexture* blobTex = nullptr; // set once after construction; never replaced or freed

    void draw(const drawWorld& world) override;
    virtual void shadowObjects(const drawWorld& world, const qel::mat4& m);
    virtual void shadowObject(const drawWorld& world, const drawObject& object, const qel::mat4& m);
};

// Side of the square blob block, in texels.
constexpr int kBlobSize = 32;
// The blob's luminance, the share of light it leaves, at distance d from
// its centre in texture units (the quad is 1 across).
double blobLuminance(double d);
// Half the side of a body's blob quad, in world units.
double blobHalfSide(const drawObject& object);
// Fills block (kBlobSize * kBlobSize bytes, row by row) with the blob's luminance.
void makeBlobBlock(unsigned char* block);
// The blob texture, made from makeBlobBlock.
oglTexture* makeBlobTexture();
