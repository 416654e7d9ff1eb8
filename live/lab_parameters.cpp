// The shadow lab's table of parameters, its name tables, the summary and the
// labs' comparisons (lab_parameters.h).
#include "live/lab_parameters.h"

#include "live/field_count.h"

#include <cstdio>
#include <iterator>

// Describes each setting of the two shadow labs once, in a compile-time table, so that reading,
// writing, printing and comparing a setting work from its entry instead of from code of its own.
// An entry holds a pointer to the lab field it stands for, and labValue and setLabValue follow it
// to turn a float, an int or a bool into a double and back. The summary and both equality
// operators loop over the table through labValue. Static asserts match entries against fields by
// count, so a new lab field stops the build until it has its entry.
const char* map_outside_names[] = {"Edge texels", "Lit", nullptr};
const char* map_outside_keys[] = {"edge", "lit", nullptr};
// Runs parallel to map_filter_keys. The filter's entry has no values list, so the field stores the
// position: "pcf3" is 2 and shows as "PCF 3 x 3". Reordering one list mislabels the filters, and
// reordering both changes what a stored number means.
const char* map_filter_names[] = {"Hardware linear", "Nearest", "PCF 3 x 3", "PCF 5 x 5",
                                  "PCF disc",        "PCSS",    "VSM",       "ESM",
                                  "Moment (4)",      nullptr};
const char* map_filter_keys[] = {"linear", "nearest", "pcf3", "pcf5", "pcfdisc",
                                 "pcss",   "vsm",     "esm",  "msm",  nullptr};
// There are no separate names for these: the summary prints the key itself, and the number stored
// comes from the same position in kLabMapSizes.
const char* lab_map_size_keys[] = {"1024", "2048", nullptr};
const char* map_covers_names[] = {"The middle of the ground", "What the camera sees", "Cascades",
                                  nullptr};
const char* map_covers_keys[] = {"middle", "view", "cascades", nullptr};
const char* lab_cascades_keys[] = {"2", "3", "4", nullptr};
// The one extra is the closing nullptr: three keys and the terminator make four, so kLabCascades
// must hold three values. The assert compares lengths alone; the order has to be kept in step by
// hand.
static_assert(std::size(lab_cascades_keys) == std::size(kLabCascades) + 1, "one key per count");
const char* map_stable_keys[] = {"on", "off", nullptr};
// Paired with map_stable_keys by position, so the field holds kStableOn or kStableOff themselves
// and not the index of the key.
const int map_stable_values[] = {kStableOn, kStableOff};
const char* volume_source_names[] = {"Bounding sphere", "The model's own edges", nullptr};
const char* volume_source_keys[] = {"sphere", "mesh", nullptr};
const char* stencil_pass_names[] = {"Depth-pass", "Depth-fail", "Per body", nullptr};
const char* stencil_pass_keys[] = {"pass", "fail", "per-body", nullptr};
static_assert(std::size(lab_map_size_keys) == std::size(kLabMapSizes) + 1, "one key per size");
const char* lab_disc_taps_keys[] = {"8", "12", "16", "24", "32", nullptr};
static_assert(std::size(lab_disc_taps_keys) == std::size(kLabDiscTaps) + 1, "one key per count");

