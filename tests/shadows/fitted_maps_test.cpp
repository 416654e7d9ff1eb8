// The shadow map's fitted boxes and cascades through the real program: at
// start the map covers today's box whatever the fitted boxes' settings say;
// after the bodies roll off the middle on "Fast", the fitted box and the
// cascades give every resting body its shadow against the exact one; the
// cascades' splits show no seam; stable texels hold the shadow's edges on
// the ground while the camera pans, which they do not without; "Show
// cascades" tints each slice, marked in one pass as in one pass a slice;
// every filter reads its slices' maps, and the probe the map of its pixel's
// slice; and the texel-to-pixel ratio
// matches the map's texel and the pixel's footprint on the ground seen straight from above;
// a slice's kept map draws as a fresh one would after each change of what it shows.
#include "frame/frame.h"
#include "frame/techniques.h"
#include "frame/view_setup.h"
#include "live/camera.h"
#include "live/lab_parameters.h"
#include "measures/accuracy.h"
#include "measures/probe.h"
#include "measures/probe_pick.h"
#include "shadows/lab.h"
#include "ogl/texture.h"
#include "shadows/maps.h"

#include "support/app_fixture.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

using V3d = qel::Vector3dT<double>;
using V3f = qel::Vector3dT<float>;

// The bodies at rest 3 to 9 units out, 30 s into their fall, under the
// outside-map scenario's light 30 degrees from overhead, seen from far enough
// back that the whole ring of them shows.
viewSetup restingBodies(int covers) {
    viewSetup v;
    v.live.shadow_mode = kTechniqueMaps;
    v.live.light1Mat = lightRotation(30, 120);
    v.live.map_lab.covers = covers;
    // Halfway between even and logarithmic splits: the far half of this view
    // holds as many bodies as the near.
    v.live.map_lab.splitBlend = 0.5f;
    v.eye = {0.3f, -13.0f, 8.0f};
    v.pitch = -33;
    v.steps = 3000;
    return v;
}

const shadowMaps& mapsObject() {
    return *static_cast<const shadowMaps*>(technique_objects()[kTechniqueMaps]);
}

class FittedMaps : public AppTest {
protected:
    void TearDown() override {
        accuracy_requested = false;
        accuracy_show_errors = 0;
    }

    // The view's figures against the exact shadow.
    static accuracyFigures measured(const viewSetup& v) {
        applyView(v);
        accuracy_requested = true;
        renderFrame(2);
        accuracy_requested = false;
        return pane_accuracy.at(0).figures;
    }
};

TEST_F(FittedMaps, AtStartTheMapCoversTheMiddleWhateverTheFittedSettingsSay) {
    const viewSetup start = restingBodies(kCoversMiddle);
    applyView(start);
    renderFrame();
    const std::vector<unsigned char> picture = viewportPixels();
    const std::vector<drawnSlice>& slices = mapsObject().slices;
    ASSERT_EQ(slices.size(), 1u);
    const shadowMapParameters today(mainObject->lightDir, kShadowMapBox, mainObject->groundHeight);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(slices[0].view.texFmWorld.data()[i], today.texFmWorld.data()[i]);
    EXPECT_EQ(slices[0].view.xres, 512);
    // Settings that only count for a fitted box change nothing.
    viewSetup idle = start;
    idle.live.map_lab.cascades = 2;
    idle.live.map_lab.splitBlend = 1;
    idle.live.map_lab.stable = kStableOff;
    applyView(idle);
    renderFrame();
    EXPECT_EQ(differingPixels(viewportPixels(), picture), 0);
}

