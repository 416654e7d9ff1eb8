// The pixel probe's facts (probe.h): the eye ray through the pixel traced in
// the exact reference, the shadow map's light view and comparisons redone on
// the map the GL read, the prisms the volumes draw crossed by the eye ray,
// the squashed layers and blobs over the ground point, and the readout.
#include "measures/probe.h"

#include "frame/techniques.h"
#include "live/settings.h"
#include "reference/tracer.h"
#include "scene/world.h"
#include "shadows/decal.h"
#include "shadows/lab.h"
#include "shadows/map_params.h"
#include "shadows/map_variants.h"
#include "shadows/volumes.h"

#include <algorithm>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <map>

using V3f = qel::Vector3dT<float>;

namespace {

// Two prism faces crossed this close along the ray are one crossing: the
// ray passed through the edge the two triangles share.
constexpr float kSameCrossing = 1e-5f;

// The printf attribute sits on a declaration of its own so that the compiler checks the arguments
// against the pattern at each call. The text is built in a 512-byte buffer and anything past 511
// characters is cut off, so longer lines have to be put together from several calls.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

std::string bodyName(int body) {
    return body < 0 ? std::string("the ground") : "body " + std::to_string(body);
}

// Where the line from + t direction crosses triangle (a, b, c): t, if it does.
bool crossTriangle(const V3f& from, const V3f& direction, const V3f& a, const V3f& b, const V3f& c,
                   float* t) {
    // The Möller-Trumbore test: u and v are the crossing's weights along e1 and e2, and it lies in
    // the triangle when both are at least 0 and their sum at most 1. The limits are inclusive, so
    // a line through an edge hits both triangles that share it, and the caller has to merge the
    // two. t may be negative, as the whole line is tested, and *t is written on success alone.
    const V3f e1 = b - a, e2 = c - a;
    const V3f p = qel::cross(direction, e2);
    const float det = qel::dot(e1, p);
    // A determinant near 0 means the line runs parallel to the triangle's plane (or the triangle
    // has no area), and the divisions below would blow up.
    if (std::fabs(det) < 1e-12f)
        return false;
    const V3f s = from - a;
    const float u = qel::dot(s, p) / det;
    if (u < 0 || u > 1)
        return false;
    const V3f q = qel::cross(s, e1);
    const float v = qel::dot(direction, q) / det;
    if (v < 0 || u + v > 1)
        return false;
    *t = qel::dot(e2, q) / det;
    return true;
}

// Every crossing of the whole line with a body's prism (both caps and the
// side wall), whether it enters there, nearest first.
std::vector<probeCrossing> prismCrossings(const shadowPrism& prism, int body, const V3f& from,
                                          const V3f& direction) {
    // The mean of all rim and extruded points, a point inside the convex prism. A rim point listed
    // twice pulls the mean toward itself but not out of the prism, and being inside is enough for
    // the outward test below.
    V3f centre(0, 0, 0);
    for (size_t k = 0; k < prism.rim.size(); k++)
        centre = centre + prism.rim[k] + prism.extruded[k];
    centre = centre * (1.0f / float(2 * prism.rim.size()));
    std::vector<probeCrossing> out;
    auto face = [&](const V3f& a, const V3f& b, const V3f& c) {
        float t = 0;
        if (!crossTriangle(from, direction, a, b, c, &t))
            return;
        // The normal is turned outward by the centre, not by the order of the corners, so the
        // calls below may list their corners in either winding.
        V3f n = qel::cross(b - a, c - a);
        if (qel::dot(n, (a + b + c) * (1.0f / 3) - centre) < 0)
            n = n * -1.0f; // the prism is convex: outward is away from its middle
        // An outward normal against the direction means the line enters the prism here.
        const bool front = qel::dot(n, direction) < 0;
        // Merges the two hits of an edge shared by two triangles, which would otherwise count the
        // same crossing twice. The facing has to match too: where the line clips a sharp edge,
        // entering and leaving at nearly the same distance, both crossings stay and cancel in the
        // count.
        for (const probeCrossing& seen : out)
            if (seen.front == front && std::fabs(seen.distance - t) < kSameCrossing)
                return;
        // The last field, counted, starts false; volumeFacts decides it once it knows where the
        // surface lies.
        out.push_back({body, t, front, false});
    };
    const std::vector<V3f>& r = prism.rim;
    const std::vector<V3f>& e = prism.extruded;
    // The walls do not wrap round from the last point to the first, so the rim has to repeat its
    // first point at its end. A square is then 5 points and gives 4 wall quads of two triangles.
    // Writing k + 1 < size, not k < size - 1, keeps an empty rim from wrapping the unsigned size
    // round.
    for (size_t k = 0; k + 1 < r.size(); k++) {
        face(r[k], r[k + 1], e[k + 1]);
        face(r[k], e[k + 1], e[k]);
    }
    // Each cap is a fan from point 0 that leaves out the repeated last point: 5 points give k = 1
    // and 2, two triangles for the square.
    for (size_t k = 1; k + 2 < r.size(); k++) {
        face(r[0], r[k], r[k + 1]);
        face(e[0], e[k], e[k + 1]);
    }
    // Distances are signed, so crossings behind the start of the ray sort before those ahead of
    // it.
    std::sort(out.begin(), out.end(), [](const probeCrossing& a, const probeCrossing& b) {
        return a.distance < b.distance;
    });
    return out;
}

// The stored depth of texel (x, y) as the lit pass samples it: clamped to
// the edge texels, or 1 in the lit border outside the map.
float storedDepth(const probeReadings& r, int rule, int x, int y) {
    // The map has to hold mapSize x mapSize depths, row after row; shadowMapFacts checks that
    // before it calls here.
    const int n = r.mapSize;
    if (x < 0 || y < 0 || x >= n || y >= n) {
        if (rule == kOutsideLit)
            return 1;
        x = std::clamp(x, 0, n - 1);
        y = std::clamp(y, 0, n - 1);
    }
    return r.map[size_t(y) * size_t(n) + size_t(x)];
}

void shadowMapFacts(const drawWorld& world, const viewPane& pane, const probeReadings& r,
                    probeFacts* f) {
    // The fallback light view is built while the global shadowmap_res holds this pane's
    // resolution, which may differ from the current setting. The global has to be put back
    // afterwards, or the probe would change the setting for everything else. The light view that
    // came with the readings is preferred when there is one.
    const int saved = shadowmap_res;
    shadowmap_res = pane.resolution;
    const shadowMapParameters view =
        r.mapView ? *r.mapView
                  : shadowMapParameters(world.lightDir, kShadowMapBox, world.groundHeight);
    shadowmap_res = saved;
    f->cascade = r.cascade;
    f->cascades = r.cascades;
    // The lookup moved along the normal as the lit pass moves it.
    const float sine = std::sqrt(std::max(0.0f, 1 - f->dotNL * f->dotNL));
    // The shift grows with the sine of the angle between normal and light: at N.L 0.6 it is 0.8 of
    // normalShift, and head-on it is 0. The max above keeps the root's argument from going below 0
    // when rounding puts N.L slightly over 1.
    const qel::Vector4dT<float> c =
        (f->point + f->normal * (normalShift(map_lab, view) * sine)) * view.texFmWorld;
    // The coordinates are taken without dividing by w, so texFmWorld has to leave w at 1.
    f->mapCoords = V3f(c.x, c.y, c.z);
    f->constantBias = map_lab.bias;
    f->slopeBias = map_lab.slopeBias;
    f->outsideRule = map_lab.outside;
    // Without a map of the expected size the taps stay empty and softFilter keeps its starting
    // value; mapVerdict and mapLines take that pair as "not read" and stop before they touch
    // around.
    if (r.mapSize <= 0 || r.map.size() != size_t(r.mapSize) * size_t(r.mapSize))
        return;
    const float n = float(r.mapSize);
    // floor, not a plain cast, so that a point just outside the low edge gets texel -1 and not 0:
    // s = -0.0005 in a map of 1024 is -0.512, which a cast would turn into 0. At s = 1 exactly the
    // texel is n, one past the last, and storedDepth applies the outside rule to it.
    f->texelX = int(std::floor(c.x * n));
    f->texelY = int(std::floor(c.y * n));
    f->outsideMap = c.x < 0 || c.x > 1 || c.y < 0 || c.y > 1;
    f->clampedX = std::clamp(f->texelX, 0, r.mapSize - 1);
    f->clampedY = std::clamp(f->texelY, 0, r.mapSize - 1);
    f->stored = storedDepth(r, f->outsideRule, f->texelX, f->texelY);
    // Filled from row texelY - 1 upward, so entries 0 to 2 are the bottom row, 4 is the point's
    // own texel and 6 to 8 are the top row. mapLines relies on this order.
    for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++)
            f->around.push_back(storedDepth(r, f->outsideRule, f->texelX + i, f->texelY + j));
    // The constant bias alone is taken off here; the slope bias is already part of the stored
    // depth. With point depth 0.503 and bias 0.002 the receiver is 0.501, so a stored 0.500
    // shadows it and a stored 0.502 lights it. Equal depths count as lit.
    const float receiver = c.z - f->constantBias;
    auto tap = [&](int x, int y, float weight) {
        const float stored = storedDepth(r, f->outsideRule, x, y);
        f->taps.push_back({x, y, stored, receiver <= stored, weight});
    };
    if (map_lab.filter == kFilterLinear && !map_lab.showDepth) {
        // The GL's bilinear weights over the four texels about the point.
        const float sx = c.x * n - 0.5f, sy = c.y * n - 0.5f;
        // Texel centres lie at half-texel positions, hence the 0.5 taken off above. At 10.2 texels
        // sx is 9.7, so x0 is 9 and ax 0.7: texel 10 weighs 0.7 and texel 9 weighs 0.3 along that
        // axis. The comparison is made per texel and its results are weighted, not the depths, and
        // the four weights sum to 1.
        const int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
        const float ax = sx - float(x0), ay = sy - float(y0);
        tap(x0, y0, (1 - ax) * (1 - ay));
        tap(x0 + 1, y0, ax * (1 - ay));
        tap(x0, y0 + 1, (1 - ax) * ay);
        tap(x0 + 1, y0 + 1, ax * ay);
    } else if ((map_lab.filter >= kFilterPcss || map_lab.filter == kFilterPcfDisc) &&
               !map_lab.showDepth && (map_lab.filter != kFilterPcss || map_lab.lightSize > 0)) {
        // These filters leave taps empty and filtered at 0, so the flag is what tells "not listed"
        // from "not read". The test uses >= kFilterPcss, so where a new filter goes in the order
        // of the constants decides whether it ends up here.
        f->softFilter = true;
    } else {
        // PCSS at light size 0 is PCF 3 x 3.
        const int radius = map_lab.filter == kFilterPcf3 || map_lab.filter == kFilterPcss ? 1
                           : map_lab.filter == kFilterPcf5                                ? 2
                                                                                          : 0;
        // Equal weights that sum to 1: radius 1 gives 9 taps of 1/9, radius 2 gives 25 of 0.04,
        // and radius 0 a single tap of weight 1, which mapVerdict words on its own. The map's
        // depth view with the linear filter also ends up at radius 0.
        const float weight = 1.0f / float((2 * radius + 1) * (2 * radius + 1));
        for (int j = -radius; j <= radius; j++)
            for (int i = -radius; i <= radius; i++)
                tap(f->texelX + i, f->texelY + j, weight);
    }
    // The lit share of the filter: 4 lit taps of 9 make 0.44. Under a soft filter it stays 0 and
    // the readout does not use it.
    f->filtered = 0;
    for (const probeTap& t : f->taps)
        f->filtered += t.lit ? t.weight : 0;
}