namespace {

constexpr unsigned kMapsPanes = techniqueBit(kTechniqueMaps);
constexpr unsigned kVolumesPanes = techniqueBit(kTechniqueVolumes);
// The overdraw view counts in the stencil: both techniques that make their
// shadows there show it.
constexpr unsigned kStencilPanes = kVolumesPanes | techniqueBit(kTechniqueProjectedStencil);
// Filters are numbered from 0 by their place in map_filter_keys, so -1 stands for no single
// filter.
constexpr int kEveryFilter = -1;

// What every kind of entry has.
constexpr labParameter entry(labKind kind, const char* label, const char* option,
                             unsigned techniques, const char* summary) {
    // The empty braces null every member pointer that the helpers below leave unset. ofMap,
    // labValue and setLabValue tell a map entry from a volume entry by which pointer is not null,
    // so they depend on this.
    labParameter p{};
    p.kind = kind;
    p.label = label;
    p.option = option;
    p.techniques = techniques;
    p.filter = kEveryFilter;
    p.fromCovers = kCoversMiddle;
    p.summary = summary;
    return p;
}

// The entry p, doing something only from the "Map covers:" choice covers on.
constexpr labParameter fromCovers(labParameter p, int covers) {
    // Works on its own copy, so it can wrap a finished choice, number or flag right inside the
    // table's initialiser.
    p.fromCovers = covers;
    return p;
}

// Numbers exist for the map's lab alone: the field type is a shadowMapLab member, and labValue
// reads a number from map_lab without looking further. The format must take exactly one double,
// since labSummary passes it one.
constexpr labParameter number(const char* label, const char* option, unsigned techniques,
                              float shadowMapLab::*field, float max, labScale scale,
                              const char* format, const char* unit, int filter, const char* summary,
                              const char* help) {
    labParameter p = entry(labKind::number, label, option, techniques, summary);
    p.number = field;
    p.max = max;
    p.scale = scale;
    p.format = format;
    p.unit = unit;
    p.filter = filter;
    p.help = help;
    return p;
}

// names may be null, and the keys then serve as the text; keys must be a list ending in nullptr,
// because labChoiceIndex walks it to that end. A null values list means that the field stores the
// key's index.
constexpr labParameter choice(const char* label, const char* option, unsigned techniques,
                              int shadowMapLab::*field, const char* const* names,
                              const char* const* keys, const int* values, const char* summary,
                              const char* help, int filter = kEveryFilter) {
    labParameter p = entry(labKind::choice, label, option, techniques, summary);
    p.filter = filter;
    p.choice = field;
    p.names = names;
    p.keys = keys;
    p.values = values;
    p.help = help;
    return p;
}

// A choice the volumes' lab holds.
constexpr labParameter volumeChoice(const char* label, const char* option,
                                    int shadowVolumeLab::*field, const char* const* names,
                                    const char* const* keys, const char* summary,
                                    const char* help) {
    labParameter p =
        choice(label, option, kVolumesPanes, nullptr, names, keys, nullptr, summary, help);
    // The map's field went in as null above, so this is the one field pointer set, and labValue
    // falls through to the volumes' lab.
    p.volumeChoice = field;
    return p;
}

// Exactly one of the two fields is given and the other is null. If both were set, the map's would
// win in labValue and the volume's would not be read.
constexpr labParameter flag(const char* label, const char* key, unsigned techniques,
                            bool shadowMapLab::*mapField, bool shadowVolumeLab::*volumeField,
                            const char* summary) {
    labParameter p = entry(labKind::flag, label, key, techniques, summary);
    p.mapFlag = mapField;
    p.volumeFlag = volumeField;
    return p;
}

// The order here is the order in which labSummary lists the changed settings.
constexpr labParameter kTable[] = {
    // On a logarithmic scale, so the small biases that matter (the start
    // 0.002 sits near the middle) get most of the slider.
    number("Constant bias", "--bias", kMapsPanes, &shadowMapLab::bias, kMaxDepthBias,
           labScale::logarithmic, "%.4f", "", kEveryFilter, "bias",
           "shadow-map constant bias, 0 to {max} of the map's depth (default {start})"),
    number("Slope bias", "--slope-bias", kMapsPanes, &shadowMapLab::slopeBias, kMaxSlopeBias,
           labScale::linear, "%.2f", "", kEveryFilter, "slope bias",
           "depth-pass polygon-offset factor, 0 to {max} (default {start})"),
    number("Normal offset", "--normal-offset", kMapsPanes, &shadowMapLab::normalOffset,
           kMaxNormalOffset, labScale::linear, "%.2f texels", " texels", kEveryFilter,
           "normal offset",
           "the map's lookup moved along the normal, 0 to {max} texels of the map (default "
           "{start})"),
    choice("Outside the map:", "--outside", kMapsPanes, &shadowMapLab::outside, map_outside_names,
           map_outside_keys, nullptr, "%s outside", "outside the map: {keys} (default {start})"),
    choice("Filter:", "--filter", kMapsPanes, &shadowMapLab::filter, map_filter_names,
           map_filter_keys, nullptr, "%s", "{keys} (default {start})"),
    choice("Disc taps", "--pcf-disc", kMapsPanes, &shadowMapLab::discTaps, nullptr,
           lab_disc_taps_keys, kLabDiscTaps, "%s disc taps",
           "the taps of \"PCF disc\": {keys} (default {start}); with --filter pcfdisc",
           kFilterPcfDisc),
    choice("Map size", "--map-size", kMapsPanes, &shadowMapLab::mapSize, nullptr, lab_map_size_keys,
           kLabMapSizes, "%s texels",
           "{keys} texels, instead of --resolution in every pane (default: the resolution's)"),
    // Any pane: the exact shadow's reference softens with it too.
    number("Light size", "--light-size", 0, &shadowMapLab::lightSize, kMaxLightSize,
           labScale::linear, "%.1f degrees", " degrees", kEveryFilter, "light",
           "the light's angular diameter, 0 to {max} (default {start}, a point-like light); "
           "softens PCSS and the moment maps, and makes --accuracy's reference soft"),
    number("Light-bleeding reduction", "--bleeding-reduction", kMapsPanes,
           &shadowMapLab::bleedingReduction, kMaxBleedingReduction, labScale::linear, "%.2f", "",
           kFilterVsm, "bleeding reduction",
           "VSM's light-bleeding reduction, 0 to {max} (default {start}); with --filter vsm, or "
           "--scenario light-bleeding"),
    choice("Map covers:", "--map-covers", kMapsPanes, &shadowMapLab::covers, map_covers_names,
           map_covers_keys, nullptr, "map covering %s",
           "what the shadow map covers: {keys} (default {start}; view: a box fitted to what the "
           "camera sees each frame; cascades: a fitted map for each slice of the view's depth)"),
    fromCovers(choice("Cascades", "--cascades", kMapsPanes, &shadowMapLab::cascades, nullptr,
                      lab_cascades_keys, kLabCascades, "%s cascades",
                      "slices of the view's depth: {keys} (default {start}); with --map-covers "
                      "cascades"),
               kCoversCascades),
    fromCovers(number("Split blend", "--split-blend", kMapsPanes, &shadowMapLab::splitBlend,
                      kMaxSplitBlend, labScale::linear, "%.2f", "", kEveryFilter, "split blend",
                      "where the cascades split, 0 even depths to {max} logarithmic (default "
                      "{start}); with --map-covers cascades"),
               kCoversCascades),
    fromCovers(choice("Stable texels", "--stable", kMapsPanes, &shadowMapLab::stable, nullptr,
                      map_stable_keys, map_stable_values, "stable texels %s",
                      "fitted boxes keep their size and move in whole texels: {keys} (default "
                      "{start}); with --map-covers view or cascades"),
               kCoversView),
    flag("Light's box", "box", kMapsPanes, &shadowMapLab::showBox, nullptr, "light's box"),
    flag("Depth comparison", "depth", kMapsPanes, &shadowMapLab::showDepth, nullptr,
         "depth comparison"),
    fromCovers(flag("Show cascades", "cascades", kMapsPanes, &shadowMapLab::showCascades, nullptr,
                    "cascades shown"),
               kCoversCascades),
    flag("Silhouette loops", "loops", kVolumesPanes, nullptr, &shadowVolumeLab::showLoops, "loops"),
    flag("Prism edges", "prisms", kVolumesPanes, nullptr, &shadowVolumeLab::showPrisms,
         "prism edges"),
    flag("Stencil overdraw", "overdraw", kStencilPanes, nullptr, &shadowVolumeLab::showOverdraw,
         "overdraw"),
    volumeChoice("Volumes from:", "--volumes-from", &shadowVolumeLab::source, volume_source_names,
                 volume_source_keys, "volumes from %s",
                 "the shadow volumes' silhouettes: {keys} (default {start}, every body's "
                 "bounding sphere; mesh: the model's own edges)"),
    // Its start, the strip's depth-flip box, is none of the keys: the box
    // decides between the first two until a key is given.
    volumeChoice("Stencil passes:", "--stencil-passes", &shadowVolumeLab::passes,
                 stencil_pass_names, stencil_pass_keys, "%s counting",
                 "the shadow volumes' counting: {keys} (default as --detail2, the depth-flip "
                 "box; per-body: depth-fail only for the bodies whose volume may reach the eye)"),
};
// Volume entries leave all three of these pointers null, which is what sorts each entry into one
// lab or the other.
constexpr bool ofMap(const labParameter& p) {
    return p.number || p.choice || p.mapFlag;
}

// Runs at compile time for the asserts below. The table as it stands gives 16.
constexpr std::size_t mapParameters() {
    std::size_t n = 0;
    for (const labParameter& p : kTable)
        n += ofMap(p) ? 1 : 0;
    return n;
}

} // namespace

