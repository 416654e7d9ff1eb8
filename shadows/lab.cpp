// The volumes' counts of the shadow lab, its stencil passes against the
// strip's depth-flip box, and the normal offset's advice (lab.h).
#include "shadows/lab.h"

shadowVolumeCounts volume_counts;

const char* const kNormalOffsetAdvice =
    "Moves each point looked up in the map along its normal, in texels of the map. Try 1.5 "
    "first, with a slope bias of 1: the acne on the lit bodies goes at every resolution, and "
    "the shadows keep their contact. Past 2 the shadows start to thin at \"Low\".";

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
