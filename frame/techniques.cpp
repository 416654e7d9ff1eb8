// The technique table of techniques.h and the lists derived from it.
#include "frame/techniques.h"

#include "reference/exact.h"
#include "shadows/decal.h"
#include "shadows/maps.h"
#include "shadows/method.h"
#include "shadows/projected.h"
#include "shadows/volumes.h"

#include <array>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The makers share one signature so that the table can hold them as plain function pointers. Each
// hands its caller a new object and keeps no pointer to it; technique_objects calls them through
// the table and keeps the results.
shadowMethod* makeNone() {
    return new noShadows;
}
shadowMethod* makeDecal() {
    // The unique_ptr owns the object while makeBlobTexture runs, so an exception there frees it.
    // Only the finished object, with its texture set, is released to the caller.
    std::unique_ptr<decalShadows> decal(new decalShadows);
    decal->blobTex = makeBlobTexture();
    return decal.release();
}
shadowMethod* makeProjected() {
    return new projectedShadows;
}
shadowMethod* makeProjectedStencil() {
    return new projectedStencilShadows;
}
shadowMethod* makeVolumes() {
    return new shadowVolumes;
}
shadowMethod* makeMaps() {
    return new shadowMaps;
}
// Although only "Against:" offers this technique, its object is made along with the others on the
// first call of technique_objects, because that loop runs over the whole table without looking at
// the offered field.
shadowMethod* makeExact() {
    return new exactShadows;
}

} // namespace