// The pane's switches are the strip's, or all off.
void volumeFacts(const drawWorld& world, bool stripSwitches, const V3f& from, const V3f& direction,
                 float surfaceAt, probeFacts* f) {
    f->depthFail = shadow_detail2 != 0 && stripSwitches;
    f->backFacesSkipped = shadow_detail3 != 0 && stripSwitches;
    // The stencil's steps up and down over all bodies. Take a surface at 5 and a prism entered at
    // 3 and left at 8: depth-pass counts the entry in front of the surface, depth-fail the exit
    // behind it, and both reach 1.
    int up = 0, down = 0;
    shadowPrism prism;
    for (size_t b = 0; b < world.objects.size(); b++) {
        prismOf(world, world.objects[b], world.lightDir, prism);
        std::vector<probeCrossing> crossings = prismCrossings(prism, int(b), from, direction);
        bool entered = false, left = false;
        for (probeCrossing& c : crossings) {
            // The ray starts on the near plane, so a negative distance was clipped and changes no
            // count. An entry there together with an exit ahead, such as -2 and 4, means the
            // viewer stands inside this prism.
            if (c.distance < 0) {
                entered = entered || c.front;
                continue; // behind the near plane: clipped away
            }
            left = left || !c.front;
            const bool drawn = c.front || !f->backFacesSkipped;
            const bool behind = c.distance > surfaceAt;
            // Depth-pass counts the drawn faces up to the surface, depth-fail those beyond it; a
            // face exactly at the surface counts as in front.
            c.counted = drawn && behind == f->depthFail;
            // Depth-pass goes up at front faces and down at back faces, depth-fail the other way
            // round; comparing front with depthFail covers all four cases.
            if (c.counted)
                (c.front == f->depthFail ? down : up)++;
            // Faces that are not counted are listed too, so that the readout can show why the
            // count is what it is.
            f->crossings.push_back(c);
        }
        if (entered && left)
            f->eyeInside.push_back(int(b));
    }
    // Standing inside a prism under depth-pass gives an exit without an entry, -1, which is held
    // at 0. The sum is taken over all bodies before it is held, so that exit can also cancel the
    // entry into another body's prism.
    f->count = std::max(0, up - down);
}

} // namespace

