// The stencil overdraw view (overdraw.h).
#include "shadows/overdraw.h"

#include "shadows/screen_quad.h"

#include <GL/glew.h>

// Tallies rasterised fragments per pixel in the stencil buffer, then paints the tally with one
// viewport quad per ramp level; the caller draws its faces between the two passes and must leave
// the stencil uncleared until the second.
qel::Vector4dT<float> overdrawColour(int count) {
    // Cold to hot, then white for the deepest piles.
    static const qel::Vector4dT<float> kRamp[kOverdrawLevels] = {
        {0.0f, 0.2f, 0.8f, 1}, {0.0f, 0.6f, 1.0f, 1},  {0.0f, 0.8f, 0.4f, 1},
        {0.6f, 0.9f, 0.0f, 1}, {1.0f, 0.85f, 0.0f, 1}, {1.0f, 0.5f, 0.0f, 1},
        {1.0f, 0.1f, 0.0f, 1}, {1.0f, 1.0f, 1.0f, 1}};
    // A count of 0 takes the first colour and 11 the last, keeping the index within 0 to 7.
    const int level = count < 1 ? 1 : count > kOverdrawLevels ? kOverdrawLevels : count;
    return kRamp[level - 1];
}

void beginOverdrawCount() {
    glUseProgramObjectARB(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 255);
    // GL_INCR stops at the stencil's maximum, so a very deep pile cannot wrap round to 0 and look
    // uncounted.
    glStencilOp(GL_INCR, GL_INCR, GL_INCR);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
}

void showOverdraw() {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Without this the quads would count too: a pixel holding 1 would become 2 and be painted
    // again at the next level.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    for (int level = 1; level <= kOverdrawLevels; level++) {
        // The last level takes every count from kOverdrawLevels up.
        glStencilFunc(level < kOverdrawLevels ? GL_EQUAL : GL_LEQUAL, level, 255);
        screenQuad(overdrawColour(level));
    }
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
}
