// What the program says about its command line: it takes no options of its
// own, and hands every argument to GLUT, which reads the X ones (-display,
// -geometry, ...); "--help" alone is answered, with the one usage line.
#pragma once

// The line "umbrarium --help" prints on standard output.
extern const char* const kUsageLine;
// The argument that asks for kUsageLine instead of the window.
extern const char* const kHelpArgument;

// The X argument that sets the window's size and place, which GLUT reads.
extern const char* const kGeometryArgument;

// What an X geometry, [=][WIDTH{xX}HEIGHT][{+-}X{+-}Y], gives: its size, its
// place, or both. GLUT works out a place from the right or the bottom with a
// size it holds only when the size was given, so the program sets both again
// from this once GLUT has read its arguments.
struct windowGeometry {
    bool sized = false;
    int width = 0, height = 0;
    bool placed = false;
    // Offsets from the right and bottom edges rather than the left and top.
    bool fromRight = false, fromBottom = false;
    int x = 0, y = 0;
};

// The last kGeometryArgument among the argc arguments, read as X reads it;
// neither size nor place where it is absent or unreadable.
windowGeometry geometryArgument(int argc, const char* const* argv);

// Whether any of the argc arguments after the program's name is kHelpArgument.
bool asksForUsage(int argc, const char* const* argv);
