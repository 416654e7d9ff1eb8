// The pixel probe's facts, with no GL: for one pixel of one pane, what
// decided its colour under that pane's technique (the surface, its lighting,
// the exact reference's truth, and the technique's own evidence: the shadow
// map's texels and comparisons, the shadow volumes' prism crossings, the
// projected layers, the decal blobs), and the readout's lines. What only
// the GL knows (the pane's camera, the colour shown, the stencil, the map)
// comes in as readings taken once for the pixel.
#pragma once

#include "frame/compare.h"
#include "qel/vector.h"
#include "shadows/map_params.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class drawWorld;
class exactScene;

// What the GL holds at the probed pixel after its pane is drawn.
struct probeReadings {
    qel::mat4 clipFromWorld;             // the pane's camera (the modelview at the identity)
    unsigned char colour[3] = {0, 0, 0}; // the colour shown
    int stencil = 0;                     // the stencil buffer's value
    std::vector<float> map;              // a "Shadow Maps" pane's map, rows bottom first
    int mapSize = 0;                     // its texels square; 0 without one
    // The light view of that map: the pane's own box, or its cascade's for
    // the pixel; none where the map's start box serves.
    std::optional<shadowMapParameters> mapView;
    int cascade = 0, cascades = 0; // the cascade read, of how many; 0 of 0 for a single box
};

// What the probed pixel shows.
enum probeSurface { probe_sky, probe_ground, probe_body };

// One shadow-map comparison: the texel read, its stored depth, whether the
// receiver passes (lit) and its weight in the filtered result.
struct probeTap {
    int x, y;
    float stored;
    bool lit;
    float weight;
};

// One face of a body's shadow prism on the eye ray: how far along the ray
// from the near plane, whether the ray enters the prism there (a front face,
// seen from its outside), and whether the counting method in use counts it.
struct probeCrossing {
    int body;
    float distance;
    bool front;
    bool counted;
};

struct probeFacts {
    int windowX = 0, windowY = 0; // the window pixel, from the top left
    int pane = 0;                 // index in the frame's panes
    int technique = 0;            // the pane's, an index into against_names()

    probeSurface surface = probe_sky;
    int body = -1;                   // the body shown, with probe_body
    qel::Vector3dT<float> point;     // the world point shown
    qel::Vector3dT<float> normal;    // its surface's normal, turned toward the eye
    float dotNL = 0;                 // its side toward the light, clamped at 0
    qel::Vector3dT<float> litColour; // what the lighting gives it unshadowed, 0..1
    unsigned char shown[3] = {0, 0, 0};
    bool shadowed = false; // the exact reference's truth
    int occluder = -1;     // the body the shadow ray hits first; -1 for the ground

    int stencil = 0; // the stencil read at the pixel

    // "Shadow Maps".
    int cascade = 0, cascades = 0;   // the cascade whose map the pixel reads, of how many
    qel::Vector3dT<float> mapCoords; // s, t and the depth r in the light's view
    int texelX = 0, texelY = 0;      // the texel the point falls in
    bool outsideMap = false;
    int clampedX = 0, clampedY = 0; // the texel read in its place under "Edge texels"
    int outsideRule = 0;            // map_lab.outside in force
    float constantBias = 0, slopeBias = 0;
    float stored = 0;           // the stored depth at the texel (1 in a lit border)
    std::vector<float> around;  // the 3 x 3 stored depths about it, rows bottom first
    std::vector<probeTap> taps; // the filter's comparisons
    float filtered = 0;         // their weighted result, 1 lit
    // A soft filter (PCSS with a light size, a moment map) reads the map in
    // ways its comparisons do not tell: no taps are listed.
    bool softFilter = false;

    // "Shadow Volumes".
    bool depthFail = false;
    bool backFacesSkipped = false;
    int count = 0; // the count the method makes from the crossings
    std::vector<probeCrossing> crossings;
    std::vector<int> eyeInside; // bodies whose prism holds the eye

    // "Projected": one layer per body surface the point's ray toward the light crosses.
    std::vector<int> layers;
    // "Decal": the blobs over the point and the share of light each leaves.
    std::vector<std::pair<int, float>> blobs;
};

// The facts of pixel (x, y) of pane (pixels from its bottom left) of the
// world as last drawn, with reference in step with it and what the GL read there.
probeFacts probePixel(const drawWorld& world, const exactScene& reference, const viewPane& pane,
                      int x, int y, const probeReadings& readings);

// The readout: first the verdict in plain words, what the pane's technique
// made of the pixel and why ("In shadow: the stored depth ... is nearer the
// light than this point's ... by more than the bias ...", "Lit: ..."), with
// the exact shadow where it disagrees; then "probe X,Y: <technique>,
// <surface>, truth <lit|shadowed>", the surface's lines and the technique's.
std::vector<std::string> probeLines(const probeFacts& facts);