// A box without a use under a technique has no text (nullptr).
constexpr techniqueEntry kTechniques[] = {
    {"None",
     "none",
     makeNone,
     shadowBuffer::none,
     offeredIn::strip,
     probeExplainer::surfaceAlone,
     fullShadow::darkeningShare,
     {"Draws the lit ground and bodies and nothing else: no shadows. One pass over the scene, "
      "the cost every other technique adds to.",
      {nullptr, nullptr, nullptr}},
     0},
    {"Decal",
     "decal",
     makeDecal,
     shadowBuffer::none,
     offeredIn::strip,
     probeExplainer::blobs,
     fullShadow::blobCore,
     {"After the lit scene, multiplies a soft round blob into the picture under each body, "
      "centred where the line from the body's centre along the light meets the ground: 3.4 "
      "body radii wide, 0.2 of the brightness in its core. Costs one small textured square per "
      "body. The blob knows nothing of the body's shape or height: a body high above the ground "
      "casts the same blob as one lying on it, and no blob falls on another body.",
      {"draws a yellow line from each body's centre to its blob's centre: the line along the "
       "light.",
       nullptr, nullptr}},
     kDebugSwitch1},
    {"Projected (no stencil)",
     "projected",
     makeProjected,
     shadowBuffer::none,
     offeredIn::strip,
     probeExplainer::layers,
     fullShadow::oneLayer,
     {"Draws each body a second time, squashed flat onto the ground along the light, in black "
      "at 0.7 opacity: each layer keeps 0.3 of the brightness under it. Costs one more pass over "
      "the bodies. Every layer darkens again, so a body's near and far side (two layers) and "
      "overlapping shadows come out darker than one layer; the shadows fall on the ground "
      "only, never on the bodies.",
      {nullptr, nullptr,
       "the squashed layers also write depth, so a later layer at the same depth fails the "
       "depth test: most of each shadow gets one layer instead of two."}},
     0},
    {"Projected (stencil)",
     "projected-stencil",
     makeProjectedStencil,
     shadowBuffer::stencil,
     offeredIn::strip,
     probeExplainer::layers,
     fullShadow::darkeningShare,
     {"Draws the squashed bodies into the stencil buffer only, counting the layers on each "
      "pixel, then darkens every counted pixel once, to 0.2, with one black square over the "
      "view. Costs the extra pass and the square. Shadows are even however many layers "
      "overlap, but still fall on the ground only.",
      {"darkens every pixel except those counted exactly twice. One closed body covers its "
       "shadow twice (near and far side), so single shadows stay bright and overlaps of two "
       "shadows turn dark.",
       "counts the layers but leaves out the darkening: the scene without shadows.",
       "the squashed layers also write depth, so later layers at the same depth are not "
       "counted."}},
     kDebugSwitch1 | kDebugSwitch2},
    {"Shadow Volumes",
     "volumes",
     makeVolumes,
     shadowBuffer::stencil,
     offeredIn::strip,
     probeExplainer::stencilCount,
     fullShadow::darkeningShare,
     {"Extends each body's outline, as the light sees it, 20 units away from the light into a "
      "closed prism, counts in the stencil buffer how many prisms hold each visible point, and "
      "darkens every pixel whose count is not zero to 0.2: hard shadows on the ground and on "
      "the bodies. Costs two passes over the prisms, one black square over the view, and the "
      "outlines worked out on the processor every frame. At the start (\"Volumes from:\" "
      "\"Bounding sphere\", the \"Shadow volumes\" section) the outline is that of a sphere "
      "of the body's size, exact for spheres only: teapots, tori and squares cast that sphere's "
      "round shadow, not their own, and are darkened wherever its prism holds them. \"The "
      "model's own edges\" sweeps the silhouette of the very triangles drawn, exact for every "
      "model, for a facing test of every triangle and the lit ones as the volume's caps: two to "
      "three times the shadow work for teapots and tori. The default count (depth-pass) goes "
      "wrong with the eye inside a prism; \"Stencil passes:\" \"Per body\" counts depth-fail "
      "only for the bodies whose volume may reach the eye. Nothing more than 20 units behind a "
      "body is shadowed by it.",
      {"draws the prisms in faint yellow instead of darkening.",
       "counts the prism faces behind the visible surface instead of those in front of it "
       "(depth-fail), which stays right with the eye inside a prism.",
       "leaves out the pass over the prisms' back faces: with depth-pass counting everything "
       "seen through a prism darkens; with the depth-flip nothing does."}},
     kDebugSwitch1},
    {"Shadow Maps",
     "maps",
     makeMaps,
     shadowBuffer::map,
     offeredIn::strip,
     probeExplainer::mapTaps,
     fullShadow::litPassInShadow,
     {"Renders the bodies' depth, as the light sees them, into a square map (\"Resolution:\") "
      "that covers the ground from -1.5 to 1.5 and heights up to 3, then lights each pixel only "
      "where nothing in the map lies between it and the light: shadows on the ground and on the "
      "bodies. Costs a second pass over the bodies and one map look-up per pixel. A coarse map "
      "gives blocky edges; lit surfaces shadow themselves in stripes, under a grazing light in "
      "ragged bands where the bodies turn from it; a body outside the map's box casts no "
      "shadow, and the ground outside the map's square repeats the edge texels as streaks, "
      "which a low light draws out to the horizon. For the stripes try a \"Normal offset\" of "
      "1.5 texels with a \"Slope bias\" of 1 first (the \"Shadow map\" section), where \"Map "
      "covers:\" also fits the box to what the camera sees, or splits the view's depth into "
      "cascades with a map each.",
      {"lays the map's depth samples into the scene as translucent yellow and orange stripes, "
       "one per row of texels.",
       "shows only the light's view: the bodies in purple in the top-left square, one pixel per "
       "texel.",
       "colours the scene by its map coordinates instead of shading it (red across, green "
       "along, blue with depth, repeating outside the map); the other two boxes then do "
       "nothing."}},
     kDebugSwitch1 | kDebugSwitch2 | kDebugSwitch3},
    {"Exact (ray traced)",
     "exact",
     makeExact,
     shadowBuffer::none,
     offeredIn::againstOnly,
     probeExplainer::surfaceAlone,
     fullShadow::darkeningShare,
     {nullptr, {nullptr, nullptr, nullptr}},
     0},
};
// The array takes its size from its entries, while kPaneTechniqueCount comes from kTechniqueExact
// + 1, so an index added without its entry, or an entry without its index, stops the build. Only
// the count is compared: two strip entries that trade places still pass, yet every index stored
// for them would then name the other technique.
static_assert(std::size(kTechniques) == kPaneTechniqueCount, "one entry per technique");

