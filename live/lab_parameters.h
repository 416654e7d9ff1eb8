// The shadow lab's parameters, each described once: where its value lives in
// the live settings, its range and slider scale, the Explore section's label,
// the tools' option with its usage, the techniques whose panes it changes and
// its words in the lab's summary. The sections' sliders and boxes, the
// tools' options and their refusals, the summary and the comparison of two
// labs all come from this table, so a new parameter is one field of
// lab_settings.h and one entry here. Also the lab's name tables.
#pragma once

#include "live/settings.h"

#include <cstddef>
#include <string>

// Null-terminated, in the order of lab_settings.h's enumerations: the
// labels, and the short keys of the snapshot tool's options.
extern const char* map_outside_names[];
extern const char* map_outside_keys[];
extern const char* map_filter_names[];
extern const char* map_filter_keys[];
// The lab's map sizes as the tools' option takes them, in the order of
// kLabMapSizes.
extern const char* lab_map_size_keys[];
// The disc's tap counts as the tools' option takes them, in the order of
// kLabDiscTaps.
extern const char* lab_disc_taps_keys[];
extern const char* map_covers_names[];
extern const char* map_covers_keys[];
// The cascade counts as the tools' option takes them, in the order of
// kLabCascades; and "on" and "off" with the mapStable each stands for.
extern const char* lab_cascades_keys[];
extern const char* map_stable_keys[];
extern const int map_stable_values[];
extern const char* volume_source_names[];
extern const char* volume_source_keys[];
extern const char* stencil_pass_names[];
extern const char* stencil_pass_keys[];

// The mask of techniques a parameter belongs to, one bit per techniqueIndex.
constexpr unsigned techniqueBit(int technique) {
    return 1u << unsigned(technique);
}

enum class labKind {
    number, // a float from 0 to its largest, on a slider
    choice, // one of a name table's entries
    flag,   // a view switched on or off (the tools' --overlay)
};
// How a number's slider spreads its range.
enum class labScale { linear, logarithmic };

struct labParameter {
    labKind kind;
    const char* label; // the Explore section's control ("Constant bias", "Filter:")
    // The tools' option ("--bias"); for a flag, its key of --overlay ("box").
    const char* option;
    // The techniques whose panes it changes; 0: any pane (the light's size
    // also softens the exact shadow's reference).
    unsigned techniques;
    // Where the value lives: one of the five, by kind and lab.
    float shadowMapLab::*number;
    int shadowMapLab::*choice;
    int shadowVolumeLab::*volumeChoice;
    bool shadowMapLab::*mapFlag;
    bool shadowVolumeLab::*volumeFlag;
    // A number's largest value (the smallest is 0), its slider's scale, its
    // value's format on the slider and in the summary ("%.4f"), and the unit
    // the tools' range message gives (" degrees").
    float max;
    labScale scale;
    const char* format;
    const char* unit;
    // A choice's names as the section shows them (null: its keys), the keys
    // the tools take, and the value each key stores (null: its index).
    const char* const* names;
    const char* const* keys;
    const int* values;
    // The filter it belongs to, or -1 for every filter.
    int filter;
    // The least "Map covers:" choice under which it does anything
    // (kCoversMiddle: every one).
    int fromCovers;
    // The summary's words: a number's before its value ("bias"), a choice's
    // format of its name ("%s outside"), a flag's whole text.
    const char* summary;
    // The tools' usage text, with {max}, {start} and {keys} standing for the
    // largest value, the start value and the keys' list.
    const char* help;
};

// The table, in the order the sections, the tools and the summary list it.
struct labParameterTable {
    const labParameter* begin() const;
    const labParameter* end() const;
    std::size_t size() const { return std::size_t(end() - begin()); }
};
inline constexpr labParameterTable kLabParameters{};

// The entry of the field; every field of the lab has one.
const labParameter& labParameterOf(float shadowMapLab::*field);
const labParameter& labParameterOf(int shadowMapLab::*field);
const labParameter& labParameterOf(bool shadowMapLab::*field);
const labParameter& labParameterOf(bool shadowVolumeLab::*field);
const labParameter& labParameterOf(int shadowVolumeLab::*field);

// The parameter's value in settings, as a number (a flag is 0 or 1, a choice
// the value it stores); and setting it.
double labValue(const labParameter& p, const liveSettings& settings);
void setLabValue(const labParameter& p, liveSettings* settings, double value);
// The index in p.keys of the choice's value in settings; -1 for one no key
// stores (the start value of "Map size", the strip's resolution).
int labChoiceIndex(const labParameter& p, const liveSettings& settings);

// The parameters of map and volumes that differ from their start values, as
// one line for the Timings section ("PCF 5 x 5, 2048 texels, overdraw"), in
// the table's order; empty while all are at their start values.
std::string labSummary(const shadowMapLab& map, const shadowVolumeLab& volumes);