// A field without its entry would be left out of the comparisons, the
// summary, the tools and the sections alike.
static_assert(mapParameters() == fieldCount<shadowMapLab>(),
              "every field of shadowMapLab has its entry in kLabParameters");
// What is not the map's belongs to the volumes: 21 entries less 16 leaves 5. Since counts are
// compared, list each field once; a double entry would make up for a missing one.
static_assert(std::size(kTable) - mapParameters() == fieldCount<shadowVolumeLab>(),
              "every field of shadowVolumeLab has its entry in kLabParameters");

namespace {

// slot picks which kind of pointer to compare, and field is the value looked for. field must not
// be null: it would match the first entry that leaves that slot empty.
template <typename Field> const labParameter& entryOf(Field labParameter::*slot, Field field) {
    for (const labParameter& p : kLabParameters)
        if (p.*slot == field)
            return p;
    // Unreachable: the static_asserts above give every field its entry.
    return kTable[0];
}

// The labs as the only settings that differ from the start.
liveSettings withLabs(const shadowMapLab& map, const shadowVolumeLab& volumes) {
    // Everything outside the labs keeps its default, so two results of this function can differ in
    // their labs alone. It also gives labValue the whole liveSettings it asks for.
    liveSettings s;
    s.map_lab = map;
    s.volume_lab = volumes;
    return s;
}

} // namespace

