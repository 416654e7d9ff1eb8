// The techniques' short names of technique_keys.h.
#include "tools/technique_keys.h"

#include "app/settings.h"

#include <iterator>

const char* const technique_keys[] = {"none",    "decal", "projected", "projected-stencil",
                                      "volumes", "maps",  nullptr};

// "Shadow Maps" is the last technique; the table ends with its null.
static_assert(std::size(technique_keys) == kTechniqueMaps + 2, "one key per technique");
