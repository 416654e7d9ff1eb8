// The pass hook of method.h, null until the frame timings set it.
#include "shadows/method.h"

void (*technique_pass_hook)(techniquePass pass) = nullptr;
