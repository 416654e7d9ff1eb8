// The volumes' counts and the normal offset's advice of the shadow lab (lab.h).
#include "shadows/lab.h"

// Holds the counts and the label and key tables, and turns settings into one line of text by
// comparing them with a default-constructed shadowMapLab and looking up enumerator values in the
// label tables.
shadowVolumeCounts volume_counts;

const char* const kNormalOffsetAdvice =
    "Moves each point looked up in the map along its normal, in texels of the map. Try 1.5 "
    "first, with a slope bias of 1: the acne on the lit bodies goes at every resolution, and "
    "the shadows keep their contact. Past 2 the shadows start to thin at \"Low\".";
