// The shadow lab through the real program: every setting back at its start
// value draws the frame it drew before, and each one alone keeps the
// techniques' state contract; "Lit" outside the map removes the streak; the
// slope bias removes the stripes and a large constant bias lifts the shadow
// off its caster; PCF softens the edge that "Nearest" keeps hard; the lab's
// map sizes; the overdraw view's colours against the stencil's counts; the
// volumes' counts and the line overlays; the light's box.
#include "frame/techniques.h"
#include "shadows/lab.h"

#include "live/camera.h"
#include "ogl/texture.h"
#include "shadows/map_params.h"
#include "shadows/map_variants.h"
#include "shadows/overdraw.h"
#include "shadows/projected.h"
#include "shadows/volumes.h"

#include "body_scene.h"
#include "shadows/maps.h"

#include <GL/glew.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using bodyscene::kPi;
using bodyscene::lightTowardX;
using bodyscene::V3d;
using vec3 = qel::Vector3dT<float>;

// Red bodies, so that in a frame the grey pixels are the ground's.
drawObject redBody(const V3d& pos, double radius) {
    drawObject o = bodyscene::body(pos, radius);
    o.color = V3d(0.8, 0.1, 0.1);
    return o;
}

bool isGrey(const unsigned char* p) {
    return std::abs(p[0] - p[1]) <= 2 && std::abs(p[1] - p[2]) <= 2;
}
bool hasColour(const unsigned char* p, const RGBA& c, int tolerance) {
    return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
           std::abs(p[2] - c.b) <= tolerance;
}
RGBA bytes(const qel::Vector4dT<float>& c) {
    return RGBA{int(std::lround(c.x * 255)), int(std::lround(c.y * 255)),
                int(std::lround(c.z * 255)), -1};
}

// The line overlays' colours and the depth view's hues, as drawn.
const RGBA kLoopRed = bytes(kLoopColour), kPrismOrange = bytes(kPrismEdgeColour),
           kBoxCyan = bytes(kLightBoxColour);
const RGBA kMissingBlue = bytes(kBiasLitHue), kSelfRed = bytes(kSelfShadowHue);

int countColour(const std::vector<unsigned char>& px, const RGBA& c, int tolerance = 2) {
    int n = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        n += hasColour(&px[i], c, tolerance);
    return n;
}

// Every lab setting away from its start value.
void changeEverySetting() {
    map_lab.bias = kMaxDepthBias / 2;
    map_lab.slopeBias = kMaxSlopeBias / 2;
    map_lab.outside = kOutsideLit;
    map_lab.filter = kFilterPcf5;
    map_lab.mapSize = kLabMapSizes[0];
    map_lab.showBox = map_lab.showDepth = true;
    volume_lab.showLoops = volume_lab.showPrisms = volume_lab.showOverdraw = true;
    volume_lab.source = kVolumesFromMesh;
    volume_lab.passes = kPassesPerBody;
}

class ShadowLab : public AppTest {
protected:
    // The viewport of one presented frame.
    std::vector<unsigned char> frame() {
        renderFrame();
        return viewportPixels();
    }

    // The state every frame must leave, and the depth pass's polygon offset off.
    void expectLabContract() {
        EXPECT_EQ(frameStateBreaches(), "");
        EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_CLAMP));
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    }

    // The twenty start bodies 0.6 s into their fall, in steps of 0.01 s:
    // down on the ground, between their first bounces, turned every way.
    void letTheBodiesFall() {
        const int kSteps = 60;
        const double kStepSeconds = 0.01;
        for (int i = 0; i < kSteps; i++)
            for (drawObject& o : mainObject->objects)
                o.animate(mainObject->groundHeight, kStepSeconds);
    }

    // The grey of a world point in the back buffer (a frame not presented).
    double greyAtBack(const V3d& p) {
        int x, y;
        windowPixel(p, x, y);
        const RGBA c = readPixel(x, y);
        return (c.r + c.g + c.b) / 3.0;
    }
    std::vector<unsigned char> backViewport() {
        const std::array<GLint, 4> v = viewportBox();
        return readArea(v[0], v[1], v[2], v[3]);
    }
};

