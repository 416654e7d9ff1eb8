// The program's usage line and the check for the argument that asks for it (usage.h).
#include "app/usage.h"

#include <algorithm>
#include <cctype>
#include <cstring>

const char* const kUsageLine =
    "Usage: umbrarium [GLUT options such as -display NAME or -geometry WxH] -- it takes no "
    "options of its own: it opens its window, and Escape ends it.";
const char* const kHelpArgument = "--help";
const char* const kGeometryArgument = "-geometry";

namespace {

// Reads the digits at text into value and moves past them; false if none.
bool readNumber(const char** text, int* value) {
    const char* start = *text;
    long n = 0;
    // Past the largest X coordinate a number says nothing more.
    const long kLargest = 32767;
    while (std::isdigit(static_cast<unsigned char>(**text))) {
        n = std::min(kLargest, n * 10 + (**text - '0'));
        ++*text;
    }
    *value = int(n);
    return *text != start;
}

// Reads a signed offset, "+10" or "-10"; false if none.
bool readOffset(const char** text, bool* negative, int* value) {
    if (**text != '+' && **text != '-')
        return false;
    *negative = **text == '-';
    ++*text;
    return readNumber(text, value);
}

windowGeometry readGeometry(const char* text) {
    windowGeometry g;
    if (*text == '=')
        text++;
    if (std::isdigit(static_cast<unsigned char>(*text))) {
        if (!readNumber(&text, &g.width) || (*text != 'x' && *text != 'X'))
            return {};
        text++;
        if (!readNumber(&text, &g.height))
            return {};
        g.sized = g.width > 0 && g.height > 0;
    }
    if (*text) {
        g.placed = readOffset(&text, &g.fromRight, &g.x) && readOffset(&text, &g.fromBottom, &g.y);
        if (!g.placed || *text)
            return {};
    }
    return g;
}

} // namespace

windowGeometry geometryArgument(int argc, const char* const* argv) {
    windowGeometry g;
    for (int i = 1; i + 1 < argc; i++)
        if (std::strcmp(argv[i], kGeometryArgument) == 0)
            g = readGeometry(argv[++i]);
    return g;
}

bool asksForUsage(int argc, const char* const* argv) {
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], kHelpArgument) == 0)
            return true;
    return false;
}
