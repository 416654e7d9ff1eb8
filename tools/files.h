// Writing the tools' output files: finding out beforehand whether a path can
// be written, so that a bad one is named before any work, and writing it whole.
#pragma once

#include <string>
#include <vector>

// Why path cannot be written, or "" if it can, found without creating or
// changing anything.
std::string unwritable(const std::string& path);

// Writes the whole of bytes to path; "" or why it failed.
std::string writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