TEST_F(FittedMaps, FittedBoxesAndCascadesGiveTheRestingBodiesTheirShadows) {
    // Over the middle alone the resting bodies' shadows are lost.
    const double lost = measured(restingBodies(kCoversMiddle)).missedPercent();
    EXPECT_GT(lost, 0.1);
    // A single stable box, and two or three stable slices, are spheres about much of
    // the view: their texels, a tenth of a unit and more here, leave a
    // resting body's shadow (a third of a unit across) only partly dark, so
    // their shadows are held to the figures alone.
    const struct {
        int covers, cascades, stable;
        bool everyShadow;
    } cases[] = {{kCoversView, 1, kStableOff, true},     {kCoversView, 1, kStableOn, false},
                 {kCoversCascades, 2, kStableOn, false}, {kCoversCascades, 2, kStableOff, true},
                 {kCoversCascades, 4, kStableOn, true},  {kCoversCascades, 4, kStableOff, true},
                 {kCoversCascades, 3, kStableOn, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(map_covers_names[c.covers]) + ", " + std::to_string(c.cascades) +
                     (c.stable ? " stable" : ""));
        viewSetup v = restingBodies(c.covers);
        v.live.map_lab.cascades = c.cascades;
        v.live.map_lab.stable = c.stable;
        const accuracyFigures f = measured(v);
        EXPECT_LT(f.wrongPercent(), 0.5);
        EXPECT_LT(f.missedPercent(), lost * 0.6);
        // Every body resting 3 to 9 units out darkens the ground inside its
        // exact shadow, on the side away from the body, wherever "None"
        // shows that ground lit in the view.
        const std::vector<unsigned char> maps = viewportPixels();
        shadow_mode = kTechniqueNone;
        renderFrame();
        const std::vector<unsigned char> none = viewportPixels();
        const V3f L = qel::normalize(mainObject->lightDir);
        const double across = std::hypot(L.x, L.y);
        int seen = 0;
        const std::array<GLint, 4> box = viewportBox();
        for (const drawObject& b : mainObject->objects) {
            const double out = std::hypot(b.pos.x, b.pos.y);
            if (!c.everyShadow || out < 3 || out > 9 || b.pos.z > b.radius * 1.05)
                continue;
            // Between the shadow's middle and its far end, a quarter of its length out.
            const double rise = b.pos.z / L.z, half = 0.25 * b.radius / L.z;
            const V3d shadow(b.pos.x - L.x * rise - L.x / across * half,
                             b.pos.y - L.y * rise - L.y / across * half, 0);
            int x = 0, y = 0;
            windowPixel(shadow, x, y);
            x -= box[0];
            y -= box[1];
            if (x < 0 || y < 0 || x >= box[2] || y >= box[3])
                continue;
            const size_t at = (size_t(y) * size_t(box[2]) + size_t(x)) * 4;
            if (std::abs(int(none[at]) - int(none[at + 2])) > 3 || none[at] < 100)
                continue; // a body, not the lit ground
            seen++;
            // Darker than halfway between the lit ground and its ambient share,
            // as the accuracy measure reads a shadow.
            EXPECT_LT(maps[at], (int(none[at]) + int(none[at]) / 9) / 2)
                << "the shadow of the body at " << b.pos.x << ", " << b.pos.y;
        }
        EXPECT_TRUE(!c.everyShadow || seen > 4) << seen << " shadows seen";
    }
}

TEST_F(FittedMaps, EveryFilterDrawsItsShadowsFromEachCascade) {
    // Each filter's lookup reads its slice's map, its kernel in that map's
    // texels: every one finds the resting bodies' shadows that the middle's
    // box loses, and adds no false shadow at the splits.
    for (int filter = 0; map_filter_names[filter]; filter++) {
        SCOPED_TRACE(map_filter_names[filter]);
        viewSetup middle = restingBodies(kCoversMiddle);
        middle.live.map_lab.filter = filter;
        const double lost = measured(middle).missedPercent();
        viewSetup v = restingBodies(kCoversCascades);
        v.live.map_lab.filter = filter;
        v.live.map_lab.cascades = kMaxCascades;
        v.live.map_lab.stable = kStableOff;
        const accuracyFigures f = measured(v);
        EXPECT_LT(f.missedPercent(), 0.65 * lost);
        EXPECT_LT(f.wrongPercent(), 0.15);
    }
}

// The slice of a pixel (RGBA) of the cascades' tinted view: the tint leaves
// the ground's grey in a ratio of channels of its own.
int sliceOfPixel(const unsigned char* p) {
    int best = -1;
    double nearest = 1e9;
    for (int i = 0; i < kMaxCascades; i++) {
        const qel::Vector4dT<float>& t = kCascadeTints[i];
        const double sum = p[0] + p[1] + p[2], tsum = t.x + t.y + t.z;
        if (sum < 30)
            return -1; // too dark to tell
        const double d = std::fabs(p[0] / sum - t.x / tsum) + std::fabs(p[1] / sum - t.y / tsum) +
                         std::fabs(p[2] / sum - t.z / tsum);
        if (d < nearest) {
            nearest = d;
            best = i;
        }
    }
    return nearest < 0.05 ? best : -1;
}