// Traces the pixel in the exact scene first, since the technique's own facts need the surface
// point, the normal and the distance found there. x and y count from the pane's bottom-left
// corner, and the pane's width and height must not be 0. windowX and windowY, which probeLines
// prints, are not filled in here.
probeFacts probePixel(const drawWorld& world, const exactScene& reference, const viewPane& pane,
                      int x, int y, const probeReadings& r) {
    probeFacts f;
    f.technique = pane.technique;
    f.stencil = r.stencil;
    std::copy(r.colour, r.colour + 3, f.shown);

    // Inverting the matrix that came with the readings sends the ray through the camera the
    // picture was drawn with.
    const qel::mat4 worldFromClip = qel::inverse(r.clipFromWorld);
    // The half aims at the pixel's centre: pixel 319 of 640 gives 319.5 / 640 * 2 - 1, about
    // -0.0016, just left of the middle.
    const float nx = (float(x) + 0.5f) / float(pane.width) * 2 - 1;
    const float ny = (float(y) + 0.5f) / float(pane.height) * 2 - 1;
    // The ray starts on the near plane, not at the eye, so distances along it count from there and
    // volumeFacts can take negative ones as clipped.
    const V3f nearPoint = qel::transformPoint(V3f(nx, ny, -1), worldFromClip);
    const V3f farPoint = qel::transformPoint(V3f(nx, ny, 1), worldFromClip);
    const V3f direction = qel::normalize(farPoint - nearPoint);
    const V3f L = qel::normalize(world.lightDir);

    // If the ray meets nothing, surfaceAt stays the distance to the far plane, which the stencil
    // count of a sky pixel still needs, and the surface facts keep their starting values.
    exactScene::surface hit;
    float surfaceAt = qel::length(farPoint - nearPoint);
    if (reference.nearest(nearPoint, direction, &hit)) {
        surfaceAt = hit.distance;
        f.surface = hit.body == exactScene::kHitGround ? probe_ground : probe_body;
        f.body = hit.body;
        f.point = nearPoint + direction * hit.distance;
        // The normal is turned toward the viewer, so that N.L and the lifted shadow ray belong to
        // the side that is seen.
        V3f n = qel::normalize(hit.normal);
        if (qel::dot(n, direction) > 0)
            n = n * -1.0f;
        f.normal = n;
        f.dotNL = std::max(0.0f, qel::dot(n, L));
        const V3f base = f.surface == probe_ground
                             ? V3f(kGroundReflectance, kGroundReflectance, kGroundReflectance)
                             : V3f(world.objects[size_t(hit.body)].color);
        // The colour with no shadow on it; mapVerdict compares the shown colour with it to
        // estimate what a soft filter left.
        f.litColour = base * (kAmbientShare + kDiffuseShare * f.dotNL);
        exactScene::surface blocker;
        // The shadow ray starts lifted off the surface so that it does not meet the surface it
        // leaves. A surface turned from the light is shadowed without tracing, which leaves
        // blocker unset; the next line therefore tests N.L before it reads blocker.body.
        f.shadowed = f.dotNL <= 0 || reference.nearest(f.point + n * kShadowRayLift, L, &blocker);
        f.occluder = f.dotNL > 0 && f.shadowed ? blocker.body : -1;
    }

    switch (kTechniques[pane.technique].probe) {
    case probeExplainer::mapTaps:
        if (f.surface != probe_sky)
            shadowMapFacts(world, pane, r, &f);
        break;
    case probeExplainer::stencilCount:
        // Counted for sky pixels too: prisms cross their rays as well, with the far plane standing
        // in for the surface.
        volumeFacts(world, pane.stripSwitches, nearPoint, direction, surfaceAt, &f);
        break;
    case probeExplainer::layers:
        // The squashed layers fall on the ground alone. A body's index may come back more than
        // once, and layerLines groups the repeats.
        if (f.surface == probe_ground)
            f.layers = reference.bodyCrossings(f.point + V3f(0, 0, kShadowRayLift), L);
        break;
    case probeExplainer::blobs:
        if (f.surface == probe_ground)
            for (size_t b = 0; b < world.objects.size(); b++) {
                const drawObject& o = world.objects[b];
                // Where the blob's quad lies, as the technique places it.
                const qel::Vector4dT<float> c = (V3f(o.pos) * world.modelMat) * world.flatten;
                // Half the side of the blob's square quad, lined up with the ground's x and y
                // axes; points beyond it on either axis are skipped.
                const double half = blobHalfSide(o);
                const double dx = f.point.x - c.x, dy = f.point.y - c.y;
                if (std::fabs(dx) > half || std::fabs(dy) > half)
                    continue;
                // The distance goes in as a share of the quad's whole side: 0 at the centre, 0.5
                // at the middle of an edge, about 0.71 at a corner. A blob that leaves all the
                // light there darkens nothing and is not listed.
                const float leaves = float(blobLuminance(std::hypot(dx, dy) / (2 * half)));
                if (leaves < 1)
                    f.blobs.push_back({int(b), leaves});
            }
        break;
    case probeExplainer::surfaceAlone:
        break;
    }
    return f;
}