// The table is private to this source file, so callers loop over it through these two pointers. It
// has static storage, and references to its entries stay valid for the whole run.
const labParameter* labParameterTable::begin() const {
    return std::begin(kTable);
}
const labParameter* labParameterTable::end() const {
    return std::end(kTable);
}

// The overloads choose the slot from the field's type and its lab. A float in shadowVolumeLab
// would need a new slot in labParameter and an overload of its own.
const labParameter& labParameterOf(float shadowMapLab::*field) {
    return entryOf(&labParameter::number, field);
}
const labParameter& labParameterOf(int shadowMapLab::*field) {
    return entryOf(&labParameter::choice, field);
}
const labParameter& labParameterOf(bool shadowMapLab::*field) {
    return entryOf(&labParameter::mapFlag, field);
}
const labParameter& labParameterOf(bool shadowVolumeLab::*field) {
    return entryOf(&labParameter::volumeFlag, field);
}
const labParameter& labParameterOf(int shadowVolumeLab::*field) {
    return entryOf(&labParameter::volumeChoice, field);
}

// A double holds every float and int exactly, so comparing two results is as strict as comparing
// the fields. A flag comes back as 0 or 1.
double labValue(const labParameter& p, const liveSettings& s) {
    switch (p.kind) {
    case labKind::number:
        return double(s.map_lab.*p.number);
    case labKind::choice:
        return p.choice ? s.map_lab.*p.choice : s.volume_lab.*p.volumeChoice;
    case labKind::flag:
        return p.mapFlag ? s.map_lab.*p.mapFlag : s.volume_lab.*p.volumeFlag;
    }
    // Reached only if kind is none of the three values above.
    return 0;
}