// The 3D view's pixels of v with "Show cascades" on.
std::vector<unsigned char> tintedPicture(viewSetup v) {
    v.live.map_lab.showCascades = true;
    applyView(v);
    AppTest::renderFrame();
    return AppTest::viewportPixels();
}

TEST_F(FittedMaps, ShowCascadesTintsEachSliceAndTheSplitsShowNoSeam) {
    viewSetup v = restingBodies(kCoversCascades);
    v.pitch = -25; // the view reaches far over the ground
    v.eye = {0.3f, -6.0f, 2.0f};
    v.live.map_lab.cascades = kMaxCascades;
    const std::vector<unsigned char> tinted = tintedPicture(v);
    const std::array<GLint, 4> box = viewportBox();
    // Columns are read down the middle of the view: the nearest slice at the
    // bottom, each split a band where two slices' pixels mix.
    int counts[kMaxCascades] = {};
    int mixedRows = 0;
    for (int y = 0; y < box[3]; y++) {
        int seen[kMaxCascades] = {};
        for (int x = box[2] / 2 - 40; x < box[2] / 2 + 40; x++) {
            const int s = sliceOfPixel(&tinted[(size_t(y) * size_t(box[2]) + size_t(x)) * 4]);
            if (s >= 0) {
                seen[s]++;
                counts[s]++;
            }
        }
        int kinds = 0;
        for (int s : seen)
            kinds += s > 0 ? 1 : 0;
        mixedRows += kinds > 1 ? 1 : 0;
    }
    for (int i = 0; i < kMaxCascades; i++)
        EXPECT_GT(counts[i], 0) << "slice " << i << " shows";
    EXPECT_GT(mixedRows, 6) << "the splits are bands where the slices mix";
    // The sky belongs to no slice and keeps its colour.
    applyView(v);
    renderFrame();
    const std::vector<unsigned char> plain = viewportPixels();
    const size_t skyRows = 20, top = size_t(box[3]) - skyRows;
    EXPECT_TRUE(std::equal(plain.begin() + long(top * size_t(box[2]) * 4), plain.end(),
                           tinted.begin() + long(top * size_t(box[2]) * 4)));
    // Without the tint, the error view against the exact shadow: the bands
    // hold no more wrong pixels than the rest of the ground.
    applyView(v);
    accuracy_requested = true;
    accuracy_show_errors = 1;
    renderFrame(2);
    EXPECT_LT(pane_accuracy.at(0).figures.wrongPercent(), 0.5);
    const std::vector<unsigned char> errors = viewportPixels();
    long bandPixels = 0, bandWrong = 0, allPixels = 0, allWrong = 0;
    for (int y = 1; y + 1 < box[3]; y++)
        for (int x = 0; x < box[2]; x++) {
            const size_t i = (size_t(y) * size_t(box[2]) + size_t(x)) * 4;
            const int s = sliceOfPixel(&tinted[i]);
            if (s < 0)
                continue;
            const bool wrong = (errors[i] == 255 && errors[i + 1] == 0 && errors[i + 2] == 0) ||
                               (errors[i] == 0 && errors[i + 1] == 0 && errors[i + 2] == 255);
            // A pixel whose neighbour above or below is of another slice lies in a band.
            const int above = sliceOfPixel(&tinted[i + size_t(box[2]) * 4]),
                      below = sliceOfPixel(&tinted[i - size_t(box[2]) * 4]);
            const bool band = (above >= 0 && above != s) || (below >= 0 && below != s);
            allPixels++;
            allWrong += wrong;
            bandPixels += band;
            bandWrong += band && wrong;
        }
    ASSERT_GT(bandPixels, 100);
    EXPECT_LE(double(bandWrong) / bandPixels, 2.0 * allWrong / allPixels + 0.01);
}

TEST_F(FittedMaps, OneMarkingPassTintsTheSlicesAsOnePassASliceDoes) {
    ASSERT_TRUE(oneMarkingPass()) << "llvmpipe's fragment programs write the stencil";
    for (int cascades : kLabCascades) {
        SCOPED_TRACE(std::to_string(cascades) + " cascades");
        viewSetup v = restingBodies(kCoversCascades);
        v.pitch = -25;
        v.eye = {0.3f, -6.0f, 2.0f};
        v.live.map_lab.cascades = cascades;
        const std::vector<unsigned char> onePass = tintedPicture(v);
        // Without the stencil's export, as an older driver draws them.
        __GLEW_ARB_shader_stencil_export = GL_FALSE;
        const std::vector<unsigned char> aPassASlice = tintedPicture(v);
        __GLEW_ARB_shader_stencil_export = GL_TRUE;
        EXPECT_EQ(differingPixels(onePass, aPassASlice), 0);
    }
}