TEST_F(ShadowLab, EveryTechniqueAndSwitchDrawsTheSameFrameOnceTheLabIsBackAtItsDefaults) {
    light1Mat = lightTowardX(kPi / 6);
    for (int mode = kTechniqueNone; mode <= kTechniqueMaps; mode++) {
        for (int switches = 0; switches < 8; switches++) {
            SCOPED_TRACE(std::string(shadow_mode_names[mode]) + ", switches " +
                         std::to_string(switches));
            shadow_mode = mode;
            shadow_detail1 = switches & 1;
            shadow_detail2 = switches >> 1 & 1;
            shadow_detail3 = switches >> 2 & 1;
            ASSERT_TRUE(map_lab.isDefault() && volume_lab.isDefault());
            const std::vector<unsigned char> before = frame();
            changeEverySetting();
            const std::vector<unsigned char> changed = frame();
            expectLabContract();
            map_lab = shadowMapLab();
            volume_lab = shadowVolumeLab();
            EXPECT_EQ(differingPixels(frame(), before), 0);
            // The lab draws something of its own wherever the technique reads it.
            if (mode >= kTechniqueProjectedStencil) {
                EXPECT_GT(differingPixels(changed, before), 0);
            }
        }
    }
}

struct labSetting {
    const char* name;
    std::function<void()> apply;
};

TEST_F(ShadowLab, EachSettingAloneKeepsTheStateContractInEveryTechnique) {
    const labSetting settings[] = {
        {"large constant bias", [] { map_lab.bias = kMaxDepthBias; }},
        {"no constant bias", [] { map_lab.bias = 0; }},
        {"slope bias", [] { map_lab.slopeBias = kMaxSlopeBias; }},
        {"Lit outside", [] { map_lab.outside = kOutsideLit; }},
        {"Nearest", [] { map_lab.filter = kFilterNearest; }},
        {"PCF 3 x 3", [] { map_lab.filter = kFilterPcf3; }},
        {"PCF 5 x 5", [] { map_lab.filter = kFilterPcf5; }},
        {"map size 1024", [] { map_lab.mapSize = kLabMapSizes[0]; }},
        {"map size 2048", [] { map_lab.mapSize = kLabMapSizes[1]; }},
        {"light's box", [] { map_lab.showBox = true; }},
        {"depth comparison", [] { map_lab.showDepth = true; }},
        {"silhouette loops", [] { volume_lab.showLoops = true; }},
        {"prism edges", [] { volume_lab.showPrisms = true; }},
        {"stencil overdraw", [] { volume_lab.showOverdraw = true; }},
        {"own edges", [] { volume_lab.source = kVolumesFromMesh; }},
        {"own edges, depth-fail",
         [] {
             volume_lab.source = kVolumesFromMesh;
             shadow_detail2 = 1;
         }},
        {"passes per body", [] { volume_lab.passes = kPassesPerBody; }},
    };
    light1Mat = lightTowardX(kPi / 6);
    for (int mode = kTechniqueNone; mode <= kTechniqueMaps; mode++) {
        shadow_mode = mode;
        for (const labSetting& setting : settings) {
            SCOPED_TRACE(std::string(shadow_mode_names[mode]) + ", " + setting.name);
            map_lab = shadowMapLab();
            volume_lab = shadowVolumeLab();
            setting.apply();
            renderFrame();
            expectLabContract();
        }
    }
}

