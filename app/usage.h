// What the program says about its command line: it takes no options of its
// own, and hands every argument to GLUT, which reads the X ones (-display,
// -geometry, ...); "--help" alone is answered, with the one usage line.
#pragma once

// The line "umbrarium --help" prints on standard output.
extern const char* const kUsageLine;
// The argument that asks for kUsageLine instead of the window.
extern const char* const kHelpArgument;

// Whether any of the argc arguments after the program's name is kHelpArgument.
bool asksForUsage(int argc, const char* const* argv);