TEST_F(FittedMaps, TheProbeReadsTheMapOfThePixelsCascade) {
    viewSetup v = restingBodies(kCoversCascades);
    v.live.map_lab.cascades = kMaxCascades;
    const std::vector<unsigned char> tinted = tintedPicture(v);
    const std::array<GLint, 4> box = viewportBox();
    int probed = 0;
    for (int row = 5; row < box[3]; row += box[3] / 9) {
        const int x = box[2] / 2 + 17;
        const int slice = sliceOfPixel(&tinted[(size_t(row) * size_t(box[2]) + size_t(x)) * 4]);
        if (slice < 0)
            continue; // the sky, or a body too dark to tell
        SCOPED_TRACE("row " + std::to_string(row) + ", slice " + std::to_string(slice));
        applyView(v);
        probe_pick(box[0] + x, glutGet(GLUT_WINDOW_HEIGHT) - 1 - (box[1] + row));
        renderFrame();
        const probeFacts* f = probe_facts();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->cascades, kMaxCascades);
        EXPECT_EQ(f->cascade, slice);
        EXPECT_FALSE(f->outsideMap) << "the slice's map holds the point";
        const std::string line = "cascade " + std::to_string(slice + 1) + " of 4";
        EXPECT_TRUE(std::any_of(probe_lines().begin(), probe_lines().end(),
                                [&](const std::string& l) { return l.rfind(line, 0) == 0; }));
        probed++;
    }
    probe_clear();
    EXPECT_GE(probed, 4);
}

// Each slice's light view and its map's depths, rows bottom first, as the
// last frame drew them.
struct sliceMap {
    double x, y, half; // its square on the ground
    int texels;
    std::vector<float> depth;
};
std::vector<sliceMap> drawnMaps() {
    std::vector<sliceMap> maps;
    for (const drawnSlice& slice : mapsObject().slices) {
        sliceMap m{slice.view.centre.x, slice.view.centre.y, slice.view.extent.x, slice.view.xres,
                   std::vector<float>(size_t(slice.view.xres) * size_t(slice.view.xres))};
        glBindTexture(GL_TEXTURE_2D, slice.texture->handle);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, m.depth.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        maps.push_back(std::move(m));
    }
    return maps;
}

// Where map b holds what map a holds, moved by a whole number of texels: the
// share of the texels both cover whose depths differ, 1 when the squares
// differ in size or b's texels fall between a's.
double movedTexels(const sliceMap& a, const sliceMap& b) {
    if (a.half != b.half || a.texels != b.texels)
        return 1;
    const double texel = 2 * a.half / a.texels;
    const double dx = (b.x - a.x) / texel, dy = (b.y - a.y) / texel;
    if (std::fabs(dx - std::round(dx)) > 1e-3 || std::fabs(dy - std::round(dy)) > 1e-3)
        return 1;
    const int sx = int(std::lround(dx)), sy = int(std::lround(dy)), n = a.texels;
    long both = 0, differ = 0;
    for (int y = 0; y < n; y++)
        for (int x = 0; x < n; x++) {
            const int ax = x + sx, ay = y + sy; // the same ground in a
            if (ax < 0 || ay < 0 || ax >= n || ay >= n)
                continue;
            both++;
            // A depth rounds alike wherever the square lies, to a step of its 16 bits.
            differ += std::fabs(a.depth[size_t(ay) * size_t(n) + size_t(ax)] -
                                b.depth[size_t(y) * size_t(n) + size_t(x)]) > 2.0f / 65535;
        }
    return both ? double(differ) / double(both) : 1;
}