// Seen from above, with the light tilted 30 degrees: four bodies inside the
// covered square, one reaching over its far edge. The dark ground pixels of
// the two techniques differ by the bodies' outlines (the map sees the
// tessellated sphere, the volumes its 16-sided loop) and by the sliver of the
// last shadow beyond the square; with "Edge texels" the map adds the streak
// that the edge texels stretch along the ground beyond the square.
TEST_F(ShadowLab, LitOutsideTheMapDarkensTheGroundAsTheVolumesDo) {
    // Differing dark ground pixels, as a share of the volumes' dark ones
    // (measured: 8 % with "Lit", 111 % with "Edge texels").
    const double kAgreeShare = 0.15, kStreakShare = 0.5;
    placeCamera(vec3(0, -1.5f, 4.5f),
                cameraFrame{{1, 0, 0}, {0, 0.866f, 0.5f}, {0, -0.5f, 0.866f}});
    light1Mat = lightTowardX(kPi / 6);
    place({redBody(V3d(0, 0, 0.5), 0.2), redBody(V3d(-0.6, 0.6, 0.4), 0.25),
           redBody(V3d(0.7, -0.6, 0.3), 0.2), redBody(V3d(0.6, 0.7, 0.6), 0.2),
           redBody(V3d(-0.3, 1.35, 0.5), 0.2)});
    const double litGround = bodyscene::groundGrey(kPi / 6);
    auto darkGround = [&](const std::vector<unsigned char>& px, const std::vector<bool>& ground) {
        std::vector<bool> dark(ground.size());
        for (size_t i = 0; i < ground.size(); i++)
            dark[i] = ground[i] && px[4 * i] < litGround / 2;
        return dark;
    };
    shadow_mode = kTechniqueNone;
    const std::vector<unsigned char> lit = frame();
    std::vector<bool> ground(lit.size() / 4);
    for (size_t i = 0; i < ground.size(); i++)
        ground[i] = isGrey(&lit[4 * i]);
    shadow_mode = kTechniqueVolumes;
    const std::vector<bool> volumes = darkGround(frame(), ground);
    const int volumeDark = int(std::count(volumes.begin(), volumes.end(), true));
    ASSERT_GT(volumeDark, 1000);

    shadow_mode = kTechniqueMaps;
    for (int outside : {kOutsideEdgeTexels, kOutsideLit}) {
        map_lab.outside = outside;
        const std::vector<bool> maps = darkGround(frame(), ground);
        int differing = 0;
        for (size_t i = 0; i < maps.size(); i++)
            differing += maps[i] != volumes[i];
        const double share = double(differing) / volumeDark;
        if (outside == kOutsideLit)
            EXPECT_LT(share, kAgreeShare) << differing << " of " << volumeDark;
        else
            EXPECT_GT(share, kStreakShare) << differing << " of " << volumeDark;
    }
}

// The fallen start bodies under a light tilted 30 degrees. On the parts of them
// that "None" shows well lit and "Shadow Volumes" leaves lit (out of every
// true shadow), the stripes are pixels darker than there by a sixth or more.
TEST_F(ShadowLab, SlopeBiasRemovesTheStripesOnTheLitHalves) {
    letTheBodiesFall();
    light1Mat = lightTowardX(kPi / 6);
    shadow_mode = kTechniqueNone;
    const std::vector<unsigned char> lit = frame();
    shadow_mode = kTechniqueVolumes;
    const std::vector<unsigned char> exact = frame();
    const RGBA sky{51, 77, 102, -1};
    shadow_mode = kTechniqueMaps;
    auto stripes = [&](float slope, int* litPixels) {
        map_lab.slopeBias = slope;
        const std::vector<unsigned char> px = frame();
        int n = 0;
        *litPixels = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            const int bright = std::max({lit[i], lit[i + 1], lit[i + 2]});
            if (isGrey(&lit[i]) || hasColour(&lit[i], sky, 1) || bright < 60 ||
                !hasColour(&exact[i], RGBA{lit[i], lit[i + 1], lit[i + 2], -1}, 0))
                continue;
            ++*litPixels;
            n += 6 * std::max({px[i], px[i + 1], px[i + 2]}) < 5 * bright;
        }
        return n;
    };
    int litPixels = 0;
    const int before = stripes(0, &litPixels);
    const int after = stripes(kMaxSlopeBias / 2, &litPixels);
    ASSERT_GT(litPixels, 5000);
    EXPECT_GT(before, litPixels / 20) << "stripes at the start bias, of " << litPixels;
    EXPECT_LT(after, before / 50) << "stripes left with slope bias, of " << litPixels;
}

// The light ball turned by theta about x: the light direction becomes
// (0, sin theta, cos theta), tilted toward +y, so shadows fall toward the
// start camera.
qel::mat4 lightTowardY(double theta) {
    const float c = float(std::cos(theta)), s = float(std::sin(theta));
    qel::mat4 m = qel::mat4::identity();
    m[1] = qel::Vector4dT<float>(0, c, -s, 0);
    m[2] = qel::Vector4dT<float>(0, s, c, 0);
    return m;
}

