// The tools' options for the shadow lab's parameters, read as the lab's
// table (live/lab_parameters.h) describes each: a number from 0 to its
// largest in its unit, a choice by its keys (or names) stored as the value
// it stands for, and a usage text with the table's largest value, start
// value and keys filled in. The snapshot tool and the benchmark both read
// their lab options through these, so a parameter's range and keys are its
// entry's alone.
#pragma once

#include "live/lab_parameters.h"
#include "tools/option_reader.h"

#include <string>

// Reads p's number, 0 to p.max (that float's decimal, 0.9 rather than its
// binary value just below, so that the largest is allowed), into *out.
optionRead labFloat(const labParameter& p, float* out);
// Reads one of p's keys (or names) into *out as the value it stands for.
optionRead labChoice(const labParameter& p, int* out);
// help with {max}, {start} and {keys} standing for p's largest value, start
// value and list of keys.
std::string labHelp(const labParameter& p, const std::string& help);
