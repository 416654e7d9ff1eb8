// Writing the tools' output files: finding out beforehand whether a path can
// be written, so that a bad one is named before any work, and writing it
// whole or not at all, so that a failed write never leaves a good old file
// destroyed or a half-written new one.
#pragma once

#include <string>
#include <vector>

// Why path cannot be written, or "" if it can, found without creating or
// changing anything. A file to be replaced needs its folder writable too,
// since the new one is written beside it first.
std::string unwritable(const std::string& path);

// Writes the whole of bytes to path; "" or why it failed. A regular file, or
// a path where none is yet, is written as a temporary file in the same
// folder and renamed over path only once the whole write, its flush and its
// close have succeeded; on a failure the temporary file is removed and path
// is as it was. Anything else (a device, a pipe) is written in place.
std::string writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
