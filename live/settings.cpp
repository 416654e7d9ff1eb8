// The live settings with their start values, the list boxes' name tables,
// and the relabelling of settings.h and detail_boxes.h.
#include "live/settings.h"

#include "live/detail_boxes.h"
#include "live/field_count.h"
#include "ui/controls.h"

#include <tuple>
#include <utility>

// A field left out of tie() would be skipped when two states are compared.
static_assert(fieldCount<liveSettings>() ==
                  std::tuple_size_v<decltype(std::declval<const liveSettings&>().tie())>,
              "liveSettings::tie() names every field");

// Each reference below binds once to a member of this object, so assigning a whole liveSettings
// changes what every name reads without rebinding anything.
liveSettings live_settings;
int& shadow_mode = live_settings.shadow_mode;
int& shadow_detail1 = live_settings.shadow_detail1;
int& shadow_detail2 = live_settings.shadow_detail2;
int& shadow_detail3 = live_settings.shadow_detail3;
int& shadowmap_res = live_settings.shadowmap_res;
int& model_mode = live_settings.model_mode;
int& model_anim = live_settings.model_anim;
qel::mat4& gui_modelMat = live_settings.gui_modelMat;
qel::mat4& light1Mat = live_settings.light1Mat;
int& compare_mode = live_settings.compare_mode;
int& compare_against = live_settings.compare_against;
int& compare_against_resolution = live_settings.compare_against_resolution;
shadowMapLab& map_lab = live_settings.map_lab;
shadowVolumeLab& volume_lab = live_settings.volume_lab;
std::vector<labVariant>& lab_variants = live_settings.lab_variants;
int& ground_mode = live_settings.ground_mode;
double& ground_spread = live_settings.ground_spread;
// Kept outside liveSettings, so putting the start values back or comparing two states leaves the
// window's height out.
int win_h = 0;

// The order must match resolutionIndex, since a stored index picks the name: 2 is "Low",
// kResolutionLow.
const char* shadowmap_res_names[] = {"High", "Med", "Low", nullptr};
const char* model_mode_names[] = {"Sphere", "Teapot", "Torus", "Plane", nullptr};
const char* model_anim_names[] = {"Off", "Fast", "Slow", nullptr};
const char* ground_mode_names[] = {"The start ground", "The large ground", nullptr};
const char* ground_mode_keys[] = {"start", "large", nullptr};

// Counts up to the closing nullptr and leaves it out, so shadowmap_res_names gives 3; a table
// without that end would be read past its last entry.
int name_count(const char* const* names) {
    int n = 0;
    while (names[n])
        n++;
    return n;
}

// Null until the boxes exist; set_shadow_detail_names dereferences all three, so they must be set
// before its first unlocked call.
stripCheckbox* check_detail1 = nullptr;
stripCheckbox* check_detail2 = nullptr;
stripCheckbox* check_detail3 = nullptr;

void setname(stripCheckbox* box, const char* text) {
    if (box->name != text)
        box->set_name(text);
}

// True while a switchesOff lives.
static bool labelsLocked = false;

void set_shadow_detail_names(const char* name1, const char* name2, const char* name3) {
    // The names are dropped, not kept for later: after the lock ends, the labels change only at
    // the next call.
    if (labelsLocked)
        return;
    setname(check_detail1, name1);
    setname(check_detail2, name2);
    setname(check_detail3, name3);
}

// The initialiser copies the switches before the body clears them: 1, 0, 1 is saved, then all read
// 0. The lock is one flag, not a count, so lifetimes must not overlap.
switchesOff::switchesOff() : saved{shadow_detail1, shadow_detail2, shadow_detail3} {
    shadow_detail1 = shadow_detail2 = shadow_detail3 = 0;
    labelsLocked = true;
}

// Overwrites whatever was written to the switches in the meantime.
switchesOff::~switchesOff() {
    shadow_detail1 = saved[0];
    shadow_detail2 = saved[1];
    shadow_detail3 = saved[2];
    labelsLocked = false;
}
