// Comparing techniques: the 3D viewport split into panes, each showing the
// same world in the same frame from the same camera with a technique of its
// own. "Side by side" puts the strip's technique on the left and the
// "Against:" technique on the right; "All six" shows every technique of the
// strip's list in a grid, in the list's order from the top left. The single view
// is the one pane of the whole viewport. The strip's three switches belong
// to the strip's technique; every other pane draws with them off. Every
// pane draws its shadow map at the strip's "Resolution:" but the right pane
// of "Side by side", which may have one of its own ("Against resolution:"),
// so that a coarse map can be seen beside a fine one. The shadow lab's map
// size, when one is chosen there, stands in for both (map_params.h). "Lab
// variants" shows the strip's technique once per pane, each drawn with a
// shadow lab of its own (labVariant, live/settings.h) and named by it, so
// that one setting can be seen beside another under the same picture.
#pragma once

#include "frame/techniques.h"
#include "live/settings.h"

#include <optional>
#include <string>
#include <vector>

class drawWorld;
class shadowMethod;

// The names of the "Compare:" list (compareMode, live/settings.h), null-terminated;
// the list's setting is compare_mode.
extern const char* compare_mode_names[];

// The grid of "All six": the strip's techniques in the list's order from the
// top left, row by row, in as many columns as make it as near square as
// they fill, and as many rows as they need (3 x 2 for six).
constexpr int gridColumns(int count) {
    int columns = 1;
    while (columns * columns < count)
        columns++;
    return columns;
}
constexpr int kAllSixColumns = gridColumns(kStripTechniqueCount);
constexpr int kAllSixRows = (kStripTechniqueCount + kAllSixColumns - 1) / kAllSixColumns;
// The most panes a frame has: "All six"'s, or the two of "Side by side";
// "Lab variants" shows no more than these, its first ones.
constexpr int kMaxPanes = kStripTechniqueCount > 2 ? kStripTechniqueCount : 2;
// Up to this many lab variants stand in one row, each as tall as the view,
// so that they compare at a glance; more fill a grid as "All six" does.
constexpr int kVariantsInARow = 3;

// The panes of "Lab variants" while a view names none: the lab as the
// Shadow map section sets it, beside its start values.
extern const std::vector<labVariant> kDefaultLabVariants;

// One pane: its viewport, window pixels from the bottom left, and its technique.
struct viewPane {
    int x, y, width, height;
    int technique;      // index into against_names()
    bool stripSwitches; // drawn with the strip's switches; otherwise with them off
    int resolution;     // index into shadowmap_res_names: its shadow map's resolution
    // The shadow lab it draws and is measured with in place of map_lab, and
    // the variant's name its label adds; none and "" but in "Lab variants".
    std::optional<shadowMapLab> lab = std::nullopt;
    std::string variant = std::string();
};

// The panes of a mode over the viewport (x, y, w, h), in the order they are
// drawn: row by row from the top left. Panes split the viewport evenly, all
// of one size, so that every pane shows the same view pixel for pixel (and
// the accuracy measure scores every pane over the same pixels); the
// remainder, fewer pixels than columns or rows, stays the background along
// the viewport's right and bottom edges. Every pane has
// the strip's resolution stripResolution, but the right pane of "Side by side",
// which has againstResolution unless that is kAgainstResolutionFromStrip.
// "Lab variants" lays out one pane of the strip's technique per entry of
// variants (kDefaultLabVariants when it is empty), at most kMaxPanes.
std::vector<viewPane> layoutPanes(int mode, int stripTechnique, int against, int x, int y, int w,
                                  int h, int stripResolution, int againstResolution,
                                  const std::vector<labVariant>& variants = {});
// The shadow lab pane p draws with: its own, else the live map_lab.
const shadowMapLab& paneLab(const viewPane& p);

// The shadow-map size that pane `pane` of `panes` draws at, as its label
// names it, or "" where the label names none. A "Shadow Maps" pane names its
// shadow lab's "Map size" when one is chosen there ("2048", the size in
// effect whatever the strip says), and otherwise its resolution ("Low")
// where the frame's "Shadow Maps" panes do not all draw at the strip's
// stripResolution: then each of them says which it is.
std::string paneMapSize(const std::vector<viewPane>& panes, size_t pane, int stripResolution);
// Pane `pane`'s technique and, in brackets, the map size its label names
// ("Shadow Maps (Low)"), then its lab variant's name after a colon
// ("Shadow Maps: bias 0"): how every list of the panes' figures names them,
// so that two "Shadow Maps" panes are told apart.
std::string paneName(const std::vector<viewPane>& panes, size_t pane, int stripResolution);

// The panes of the frame last drawn, or being drawn; the single view's one
// pane when not comparing.
extern std::vector<viewPane> frame_panes;

// One frame of the world in the panes, with techniques[i] for technique i:
// the world's frame start once, every pane in its own viewport and scissor
// from the state every frame starts from and with its own resolution in
// shadowmap_res (and its own lab, where it has one, in map_lab, while it is
// drawn and measured), the world's frame end once. The viewport is the whole
// 3D viewport again afterwards, the scissor test off and shadowmap_res and
// map_lab as they were.
// pane(i) is called before pane i is drawn, so a caller can time it;
// drawn(world, i) after it, in its viewport, so a caller can measure it.
void drawPanes(drawWorld& world, shadowMethod* const* techniques,
               const std::vector<viewPane>& panes, void (*pane)(int index) = nullptr,
               void (*drawn)(drawWorld& world, int index) = nullptr);
