// The techniques' short names of technique_keys.h.
#include "tools/technique_keys.h"

#include "app/compare.h"

#include <iterator>

// Keeps one key table and copies the strip's list from its front, so both share one order.
const char* const technique_keys[] = {"none",    "decal", "projected", "projected-stencil",
                                      "volumes", "maps",  "exact",     nullptr};
static_assert(std::size(technique_keys) == kPaneTechniqueCount + 1, "one key per technique");

const char* const* strip_technique_keys() {
    // The last slot is never written, so its null ends the list.
    static const char* keys[kTechniqueExact + 1] = {};
    for (int i = 0; i < kTechniqueExact; i++)
        keys[i] = technique_keys[i];
    return keys;
}