// A body of radius 0.2 resting on the ground under a light tilted 45 degrees
// toward +y: its shadow starts at the contact and runs about 0.48 units toward
// the camera. The map holds the body's side turned to the light, which lies
// less than 0.3 units (the largest bias) above the ground along the light for
// the first 0.1 units in front of the contact, and more than that 0.35 units
// in front.
TEST_F(ShadowLab, ALargeConstantBiasDetachesTheShadowAtTheContact) {
    light1Mat = lightTowardY(kPi / 4);
    place({redBody(V3d(0, 0.8, 0.2), 0.2)});
    const V3d nearContact[] = {V3d(0, 0.76, 0), V3d(0, 0.73, 0), V3d(0, 0.7, 0)};
    const V3d farShadow(0, 0.45, 0);
    const double litGround = bodyscene::groundGrey(kPi / 4);
    const double shadowGround = 0.6 * 0.1 * 255;
    shadow_mode = kTechniqueMaps;
    renderFrame();
    for (const V3d& p : nearContact)
        EXPECT_NEAR(greyAt(p), shadowGround, 3) << "start bias, at y " << p.y;
    EXPECT_NEAR(greyAt(farShadow), shadowGround, 3) << "start bias";
    map_lab.bias = kMaxDepthBias;
    renderFrame();
    for (const V3d& p : nearContact)
        EXPECT_NEAR(greyAt(p), litGround, 3) << "large bias, at y " << p.y;
    EXPECT_NEAR(greyAt(farShadow), shadowGround, 3) << "large bias";
    // The depth view marks them as shadows missing near the caster.
    map_lab.showDepth = true;
    renderFrame();
    for (const V3d& p : nearContact)
        EXPECT_TRUE(colorNear(pixelAt(p), kMissingBlue, 2)) << "at y " << p.y;
}

TEST_F(ShadowLab, TheDepthViewMarksTheStripesThatTheSlopeBiasRemoves) {
    letTheBodiesFall();
    light1Mat = lightTowardX(kPi / 6);
    shadow_mode = kTechniqueMaps;
    map_lab.showDepth = true;
    const int before = countColour(frame(), kSelfRed);
    map_lab.slopeBias = kMaxSlopeBias / 2;
    const int after = countColour(frame(), kSelfRed);
    EXPECT_GT(before, 200);
    EXPECT_LT(after, before / 8);
    EXPECT_EQ(countColour(frame(), kMissingBlue), 0) << "the start bias is within the band";
}

// A hanging body under an overhead light at "Med" (texels of 3/128 units, a
// few pixels wide on the ground): intermediate greys on the ground come from
// the filter alone.
TEST_F(ShadowLab, PercentageCloserFilteringSoftensTheEdgeThatNearestKeepsHard) {
    shadowmap_res = kResolutionMed;
    place({redBody(V3d(0, 0.8, 0.5), 0.25)});
    shadow_mode = kTechniqueMaps;
    const double lit = bodyscene::groundGrey(), shadow = 0.6 * 0.1 * 255;
    auto greys = [&](int filter, int* dark) {
        map_lab.filter = filter;
        const std::vector<unsigned char> px = frame();
        int between = 0;
        *dark = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            if (!isGrey(&px[i]))
                continue;
            between += px[i] > shadow + 6 && px[i] < lit - 6;
            *dark += px[i] <= shadow + 6;
        }
        return between;
    };
    int dark = 0;
    EXPECT_EQ(greys(kFilterNearest, &dark), 0);
    ASSERT_GT(dark, 500);
    const int pcf3 = greys(kFilterPcf3, &dark), pcf5 = greys(kFilterPcf5, &dark);
    EXPECT_GT(pcf3, 100);
    EXPECT_GT(pcf5, pcf3) << "the wider kernel, the wider edge";
    EXPECT_GT(dark, 200) << "the shadow's middle stays dark";
}

TEST_F(ShadowLab, TheLabsMapSizesReplaceTheStripsResolutionUntilFromTheStrip) {
    place({redBody(V3d(0, 0.8, 0.5), 0.2)});
    shadowMaps maps;
    const int steps[][2] = {{kLabMapSizes[0], kLabMapSizes[0]},
                            {kLabMapSizes[1], kLabMapSizes[1]},
                            {kMapSizeFromStrip, shadowMapResolution(kResolutionHigh)}};
    for (const auto& step : steps) {
        ASSERT_EQ(mapSizeRefusal(step[1]), "") << "llvmpipe renders maps this large";
        map_lab.mapSize = step[0];
        drawWith(maps);
        GLint width = 0, height = 0;
        glBindTexture(GL_TEXTURE_2D, maps.shadowTex->handle);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, step[1]);
        EXPECT_EQ(height, step[1]);
        // The shadow still lies under the body, at a tenth of the ground.
        EXPECT_NEAR(greyAtBack(V3d(0, 0.8, 0)), 0.6 * 0.1 * 255, 3) << step[1];
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const std::string refusal = mapSizeRefusal(4 * largest);
    EXPECT_NE(refusal.find("largest is"), std::string::npos) << refusal;
}