namespace {

// True when the strip's techniques are the table's first kStripTechniqueCount.
constexpr bool stripTechniquesFirst() {
    // The two tests must agree at every index. With six strip techniques, indices 0 to 5 must be
    // offered in the strip and index 6 must not; an againstOnly entry at index 2 gives false
    // against true and ends the loop with false.
    for (int i = 0; i < kPaneTechniqueCount; i++)
        if ((kTechniques[i].offered == offeredIn::strip) != (i < kStripTechniqueCount))
            return false;
    // Reached only when no entry is on the wrong side of the boundary, which lets the strip's
    // lists be cut as a plain prefix of the table.
    return true;
}
// The strip's lists below take the first kStripTechniqueCount entries without looking at offered,
// so an againstOnly entry among them would appear in "Shadows:" unless the build stopped here.
static_assert(stripTechniquesFirst(),
              "the strip's techniques first, then those of \"Against:\" alone");

} // namespace

namespace {

// The names or the keys of the techniques of indices..., null-terminated:
// made when the program is compiled, so they are there before any code runs.
template <size_t... index>
constexpr std::array<const char*, sizeof...(index) + 1> column(const char* techniqueEntry::*field,
                                                               std::index_sequence<index...>) {
    // The pack expands to one element per index, each reading the member that field points to, and
    // the nullptr fills the extra place that the array's size allows for. For the strip's names
    // that makes six strings and the terminator, seven elements in all.
    return {(kTechniques[index].*field)..., nullptr};
}
// The arrays have static storage, so the pointers handed out from them below stay valid for the
// whole run. Position i in each is entry i of the table, which is what lets a list's index serve
// as a technique's index.
constexpr auto kStripNames =
    column(&techniqueEntry::name, std::make_index_sequence<kStripTechniqueCount>());
constexpr auto kPaneNames =
    column(&techniqueEntry::name, std::make_index_sequence<kPaneTechniqueCount>());
// Keys are cut from the table by the same index sequence as the names, so a key found at position
// i belongs to the name at position i.
constexpr auto kStripKeys =
    column(&techniqueEntry::key, std::make_index_sequence<kStripTechniqueCount>());
constexpr auto kPaneKeys =
    column(&techniqueEntry::key, std::make_index_sequence<kPaneTechniqueCount>());

} // namespace

// The address of a static array is a constant, so this pointer too is set before any code runs,
// and an initialiser in another source file can already read it. The extern declaration in the
// header gives it external linkage, which a const at namespace scope would otherwise lack.
const char* const* const shadow_mode_names = kStripNames.data();

const char* const* against_names() {
    return kPaneNames.data();
}

// The index is used unchecked: technique must lie between 0 and kPaneTechniqueCount - 1. The exact
// technique's index is valid here, though it is past the end of the strip's names.
const char* pane_technique_name(int technique) {
    return kTechniques[technique].name;
}

const char* const* technique_keys() {
    return kPaneKeys.data();
}

// These keys are the beginning of what technique_keys returns, so a position found in this list
// means the same technique in the longer one.
const char* const* strip_technique_keys() {
    return kStripKeys.data();
}

shadowMethod* const* technique_objects() {
    // Made on the heap and never destroyed, they stay reachable to the very
    // end; reserved first, so no append can throw and lose an object.
    static std::vector<shadowMethod*>& objects = *new std::vector<shadowMethod*>;
    // Only the first call finds the vector empty and runs the makers; later calls skip to the
    // return and hand back the same objects, with whatever state they have gathered since.
    if (objects.empty()) {
        objects.reserve(kPaneTechniqueCount);
        // Appending in table order is what makes the returned array indexable by technique, in
        // step with the names and keys.
        for (const techniqueEntry& t : kTechniques)
            objects.push_back(t.make());
    }
    // The filled vector is not appended to again, so this address stays good and callers may keep
    // it. Unlike the name lists, the array has no null terminator: its length is
    // kPaneTechniqueCount.
    return objects.data();
}