namespace {

std::string surfaceWord(const probeFacts& f) {
    return f.surface == probe_sky      ? std::string("sky")
           : f.surface == probe_ground ? std::string("ground")
                                       : "body " + std::to_string(f.body);
}

// A share of the light, as the verdicts give it.
std::string share(float lit) {
    return format("%.2f of the light", lit);
}

// The shadow map's verdict: the filter's result, and at the point's own
// texel the comparison that decides it.
std::string mapVerdict(const probeFacts& f) {
    if (f.taps.empty() && !f.softFilter)
        return "Not known: the map was not read for this pixel";
    if (f.outsideMap && f.outsideRule == kOutsideLit)
        return "Lit: the point lies outside the map, whose border counts as lit";
    // The same subtraction and test as for the taps in shadowMapFacts, so that the sentence agrees
    // with the taps mapLines lists.
    const float receiver = f.mapCoords.z - f.constantBias;
    const std::string comparison =
        format("the stored depth %.5f is %snearer the light than this point's %.5f by more "
               "than the bias %.5f",
               f.stored, receiver <= f.stored ? "not " : "", f.mapCoords.z, f.constantBias);
    if (f.softFilter) {
        // No taps to count: how much of its lit colour the pixel shows.
        const float lit = f.litColour.x + f.litColour.y + f.litColour.z;
        // Summed over the channels: a lit colour adding up to 1.6 and shown bytes adding up to
        // 204, or 0.8, leave 0.5, which reads as lit. The lit colour holds the ambient share, so a
        // wholly shadowed pixel can still leave more than 0. A black surface gives 0 and reads as
        // in shadow.
        const float shown = float(f.shown[0] + f.shown[1] + f.shown[2]) / 255;
        const float left = lit > 0 ? std::min(1.0f, shown / lit) : 0;
        return format("%s: %s leaves it about %s; at its texel %s",
                      left < 0.5f ? "In shadow" : "Lit", map_filter_names[map_lab.filter],
                      share(left).c_str(), comparison.c_str());
    }
    const char* word = f.filtered < 0.5f ? "In shadow" : "Lit";
    if (f.taps.size() == 1)
        return std::string(word) + ": " + comparison;
    return format("%s: the filter's taps leave %s; at its texel %s", word,
                  share(f.filtered).c_str(), comparison.c_str());
}

// The stencil's verdict: the darkening pass covers every pixel whose
// stencil is not 0.
std::string stencilVerdict(const probeFacts& f, const char* counted) {
    // Decided by the stencil value read back, not by the count probePixel worked out; volumeLines
    // prints both so that they can be compared.
    return f.stencil != 0
               ? format("In shadow: the stencil holds %d here (%s), so the darkening covers it",
                        f.stencil, counted)
               : format("Lit: the stencil holds 0 here (%s), so the darkening leaves it", counted);
}

// What the pane's technique made of the pixel, in plain words, and why.
std::string verdict(const probeFacts& f) {
    if (f.surface == probe_sky)
        return "Sky: no surface here, nothing to shadow";
    const bool exact = f.technique == kTechniqueExact;
    // Past this test the cases below deal with surfaces that face the light, except for the exact
    // technique, which goes on to its own answer.
    if (f.dotNL <= 0 && !exact)
        return "In shadow: the surface turns from the light, so the lighting leaves it dark";
    switch (f.technique) {
    case kTechniqueMaps:
        return mapVerdict(f);
    case kTechniqueVolumes:
        return stencilVerdict(f, f.depthFail ? "depth-fail" : "depth-pass");
    case kTechniqueProjectedStencil:
        // The string format returns lives until the whole return expression is done, so its
        // c_str() stays valid during the call.
        if (f.surface == probe_ground)
            return stencilVerdict(f, format("%d layers", int(f.layers.size())).c_str());
        return "Lit: the squashed layers fall on the ground alone";
    case kTechniqueProjected:
        if (f.surface != probe_ground)
            return "Lit: the squashed layers fall on the ground alone";
        return f.layers.empty() ? std::string("Lit: no body's squashed layer covers it")
                                : format("In shadow: %d squashed layers cover it, each darkening "
                                         "it again",
                                         int(f.layers.size()));
    case kTechniqueDecal: {
        if (f.surface != probe_ground)
            return "Lit: the blobs lie on the ground alone";
        if (f.blobs.empty())
            return "Lit: no blob lies over it";
        // Blobs multiply: two that leave 0.7 and 0.6 leave 0.42 together, which is under half and
        // reads as in shadow.
        float leaves = 1;
        for (const auto& blob : f.blobs)
            leaves *= blob.second;
        return format("%s: %d blobs over it leave %s", leaves < 0.5f ? "In shadow" : "Lit",
                      int(f.blobs.size()), share(leaves).c_str());
    }
    case kTechniqueNone:
        return "Lit: \"None\" draws no shadows";
    // A technique without a case of its own is answered by the exact shadow ray.
    default:
        return f.shadowed
                   ? "In shadow: the ray toward the light meets " + bodyName(f.occluder) + " first"
                   : std::string("Lit: the ray toward the light leaves the scene");
    }
}

void mapLines(const probeFacts& f, std::vector<std::string>* out) {
    if (f.taps.empty() && !f.softFilter) {
        out->push_back("map: not read for this pixel");
        return;
    }
    if (f.cascades > 1)
        out->push_back(format("cascade %d of %d: the map of the slice of the view's depth the "
                              "pixel falls in",
                              f.cascade + 1, f.cascades));
    out->push_back(format("map texel %d,%d at s %.4f, t %.4f, map depth %.5f in the light's view",
                          f.texelX, f.texelY, f.mapCoords.x, f.mapCoords.y, f.mapCoords.z));
    if (f.outsideMap)
        out->push_back(f.outsideRule == kOutsideLit
                           ? std::string("outside the map: \"Lit\", the border stores depth 1")
                           : format("outside the map: \"Edge texels\", clamped to the edge "
                                    "texel %d,%d",
                                    f.clampedX, f.clampedY));
    // How far the point lies behind the stored depth before the bias: 0.503 against 0.500 gives
    // 0.003, the bias it takes to light this texel.
    const float beyond = f.mapCoords.z - f.stored;
    out->push_back(format("map depth stored %.5f, the point %.5f: %s", f.stored, f.mapCoords.z,
                          beyond > 0 ? format("the point lies %.5f beyond it, so a bias above "
                                              "that would light it",
                                              beyond)
                                           .c_str()
                                     : "the point lies at or before the stored depth"));
    out->push_back(format("bias constant %.5f, slope %.2f (in the stored depth)", f.constantBias,
                          f.slopeBias));
    // shadowMapFacts filled around from the bottom row up, so the rows are printed in reverse.
    out->push_back(format("map depth 3 x 3, top row first: %.5f %.5f %.5f / %.5f %.5f %.5f / "
                          "%.5f %.5f %.5f",
                          f.around[6], f.around[7], f.around[8], f.around[3], f.around[4],
                          f.around[5], f.around[0], f.around[1], f.around[2]));
    if (f.softFilter) {
        out->push_back(std::string("taps not listed: ") + map_filter_names[map_lab.filter] +
                       " reads the map over the light's size or through its moment map");
        return;
    }
    // Joined tap by tap because 25 taps of up to some 26 characters would not fit in format's
    // buffer in one call.
    std::string taps = "taps";
    for (const probeTap& t : f.taps)
        taps += format(" %d,%d %s x%.2f;", t.x, t.y, t.lit ? "lit" : "shadowed", t.weight);
    out->push_back(taps + format(" filtered %.2f lit", f.filtered));
}

void volumeLines(const probeFacts& f, std::vector<std::string>* out) {
    const char* method = f.depthFail ? "depth-fail" : "depth-pass";
    out->push_back(format("stencil count %d (%s, read %d)%s", f.count, method, f.stencil,
                          f.backFacesSkipped ? ", back faces skipped" : ""));
    for (const probeCrossing& c : f.crossings)
        out->push_back(format("prism of body %d %s (%s face) %.3f along the ray, %s", c.body,
                              c.front ? "entered" : "left", c.front ? "front" : "back", c.distance,
                              c.counted ? "counted" : "not counted"));
    // Standing inside a prism matters differently to the two methods: depth-pass misses the entry,
    // clipped at the near plane, while depth-fail counts faces behind the surface and does not
    // need it.
    for (int body : f.eyeInside)
        out->push_back(format(f.depthFail ? "count %d: the prism of body %d you stand in is "
                                            "counted behind the surface"
                                          : "count %d: the prism of body %d you stand in was "
                                            "never entered",
                              f.count, body));
}

void layerLines(const probeFacts& f, std::vector<std::string>* out) {
    // Groups the layers by body in order of index: bodies 2, 0, 2 print as "layers 3: body 0 x1,
    // body 2 x2".
    std::map<int, int> perBody;
    for (int body : f.layers)
        perBody[body]++;
    std::string bodies;
    for (const auto& [body, n] : perBody)
        bodies += format("%s body %d x%d", bodies.empty() ? ":" : ",", body, n);
    out->push_back(
        format("layers %d%s", int(f.layers.size()),
               f.surface == probe_ground ? bodies.c_str() : ": only the ground receives them"));
    // With a stencil the ground is darkened once however many layers cover it; without one each
    // layer blends in again.
    if (kTechniques[f.technique].buffer == shadowBuffer::stencil)
        out->push_back(format("stencil count %d: %s", f.stencil,
                              f.stencil > 0 ? "the darkening went through once" : "no darkening"));
    else if (f.layers.size() > 1)
        out->push_back(format("no stencil: each of the %d layers blended in, darker where they "
                              "overlap",
                              int(f.layers.size())));
}

} // namespace