// Per pixel, the overdraw view's colour is the ramp's colour for the count
// the stencil holds; uncounted pixels keep the technique's own frame.
TEST_F(ShadowLab, TheOverdrawColoursShowTheStencilsCounts) {
    light1Mat = lightTowardX(kPi / 6);
    shadowVolumes volumes;
    projectedStencilShadows projected;
    shadowMethod* const techniques[] = {&volumes, &projected};
    for (shadowMethod* technique : techniques) {
        SCOPED_TRACE(technique == &volumes ? "Shadow Volumes" : "Projected (stencil)");
        renderFrame();
        volume_lab.showOverdraw = false;
        drawWith(*technique);
        const std::vector<unsigned char> plain = backViewport();
        volume_lab.showOverdraw = true;
        drawWith(*technique);
        const std::vector<unsigned char> shown = backViewport();
        const std::vector<unsigned char> counts = bodyscene::viewportStencil();
        int wrong = 0, deepest = 0;
        std::vector<int> seen(kOverdrawLevels + 1, 0);
        for (size_t i = 0; i < counts.size(); i++) {
            const int c = counts[i];
            const bool right =
                c ? hasColour(&shown[4 * i], bytes(overdrawColour(c)), 1)
                  : hasColour(&shown[4 * i],
                              RGBA{plain[4 * i], plain[4 * i + 1], plain[4 * i + 2], -1}, 0);
            wrong += !right;
            deepest = std::max(deepest, c);
            seen[std::min(c, kOverdrawLevels)]++;
        }
        EXPECT_EQ(wrong, 0);
        int levels = 0;
        for (int level = 1; level <= kOverdrawLevels; level++)
            levels += seen[level] > 0;
        EXPECT_GE(levels, 3) << "deepest count " << deepest;
        volume_lab.showOverdraw = false;
    }
}

namespace {

// "Shadow Volumes" that has the GL count the triangles each call of its
// prism pass generates: the calls that drew something, in order.
class PrimitiveCounter : public shadowVolumes {
public:
    std::vector<GLuint> drawn;

    void drawSilhouettes(const drawWorld& world, const vec3& L, unsigned int faces,
                         bool caps) override {
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        shadowVolumes::drawSilhouettes(world, L, faces, caps);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint triangles = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
        glDeleteQueries(1, &query);
        if (triangles > 0)
            drawn.push_back(triangles);
    }
};

} // namespace

TEST_F(ShadowLab, TheVolumesCountEachPrismOnceAndThePassesThatDrewIt) {
    const int bodies = 3;
    place({redBody(V3d(-0.7, 0.8, 0.5), 0.2), redBody(V3d(0, 0.8, 0.5), 0.2),
           redBody(V3d(0.7, 0.8, 0.5), 0.2)});
    // Per prism: a loop of 17 points; a side strip of 32 triangles, a far
    // cap of 15 and a near cap of 16.
    const int points = 17, triangles = 32 + 15 + 16;
    for (int skipBack : {0, 1}) {
        shadow_detail3 = skipBack;
        for (bool overdraw : {false, true}) {
            SCOPED_TRACE(std::string(skipBack ? "back faces skipped" : "both passes") +
                         (overdraw ? ", overdraw shown" : ""));
            volume_lab.showOverdraw = overdraw;
            PrimitiveCounter volumes;
            drawWith(volumes);
            EXPECT_EQ(volume_counts.prisms, bodies);
            EXPECT_EQ(volume_counts.silhouettePoints, bodies * points);
            EXPECT_EQ(volume_counts.triangles, bodies * triangles);
            // The overdraw view draws the frame's passes once more, uncounted.
            const size_t counting = overdraw ? volumes.drawn.size() / 2 : volumes.drawn.size();
            EXPECT_EQ(counting, skipBack ? 1u : 2u);
            EXPECT_EQ(volume_counts.passes, int(counting));
            for (GLuint sent : volumes.drawn)
                EXPECT_EQ(int(sent), volume_counts.triangles) << "the GL's count of one pass";
        }
    }
    volume_lab.showOverdraw = false;
}

TEST_F(ShadowLab, TheLineOverlaysAppearOnlyWhenAskedFor) {
    light1Mat = lightTowardX(kPi / 6);
    struct overlay {
        int mode;
        bool* on;
        RGBA colour;
    } overlays[] = {{kTechniqueVolumes, &volume_lab.showLoops, kLoopRed},
                    {kTechniqueVolumes, &volume_lab.showPrisms, kPrismOrange},
                    {kTechniqueMaps, &map_lab.showBox, kBoxCyan}};
    for (const overlay& o : overlays) {
        shadow_mode = o.mode;
        EXPECT_EQ(countColour(frame(), o.colour), 0);
        *o.on = true;
        EXPECT_GT(countColour(frame(), o.colour), 100);
        *o.on = false;
    }
}

