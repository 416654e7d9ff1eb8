// The compare modes of compare.h: their settings, the panes' layout and the
// drawing of one frame in several panes.
#include "frame/compare.h"

#include "frame/frame.h"
#include "live/settings.h"
#include "ogl/check.h"
#include "ogl/framebuffer.h"
#include "scene/world.h"
#include "shadows/lab.h"

#include <GL/glew.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace {

// The counts a compare mode's name can spell: "All six" shows every strip
// technique, and its name says how many there are.
const char* const kCountWords[] = {"none",  "one",   "two",  "three", "four",   "five",  "six",
                                   "seven", "eight", "nine", "ten",   "eleven", "twelve"};
static_assert(kStripTechniqueCount < int(std::size(kCountWords)), "a word for the count");
const std::string kAllPanesName = std::string("All ") + kCountWords[kStripTechniqueCount];

} // namespace

const char* compare_mode_names[] = {"Off", "Side by side", kAllPanesName.c_str(), "Lab variants",
                                    nullptr};
std::vector<viewPane> frame_panes;
const std::vector<labVariant> kDefaultLabVariants = {{"this lab", std::nullopt},
                                                     {"start values", shadowMapLab()}};

namespace {

// Start of part i of n of a length, and the size of every part: the
// remainder, fewer pixels than parts, is left over at the end.
int partStart(int length, int n, int i) {
    return i * (length / n);
}
int partSize(int length, int n) {
    return length / n;
}

// Pane (column, row) of a grid over the viewport, rows counted from the top.
viewPane gridPane(int x, int y, int w, int h, int columns, int rows, int column, int row) {
    const int height = partSize(h, rows);
    // GL's rows run bottom up: the top row's pane ends at the viewport's top.
    const int top = y + h - partStart(h, rows, row);
    return viewPane{
        x + partStart(w, columns, column), top - height, partSize(w, columns), height, 0, false, 0};
}

} // namespace

std::vector<viewPane> layoutPanes(int mode, int stripTechnique, int against, int x, int y, int w,
                                  int h, int stripResolution, int againstResolution,
                                  const std::vector<labVariant>& variants) {
    std::vector<viewPane> panes;
    switch (mode) {
    case compare_lab_variants: {
        const std::vector<labVariant>& shown = variants.empty() ? kDefaultLabVariants : variants;
        const int count = std::min(int(shown.size()), kMaxPanes);
        const int columns = count <= kVariantsInARow ? count : gridColumns(count);
        const int rows = (count + columns - 1) / columns;
        for (int i = 0; i < count; i++) {
            panes.push_back(gridPane(x, y, w, h, columns, rows, i % columns, i / columns));
            panes.back().technique = stripTechnique;
            panes.back().stripSwitches = true;
            panes.back().resolution = stripResolution;
            panes.back().lab = shown[size_t(i)].lab;
            panes.back().variant = shown[size_t(i)].name;
        }
        break;
    }
    case compare_side_by_side:
        for (int column = 0; column < 2; column++) {
            panes.push_back(gridPane(x, y, w, h, 2, 1, column, 0));
            panes.back().technique = column == 0 ? stripTechnique : against;
            panes.back().stripSwitches = column == 0;
            panes.back().resolution =
                column == 0 || againstResolution == kAgainstResolutionFromStrip ? stripResolution
                                                                                : againstResolution;
        }
        break;
    case compare_all_six:
        for (int technique = 0; technique < kStripTechniqueCount; technique++) {
            panes.push_back(gridPane(x, y, w, h, kAllSixColumns, kAllSixRows,
                                     technique % kAllSixColumns, technique / kAllSixColumns));
            panes.back().technique = technique;
            panes.back().stripSwitches = technique == stripTechnique;
            panes.back().resolution = stripResolution;
        }
        break;
    default:
        panes.push_back(viewPane{x, y, w, h, stripTechnique, true, stripResolution});
        break;
    }
    return panes;
}

const shadowMapLab& paneLab(const viewPane& p) {
    return p.lab ? *p.lab : map_lab;
}

std::string paneMapSize(const std::vector<viewPane>& panes, size_t pane, int stripResolution) {
    if (pane >= panes.size() || kTechniques[panes[pane].technique].buffer != shadowBuffer::map)
        return "";
    const int labSize = paneLab(panes[pane]).mapSize;
    if (labSize != kMapSizeFromStrip)
        return std::to_string(labSize);
    for (const viewPane& p : panes)
        if (kTechniques[p.technique].buffer == shadowBuffer::map && p.resolution != stripResolution)
            return shadowmap_res_names[panes[pane].resolution];
    return "";
}

std::string paneName(const std::vector<viewPane>& panes, size_t pane, int stripResolution) {
    std::string name = pane_technique_name(panes[pane].technique);
    const std::string size = paneMapSize(panes, pane, stripResolution);
    if (!size.empty())
        name += " (" + size + ")";
    if (!panes[pane].variant.empty())
        name += ": " + panes[pane].variant;
    return name;
}

void drawPanes(drawWorld& world, shadowMethod* const* techniques,
               const std::vector<viewPane>& panes, void (*pane)(int index),
               void (*drawn)(drawWorld& world, int index)) {
    GLint whole[4];
    glGetIntegerv(GL_VIEWPORT, whole);
    const int stripResolution = shadowmap_res;
    world.beginFrame();
    for (size_t i = 0; i < panes.size(); i++) {
        const viewPane& p = panes[i];
        if (pane)
            pane(int(i));
        // Every clear, stencil pass and darkening quad stays in the pane.
        glViewport(p.x, p.y, p.width, p.height);
        glScissor(p.x, p.y, p.width, p.height);
        glEnable(GL_SCISSOR_TEST);
        // Each pane starts from what a single view's frame starts from: the
        // frame's start has cleared the window, and the scissor keeps every
        // pane's drawing in its own area, all but the shadow map's light view
        // where a driver has no frame buffers. That is drawn in the window
        // from a pane's top-left corner, so it reaches only panes still to be
        // drawn: those clear their own area first.
        if (!oglFramebuffer::available())
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        set_frame_state();
        shadowmap_res = p.resolution;
        // The pane's own lab stands in for the live one while it is drawn
        // and measured, so that every reader of map_lab sees the pane's.
        const shadowMapLab liveLab = map_lab;
        map_lab = paneLab(p);
        {
            std::optional<switchesOff> off;
            if (!p.stripSwitches)
                off.emplace();
            world.drawView(*techniques[p.technique]);
        }
        shadowmap_res = stripResolution;
        if (drawn)
            drawn(world, int(i));
        map_lab = liveLab;
        glDisable(GL_SCISSOR_TEST);
        Check("Drawing a pane");
    }
    glViewport(whole[0], whole[1], whole[2], whole[3]);
    world.endFrame();
}
