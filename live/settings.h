// The control strip's live settings: plain globals that the strip's controls
// write directly and every other part reads when it needs them, the name
// tables of the list boxes, and the relabelling of the three detail boxes.
// The boxes themselves are the strip's (detail_boxes.h): a technique names
// its switches here without seeing a widget.
#pragma once

#include "qel/vector.h"

extern int shadow_mode;    // a techniqueIndex of the strip's; starts at kStartShadowMode
extern int shadow_detail1; // the three per-technique detail switches, 0 or 1
extern int shadow_detail2;
extern int shadow_detail3;
extern int shadowmap_res;      // index into shadowmap_res_names
extern int model_mode;         // index into model_mode_names
extern int model_anim;         // index into model_anim_names
extern qel::mat4 gui_modelMat; // "Model:" rotation ball, GL order
extern qel::mat4 light1Mat;    // "Light:" rotation ball, GL order
extern int win_h;              // main window height at the last reshape; 0 before

// Null-terminated; an entry's index is the value its list box stores.
extern const char* shadowmap_res_names[];
extern const char* model_mode_names[];
extern const char* model_anim_names[];

// The entries of a null-terminated name table: the number of values its list
// box can store.
int name_count(const char* const* names);

// The indices of the technique table's entries (app/techniques.h) and of the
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

// The technique shown at start-up; every other integer setting starts at 0.
constexpr int kStartShadowMode = kTechniqueVolumes;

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
