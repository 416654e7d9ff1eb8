// Writing the tools' output files: finding out beforehand whether a path can
// be written, so that a bad one is named before any work, and writing it
// whole or not at all, so that a failed write never leaves a good old file
// destroyed or a half-written new one.
#pragma once

#include <string>
#include <vector>

// Makes a write beyond the file-size limit fail with "File too large", as on
// a full disk, instead of the signal ending the tool before it can say so,
// remove its temporary file or print its figures. Called first in main.
void failWritesBeyondTheSizeLimit();

// Why path cannot be written, or "" if it can, found without creating or
// changing anything. A file to be replaced needs its folder writable too,
// and room in that folder for a name 7 characters longer, since the new one
// is written beside it first. A symbolic link is judged by the file it names
// (a link to nothing is refused); a socket is refused.
std::string unwritable(const std::string& path);

// Writes the whole of bytes to path; "" or why it failed. A regular file, or
// a path where none is yet, is written as a temporary file in the same
// folder and renamed over path only once the whole write, its flush and its
// close have succeeded; on a failure the temporary file is removed and path
// is as it was. Through a symbolic link the file it names is replaced and the
// link stays. Anything else (a device, a pipe) is written in place, a pipe
// nothing reads from refused at once rather than waited on.
std::string writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
