// The program's usage line and the check for the argument that asks for it (usage.h).
#include "app/usage.h"

#include <cstring>

const char* const kUsageLine =
    "Usage: umbrarium [GLUT options such as -display NAME or -geometry WxH] -- it takes no "
    "options of its own: it opens its window, and Escape ends it.";
const char* const kHelpArgument = "--help";

bool asksForUsage(int argc, const char* const* argv) {
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], kHelpArgument) == 0)
            return true;
    return false;
}
