// Projected planar shadows: each body drawn a second time, squashed flat onto
// the ground along the light. Without the stencil buffer the squashed layers
// are blended straight in, so overlaps come out darker; with it they are only
// counted, and every counted pixel is darkened once by a quad over the
// viewport (kept to the squashed bodies' box on the screen).
// Only the ground receives shadows.
#pragma once

#include "qel/vector.h"

#include "shadows/method.h"
#include "shadows/screen_quad.h"

class projectedShadows : public shadowMethod {
public:
    void draw(const drawWorld& world) override;
    // Draws the bodies through m (appended to the projection) in translucent black.
    virtual void squishAndDraw(const drawWorld& world, const qel::mat4& m);
};

class projectedStencilShadows : public projectedShadows {
public:
    void draw(const drawWorld& world) override;
    // Counts squashed layers in the stencil buffer, then darkens the counted pixels.
    virtual void stencilSquish(const drawWorld& world, const qel::mat4& m);

private:
    // Set by draw for the stencilSquish it calls: the stencil is known to
    // hold 0 everywhere already, so stencilSquish need not clear it.
    bool stencilClear = false;
};

// The alpha of each black squashed layer without the stencil buffer: one
// layer keeps 0.3 of the light under it, and every further layer darkens again.
constexpr double kLayerAlpha = 0.7;

// The alpha of the black that both stencil techniques lay over their counted
// pixels: a shadowed pixel keeps a fifth of its lit colour.
constexpr double kShadowAlpha = 0.8;
