// The tools' --ground and --spread: which ground the bodies fall on and how
// far they are spread over it, read into the live settings and checked that
// the bodies come to rest on that ground, without any GL.
#pragma once

#include "tools/option_reader.h"

#include <string>

// --ground KEY into *ground (a ground_mode value) and --spread N into
// *spread (a ground_spread value), each with its usage.
optionEntry groundOption(int* ground);
optionEntry spreadOption(double* spread);

// One line for a --spread (given) that does not fit on the ground chosen:
// its bodies would roll off it. "" when it fits, or with none given.
std::string spreadMisfit(const givenOptions& given, int ground, double spread);