std::vector<std::string> probeLines(const probeFacts& f) {
    std::vector<std::string> out;
    // The start of the verdict is read back below: "Lit:" and "In shadow:" must keep exactly this
    // wording, or the note about the exact shadow is lost. "Sky:" and "Not known:" start otherwise
    // and so get no note.
    std::string first = verdict(f);
    // Where the technique and the exact shadow disagree, the verdict says so.
    const bool techniqueLit = first.rfind("Lit:", 0) == 0;
    // techniqueLit == f.shadowed is the disagreement: lit by the technique but truly shadowed, or
    // the reverse.
    if (f.surface != probe_sky && (first.rfind("In shadow:", 0) == 0 || techniqueLit) &&
        techniqueLit == f.shadowed)
        first += f.shadowed ? " (the exact shadow: in shadow)" : " (the exact shadow: lit)";
    out.push_back(first);
    out.push_back(format("probe %d,%d: %s, %s, truth %s", f.windowX, f.windowY,
                         pane_technique_name(f.technique), surfaceWord(f).c_str(),
                         f.shadowed ? "shadowed" : "lit"));
    // The lines that follow describe a surface point, which a sky pixel does not have.
    if (f.surface == probe_sky)
        return out;
    out.push_back(format("surface %s (%s) at %.3f, %.3f, %.3f, N.L %.3f", surfaceWord(f).c_str(),
                         f.surface == probe_body ? model_mode_names[model_mode] : "plane",
                         f.point.x, f.point.y, f.point.z, f.dotNL));
    out.push_back(format("lit colour %d,%d,%d, shown %d,%d,%d", int(f.litColour.x * 255 + 0.5f),
                         int(f.litColour.y * 255 + 0.5f), int(f.litColour.z * 255 + 0.5f),
                         f.shown[0], f.shown[1], f.shown[2]));
    out.push_back(!f.shadowed ? std::string("truth lit: the ray toward the light leaves the scene")
                  : f.dotNL <= 0 ? std::string("truth shadowed: the surface turns from the light")
                                 : "truth shadowed: the ray toward the light meets " +
                                       bodyName(f.occluder) + " first");
    // The same table entry picked the facts gathered in probePixel, so a new kind of explainer
    // needs a case in both switches.
    switch (kTechniques[f.technique].probe) {
    case probeExplainer::mapTaps:
        mapLines(f, &out);
        break;
    case probeExplainer::stencilCount:
        volumeLines(f, &out);
        break;
    case probeExplainer::layers:
        layerLines(f, &out);
        break;
    case probeExplainer::blobs: {
        std::string blobs = format("blobs %d", int(f.blobs.size()));
        for (size_t i = 0; i < f.blobs.size(); i++)
            blobs += format("%s body %d leaves %.2f of the light", i ? "," : ":", f.blobs[i].first,
                            f.blobs[i].second);
        out.push_back(blobs);
        break;
    }
    case probeExplainer::surfaceAlone:
        break;
    }
    return out;
}