// Stores what it is given without checking it against max or the list of choices, so the range is
// the caller's to keep. A choice drops any fraction, and a flag is set by any value but 0.
void setLabValue(const labParameter& p, liveSettings* s, double value) {
    switch (p.kind) {
    case labKind::number:
        s->map_lab.*p.number = float(value);
        break;
    case labKind::choice:
        (p.choice ? s->map_lab.*p.choice : s->volume_lab.*p.volumeChoice) = int(value);
        break;
    case labKind::flag:
        (p.mapFlag ? s->map_lab.*p.mapFlag : s->volume_lab.*p.volumeFlag) = value != 0;
        break;
    }
}

// Gives a position in the keys, not the stored value: with a values list it looks the value up
// there, otherwise the two are the same number.
int labChoiceIndex(const labParameter& p, const liveSettings& s) {
    const int value = int(labValue(p, s));
    for (int i = 0; p.keys[i]; i++)
        if ((p.values ? p.values[i] : i) == value)
            return i;
    // No key stands for the value, as with the stencil passes' start. Callers must test for this
    // before using the result as an index.
    return -1;
}

std::string labSummary(const shadowMapLab& map, const shadowVolumeLab& volumes) {
    // A default-constructed liveSettings supplies the start values that the shown ones are
    // measured against.
    const liveSettings start, shown = withLabs(map, volumes);
    std::string out;
    char text[64];
    for (const labParameter& p : kLabParameters) {
        // Compares the exact values, not the printed ones. It also skips the stencil passes at
        // their start, which have no key and so no index to print below.
        if (labValue(p, shown) == labValue(p, start))
            continue;
        switch (p.kind) {
        case labKind::number:
            // The summary fills the %s and the value fills the entry's own format: "%s " and "%.2f
            // texels" turn a normal offset of 1.5 into "normal offset 1.50 texels". snprintf cuts
            // a longer text to fit the buffer.
            std::snprintf(text, sizeof text, (std::string("%s ") + p.format).c_str(), p.summary,
                          labValue(p, shown));
            break;
        case labKind::choice: {
            const int i = labChoiceIndex(p, shown);
            // For a choice the summary is itself the format, with one %s for the name or, failing
            // that, the key: "%s texels" gives "2048 texels".
            std::snprintf(text, sizeof text, p.summary, (p.names ? p.names : p.keys)[i]);
            break;
        }
        case labKind::flag:
            // A flag's summary is plain text, printed through "%s" so that a percent sign in it
            // would not be read as a format.
            std::snprintf(text, sizeof text, "%s", p.summary);
            break;
        }
        out += (out.empty() ? "" : ", ") + std::string(text);
    }
    return out;
}

// Both sides get the same default volume lab, and ofMap passes over its entries anyway. Going
// through the table means that a new field is compared as soon as it has its entry.
bool shadowMapLab::operator==(const shadowMapLab& other) const {
    const liveSettings a = withLabs(*this, shadowVolumeLab()),
                       b = withLabs(other, shadowVolumeLab());
    for (const labParameter& p : kLabParameters)
        if (ofMap(p) && labValue(p, a) != labValue(p, b))
            return false;
    return true;
}

// The mirror of the map's comparison, taking the entries that ofMap rejects. Stopping at the first
// difference is enough, as the order of the entries does not affect the answer.
bool shadowVolumeLab::operator==(const shadowVolumeLab& other) const {
    const liveSettings a = withLabs(shadowMapLab(), *this), b = withLabs(shadowMapLab(), other);
    for (const labParameter& p : kLabParameters)
        if (!ofMap(p) && labValue(p, a) != labValue(p, b))
            return false;
    return true;
}
