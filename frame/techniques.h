// The techniques the program shows, in one table: each one's name in the
// lists, its key on the tools' command lines, the maker of its object, its
// help, what it draws with, whether the strip offers it, what the probe
// explains of its pixels and its picture wholly in shadow for the accuracy
// measure. Every list of
// techniques is derived from the table: the strip's "Shadows:" list, the
// "Against:" list, the tools' keys, the panes of "All six", the benchmark's
// rows, the objects main_display draws with, the probe's explanations and the
// accuracy measure's dark end. A new technique adds its own files and one
// entry here (and its index in live/settings.h).
#pragma once

#include "live/settings.h"

class shadowMethod;

// The buffer a technique's shadows are made in, beside the colour and depth
// every technique draws.
enum class shadowBuffer { none, stencil, map };
// Where a technique is offered: the strip's "Shadows:" list and "All six"
// (and "Against:"), or "Against:" alone.
enum class offeredIn { strip, againstOnly };

// What the pixel probe explains of a pixel of the technique's pane, beyond
// its surface, its truth and the colour shown (measures/probe.h): nothing
// more, the decal blobs over it, the planar layers over it (with the stencil
// count where the technique counts in the stencil), the volumes' stencil
// count with each prism the ray crosses, or the shadow map's texel, taps and
// biases. Zero is none of them, so a row that leaves it out fails the table's test.
enum class probeExplainer { surfaceAlone = 1, blobs, layers, stencilCount, mapTaps };
// The technique's picture where the light is wholly hidden, the dark end the
// accuracy measure places a pane's visibility against: "None"'s picture
// darkened by the darkening quad's share (shadows/projected.h, kShadowAlpha),
// by the decal blob's core, or by one squashed layer (more layers read as
// wholly shadowed too), or the technique's lit pass drawn with its shadow
// term 0. Zero is none of them.
enum class fullShadow { darkeningShare = 1, blobCore, oneLayer, litPassInShadow };

// Help on one technique: how it works, what it costs and how it fails, and
// one line for each detail box (nullptr: the box has no use under it).
struct techniqueHelp {
    const char* how;
    const char* switches[3];
};

// Which of the three detail switches show a debug view in place of the
// technique's own shadow (or over it), a bit each: the accuracy measure does
// not score a pane drawn with one on.
constexpr unsigned kDebugSwitch1 = 1, kDebugSwitch2 = 2, kDebugSwitch3 = 4;

struct techniqueEntry {
    const char* name;        // in the lists and the pane labels
    const char* key;         // on the tools' command lines and in their files
    shadowMethod* (*make)(); // its object, made once at the first frame
    shadowBuffer buffer;     // a stencil count, a shadow map (drawn at "Resolution:"), or neither
    offeredIn offered;
    probeExplainer probe; // what the pixel probe says of its pane's pixels
    fullShadow dark;      // its picture wholly in shadow, for the accuracy measure
    techniqueHelp help;   // the Help section's and the tooltips' texts (strip techniques)
    unsigned debugViews;  // kDebugSwitch bits: the switches that show a debug view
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
