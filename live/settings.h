// The live settings: the strip's, the Compare section's and the shadow lab's,
// held in one struct with their start values and read by name (globals that
// refer into it) by every part when it needs them, the controls writing them
// directly; the name tables of the list boxes, and the relabelling of the
// three detail boxes.
// The boxes themselves are the strip's (detail_boxes.h): a technique names
// its switches here without seeing a widget.
#pragma once

#include "live/lab_settings.h"
#include "qel/vector.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

extern int win_h; // main window height at the last reshape; 0 before

// Null-terminated; an entry's index is the value its list box stores.
extern const char* shadowmap_res_names[];
extern const char* model_mode_names[];
extern const char* model_anim_names[];
// The "Ground:" list (the Reset section), and the tools' keys for it.
extern const char* ground_mode_names[];
extern const char* ground_mode_keys[];

// The entries of a null-terminated name table: the number of values its list
// box can store.
int name_count(const char* const* names);

// The indices of the technique table's entries (frame/techniques.h) and of the
// three tables' above, by name, so that code choosing a technique,
// resolution, model or animation says which one it means.
enum techniqueIndex : int {
    kTechniqueNone,             // "None"
    kTechniqueDecal,            // "Decal"
    kTechniqueProjected,        // "Projected (no stencil)"
    kTechniqueProjectedStencil, // "Projected (stencil)"
    kTechniqueVolumes,          // "Shadow Volumes"
    kTechniqueMaps,             // "Shadow Maps"
    kTechniqueExact,            // "Exact (ray traced)": a pane's, for "Against:" alone
};
enum resolutionIndex : int { kResolutionHigh, kResolutionMed, kResolutionLow };
enum modelIndex : int { kModelSphere, kModelTeapot, kModelTorus, kModelPlane };
enum animationIndex : int { kAnimationOff, kAnimationFast, kAnimationSlow };
enum groundIndex : int { kGroundStart, kGroundLarge, kGroundKinds };

// ground_spread's start: the bodies are spread as far as the chosen ground's
// own placement (the start ground's is the fall area, where they start today).
constexpr double kSpreadOfGround = 0;

// The technique shown at start-up.
constexpr int kStartShadowMode = kTechniqueVolumes;

// The "Compare:" list of the Explore window (frame/compare.h).
enum compareMode {
    compare_off = 0,
    compare_side_by_side = 1,
    compare_all_six = 2,
    compare_lab_variants = 3, // the strip's technique once per lab variant
};
// compare_against_resolution's start: the right pane draws at the strip's
// "Resolution:", so that "Side by side" shows by default what it always has.
constexpr int kAgainstResolutionFromStrip = -1;
// The technique the right pane of "Side by side" starts with: the other
// exact one beside the start-up "Shadow Volumes".
constexpr int kStartAgainst = kTechniqueMaps;

// One pane of "Lab variants": the shadow lab it draws the strip's technique
// with, and the name its label gives it, so that a view can show the same
// technique with the lab set several ways at once.
struct labVariant {
    std::string name;                // its label's, after the technique's name
    std::optional<shadowMapLab> lab; // its own lab; none: the live map_lab, as the section sets it

    bool operator==(const labVariant& other) const {
        return name == other.name && lab == other.lab;
    }
    bool operator!=(const labVariant& other) const { return !(*this == other); }
};

// Every live setting with its start value: the strip's, the Explore window's
// Compare section's and the shadow lab's. One instance, live_settings, holds
// them, and the names below refer into it; so a reset, a view set-up or a
// benchmark row sets them all at once (live_settings = liveSettings() puts
// every one back), and they compare as a whole.
struct liveSettings {
    int shadow_mode = kStartShadowMode; // a techniqueIndex of the strip's
    int shadow_detail1 = 0;             // the three per-technique detail switches, 0 or 1
    int shadow_detail2 = 0;
    int shadow_detail3 = 0;
    int shadowmap_res = kResolutionHigh;            // index into shadowmap_res_names
    int model_mode = kModelSphere;                  // index into model_mode_names
    int model_anim = kAnimationOff;                 // index into model_anim_names
    qel::mat4 gui_modelMat = qel::mat4::identity(); // "Model:" rotation ball, GL order
    qel::mat4 light1Mat = qel::mat4::identity();    // "Light:" rotation ball, GL order
    int compare_mode = compare_off;                 // index into compare_mode_names
    int compare_against =
        kStartAgainst; // index into against_names(), the right pane of "Side by side"
    // kAgainstResolutionFromStrip ("From the strip") or an index into
    // shadowmap_res_names: the right pane's shadow-map resolution in "Side by side".
    int compare_against_resolution = kAgainstResolutionFromStrip;
    shadowMapLab map_lab;       // the Explore window's "Shadow map" section
    shadowVolumeLab volume_lab; // its "Shadow volumes" section
    // The panes of "Lab variants", from the left; none: the lab as set
    // beside its start values (kDefaultLabVariants of frame/compare.h).
    std::vector<labVariant> lab_variants;
    int ground_mode = kGroundStart; // index into ground_mode_names, the Reset section's "Ground:"
    // kSpreadOfGround, or the half-width of the square about the ground's
    // middle the bodies are dropped over (at least the fall area's).
    double ground_spread = kSpreadOfGround;

    // Every setting above, for comparing them all at once.
    auto tie() const {
        return std::tie(shadow_mode, shadow_detail1, shadow_detail2, shadow_detail3, shadowmap_res,
                        model_mode, model_anim, gui_modelMat, light1Mat, compare_mode,
                        compare_against, compare_against_resolution, map_lab, volume_lab,
                        lab_variants, ground_mode, ground_spread);
    }
    bool operator==(const liveSettings& other) const { return tie() == other.tie(); }
    bool operator!=(const liveSettings& other) const { return !(*this == other); }
};

extern liveSettings live_settings;
// The settings by the names the code reads them by, each live_settings' own.
extern int& shadow_mode;
extern int& shadow_detail1;
extern int& shadow_detail2;
extern int& shadow_detail3;
extern int& shadowmap_res;
extern int& model_mode;
extern int& model_anim;
extern qel::mat4& gui_modelMat;
extern qel::mat4& light1Mat;
extern int& compare_mode;
extern int& compare_against;
extern int& compare_against_resolution;
extern shadowMapLab& map_lab;
extern shadowVolumeLab& volume_lab;
extern std::vector<labVariant>& lab_variants;
extern int& ground_mode;
extern double& ground_spread;

// Relabels the strip's three "Detail" check boxes (check_detail1..3 of
// detail_boxes.h), in that order, unless a switchesOff lives; a label that is
// already right costs nothing.
void set_shadow_detail_names(const char* name1, const char* name2, const char* name3);

// The strip's three detail switches and labels belong to the strip's own
// technique. While one of these lives, a view of another technique is being
// drawn: shadow_detail1..3 read 0, and set_shadow_detail_names leaves the
// labels alone; the switches come back as they were when it ends.
class switchesOff {
public:
    switchesOff();
    ~switchesOff();
    switchesOff(const switchesOff&) = delete;
    switchesOff& operator=(const switchesOff&) = delete;

private:
    int saved[3];
};
