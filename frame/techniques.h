// The techniques the program shows, in one table: each one's name in the
// lists, its key on the tools' command lines, the maker of its object, its
// help, what it draws with, and whether the strip offers it. Every list of
// techniques is derived from the table: the strip's "Shadows:" list, the
// "Against:" list, the tools' keys, the panes of "All six", the benchmark's
// rows and the objects main_display draws with. A new technique adds its own
// files and one entry here (and its index in live/settings.h).
#pragma once

#include "live/settings.h"

class shadowMethod;

// The buffer a technique's shadows are made in, beside the colour and depth
// every technique draws.
enum class shadowBuffer { none, stencil, map };
// Where a technique is offered: the strip's "Shadows:" list and "All six"
// (and "Against:"), or "Against:" alone.
enum class offeredIn { strip, againstOnly };

// Help on one technique: how it works, what it costs and how it fails, and
// one line for each detail box (nullptr: the box has no use under it).
struct techniqueHelp {
    const char* how;
    const char* switches[3];
};

struct techniqueEntry {
    const char* name;        // in the lists and the pane labels
    const char* key;         // on the tools' command lines and in their files
    shadowMethod* (*make)(); // its object, made once at the first frame
    shadowBuffer buffer;     // a stencil count, a shadow map (drawn at "Resolution:"), or neither
    offeredIn offered;
    techniqueHelp help; // the Help section's and the tooltips' texts (strip techniques)
};

// Indexed by techniqueIndex; the strip's techniques come first.
extern const techniqueEntry kTechniques[];
// Every technique a pane can show: the strip's and the exact one.
constexpr int kPaneTechniqueCount = kTechniqueExact + 1;
// The strip's techniques, the first entries of the table.
constexpr int kStripTechniqueCount = kTechniqueExact;

// The strip's "Shadows:" list, null-terminated: the names of the strip's
// techniques, an entry's index the value shadow_mode stores.
extern const char* const* const shadow_mode_names;
// The "Against:" list, null-terminated: every technique's name.
const char* const* against_names();
// The name of a technique a pane shows.
const char* pane_technique_name(int technique);
// The tools' keys, null-terminated, in the table's order: every technique's,
// and the strip's alone.
const char* const* technique_keys();
const char* const* strip_technique_keys();

// The object of every technique, indexed as the table, made on the first
// call (with the GL current) and kept until the process ends.
shadowMethod* const* technique_objects();