TEST(LightBox, CornerKMapsToTheUnitCubesCornerOfItsBits) {
    const vec3 lights[] = {vec3(0, 0, 1), qel::normalize(vec3(0.5f, -0.3f, 0.8f))};
    for (const vec3& L : lights) {
        const shadowMapParameters view(L, kShadowMapBox, 0.25);
        vec3 corners[8];
        lightBoxCorners(view, corners);
        for (int k = 0; k < 8; k++) {
            const qel::Vector4dT<float> t = corners[k] * view.texFmWorld;
            EXPECT_NEAR(t.x, k & 1, 1e-5f) << k;
            EXPECT_NEAR(t.y, k >> 1 & 1, 1e-5f) << k;
            EXPECT_NEAR(t.z, k >> 2 & 1, 1e-5f) << k;
        }
    }
}

TEST(LabSummary, NamesEachChangedSettingAndNothingAtTheStart) {
    EXPECT_EQ(labSummary(shadowMapLab(), shadowVolumeLab()), "");
    shadowMapLab map;
    map.filter = kFilterPcf5;
    map.mapSize = kLabMapSizes[1];
    map.outside = kOutsideLit;
    shadowVolumeLab volumes;
    volumes.showOverdraw = true;
    EXPECT_EQ(labSummary(map, volumes), "Lit outside, PCF 5 x 5, 2048 texels, overdraw");
    map = shadowMapLab();
    map.bias = 0.01f;
    map.slopeBias = 2;
    EXPECT_EQ(labSummary(map, shadowVolumeLab()), "bias 0.0100, slope bias 2.00");
    volumes = shadowVolumeLab();
    volumes.source = kVolumesFromMesh;
    volumes.passes = kPassesPerBody;
    EXPECT_EQ(labSummary(shadowMapLab(), volumes),
              "volumes from The model's own edges, Per body counting");
}

TEST(StencilPasses, TheFirstTwoAreTheDepthFlipBoxAndPerBodyIsTheLabs) {
    shadowVolumeLab lab;
    int flip = 0;
    EXPECT_EQ(stencilPassesShown(lab, flip), kPassesDepthPass);
    chooseStencilPasses(kPassesDepthFail, lab, flip);
    EXPECT_EQ(flip, 1);
    EXPECT_EQ(lab.passes, kPassesFromTheBox) << "the box decides";
    EXPECT_EQ(stencilPassesShown(lab, flip), kPassesDepthFail);
    // "Per body" leaves the box as it was, for when it is chosen away again.
    chooseStencilPasses(kPassesPerBody, lab, flip);
    EXPECT_EQ(lab.passes, kPassesPerBody);
    EXPECT_EQ(flip, 1);
    EXPECT_EQ(stencilPassesShown(lab, flip), kPassesPerBody);
    chooseStencilPasses(kPassesDepthPass, lab, flip);
    EXPECT_EQ(flip, 0);
    EXPECT_EQ(stencilPassesShown(lab, flip), kPassesDepthPass);
    // A counting the tools give holds whatever the box says.
    lab.passes = kPassesDepthFail;
    EXPECT_EQ(stencilPassesShown(lab, 0), kPassesDepthFail);
    lab.passes = kPassesDepthPass;
    EXPECT_EQ(stencilPassesShown(lab, 1), kPassesDepthPass);
}

TEST(OverdrawRamp, EveryCountHasItsOwnColourUpToTheLastLevel) {
    for (int a = 1; a <= kOverdrawLevels; a++)
        for (int b = a + 1; b <= kOverdrawLevels; b++) {
            const RGBA ca = bytes(overdrawColour(a)), cb = bytes(overdrawColour(b));
            EXPECT_FALSE(ca.r == cb.r && ca.g == cb.g && ca.b == cb.b) << a << " and " << b;
        }
    const RGBA last = bytes(overdrawColour(kOverdrawLevels));
    const RGBA beyond = bytes(overdrawColour(kOverdrawLevels + 20));
    EXPECT_TRUE(last.r == beyond.r && last.g == beyond.g && last.b == beyond.b);
}

} // namespace