TEST_F(FittedMaps, StableTexelsHoldTheShadowsEdgesWhileTheCameraPans) {
    viewSetup v = restingBodies(kCoversCascades);
    v.steps = 0; // the bodies hanging over the middle
    v.eye = {0.3f, -4.0f, 3.0f};
    const V3f pans[] = {{0.05f, 0, 0}, {0, 0.07f, 0}, {-0.03f, 0.02f, 0.01f}};
    int tightMoved = 0;
    for (int covers : {kCoversView, kCoversCascades})
        for (const V3f& pan : pans) {
            SCOPED_TRACE(std::string(map_covers_names[covers]) + " panned " +
                         std::to_string(pan.x) + ", " + std::to_string(pan.y));
            v.live.map_lab.covers = covers;
            double moved[2] = {0, 0};
            for (int stable : {kStableOff, kStableOn}) {
                v.live.map_lab.stable = stable;
                applyView(v);
                renderFrame();
                const std::vector<sliceMap> before = drawnMaps();
                viewSetup shifted = v;
                shifted.eye = v.eye + pan;
                applyView(shifted);
                renderFrame();
                const std::vector<sliceMap> after = drawnMaps();
                ASSERT_EQ(before.size(), after.size());
                for (size_t i = 0; i < before.size(); i++)
                    moved[stable] = std::max(moved[stable], movedTexels(before[i], after[i]));
            }
            EXPECT_LT(moved[kStableOn], 0.001) << "every stable map keeps its texels";
            tightMoved += moved[kStableOff] > 0.01 ? 1 : 0;
        }
    EXPECT_GE(tightMoved, 4) << "the tight maps' texels move in most pans";
}

// The 3D view's pixels in the back buffer, of a frame drawn with drawWith.
std::vector<unsigned char> backViewport() {
    const std::array<GLint, 4> v = AppTest::viewportBox();
    return readArea(v[0], v[1], v[2], v[3]);
}

TEST_F(FittedMaps, AKeptMapDrawsWhatAFreshOneDrawsAfterEachChange) {
    viewSetup v = restingBodies(kCoversCascades);
    v.live.map_lab.cascades = kMaxCascades;
    applyView(v);
    renderFrame();
    shadowMaps kept;
    drawWith(kept);
    // While nothing changes the maps are kept, not drawn again: maps emptied
    // by hand stay empty, and the bodies' shadows are gone.
    std::vector<unsigned char> before = backViewport();
    for (const drawnSlice& slice : kept.slices) {
        const std::vector<float> far(size_t(slice.view.xres) * size_t(slice.view.yres), 1.0f);
        glBindTexture(GL_TEXTURE_2D, slice.texture->handle);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, slice.view.xres, slice.view.yres,
                        GL_DEPTH_COMPONENT, GL_FLOAT, far.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    drawWith(kept);
    EXPECT_GT(differingPixels(backViewport(), before), 500) << "the emptied maps were kept";
    const struct {
        const char* what;
        void (*change)();
    } changes[] = {
        {"a body moved", [] { mainObject->objects[0].pos.x += 0.3; }},
        {"the light turned", [] { light1Mat = lightRotation(36, 120); }},
        {"a slope bias", [] { map_lab.slopeBias = 2; }},
        {"another model", [] { model_mode = kModelTeapot; }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        drawWith(kept);
        const std::vector<unsigned char> after = backViewport();
        EXPECT_GT(differingPixels(after, before), 20) << "the change shows";
        shadowMaps fresh;
        drawWith(fresh);
        EXPECT_EQ(differingPixels(after, backViewport()), 0);
        before = after;
    }
}

TEST_F(FittedMaps, TheTexelRatioIsTheTexelOverThePixelsFootprint) {
    place({});
    const double height = 1.0;
    const cameraFrame down{V3f(1, 0, 0), V3f(0, 1, 0), V3f(0, 0, 1)};
    const struct {
        int covers;
        int resolution;
    } cases[] = {{kCoversMiddle, kResolutionHigh},
                 {kCoversMiddle, kResolutionMed},
                 {kCoversView, kResolutionHigh}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(map_covers_names[c.covers]) + " at " +
                     std::to_string(shadowMapResolution(c.resolution)));
        map_lab.covers = c.covers;
        map_lab.stable = kStableOff;
        shadowmap_res = c.resolution;
        shadow_mode = kTechniqueMaps;
        oglCameraPlace(V3f(0.2f, 0.1f, float(height)), down);
        accuracy_requested = true;
        renderFrame(2);
        accuracy_requested = false;
        const texelRatio r = pane_accuracy.at(0).texels;
        ASSERT_GT(r.pixels, 1000);
        const shadowMapParameters& view = mapsObject().slices.at(0).view;
        const double texel = 2 * view.extent.x / view.xres;
        const double footprint =
            2 * height * std::tan(kFieldOfViewDegrees * qel::kPi / 360) / viewportBox()[3];
        const double expected = texel / footprint;
        EXPECT_NEAR(r.percentile, expected, 0.02 * expected + 0.01);
        EXPECT_NEAR(r.largest, expected, 0.02 * expected + 0.01);
    }
}

} // namespace
