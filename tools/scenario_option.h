// The tools' --scenario: one of the Explore window's scenarios, by key or
// name, read into an index of kScenarios, with the one message for a name
// that is none of them.
#pragma once

#include "tools/option_reader.h"

#include <string>

// The scenarios' keys, "a, b, c", for messages and the usage.
std::string scenarioKeys();
// --scenario NAME into *scenario, its usage the keys and then what.
optionEntry scenarioOption(int* scenario, const std::string& what);
