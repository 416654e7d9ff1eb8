// The volumes' counts of the shadow lab (lab.h).
#include "shadows/lab.h"

shadowVolumeCounts volume_counts;
