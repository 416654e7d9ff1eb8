// The volumes' counts of the shadow lab, and its stencil passes against the
// strip's depth-flip box (lab.h).
#include "shadows/lab.h"

shadowVolumeCounts volume_counts;

int stencilPassesShown(const shadowVolumeLab& lab, int depthFlip) {
    if (lab.passes != kPassesFromTheBox)
        return lab.passes;
    return depthFlip ? kPassesDepthFail : kPassesDepthPass;
}

void chooseStencilPasses(int passes, shadowVolumeLab& lab, int& depthFlip) {
    if (passes == kPassesPerBody) {
        lab.passes = kPassesPerBody;
        return;
    }
    lab.passes = kPassesFromTheBox;
    depthFlip = passes == kPassesDepthFail;
}
