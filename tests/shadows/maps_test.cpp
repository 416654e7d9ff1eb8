// Depth shadow maps: the debug mesh's geometry without a GL context, and the
// technique as the real program draws it: the map texture and its remaking,
// the shadows for overhead and tilted lights, the three debug views, bodies
// outside the covered box, and a window too small for the map.
#include "shadows/maps.h"

#include "ogl/texture.h"
#include "shadows/depth_mesh.h"
#include "shadows/map_params.h"

#include "body_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using bodyscene::body;
using bodyscene::groundGrey;
using bodyscene::kPi;
using bodyscene::lightTowardX;
using bodyscene::V3d;
using vec3 = qel::Vector3dT<float>;
using vec4 = qel::Vector4dT<float>;

const RGBA kClear{51, 77, 102, 255}; // the display callback's clear colour
const RGBA kPurple{255, 0, 255, 255};
// A shadowed point keeps the ambient tenth of its colour: 0.6 grey ground.
const double kShadowGrey = 0.6 * 0.1 * 255.0;

// The area a sphere body covers seen from straight above: the unit sphere has
// 10 slices and 5 stacks, so its widest rings, 18 degrees off the equator,
// outline a decagon.
double outlineArea(double radius) {
    const double ring = radius * std::cos(kPi / 10);
    return 5 * std::sin(kPi / 5) * ring * ring;
}

// Everything a mesh receiver is handed, strip by strip.
class meshRecord : public depthMeshConsumer {
public:
    struct strip {
        vec4 colour;
        std::vector<vec3> points;
        bool ended = false;
    };
    std::vector<strip> strips;

    void beginStrip(const vec4& colour) override { strips.push_back({colour, {}, false}); }
    void stripVertex(const vec3& point) override { strips.back().points.push_back(point); }
    void endStrip() override { strips.back().ended = true; }
};

// Depth samples that differ from texel to texel and reach both ends.
std::vector<unsigned short> depthPattern(int size) {
    std::vector<unsigned short> depth(size * size);
    for (int i = 0; i < size * size; i++)
        depth[i] = static_cast<unsigned short>((i * 7919u + (i / size) * 104729u) % 65536u);
    depth[0] = 0;
    depth[1] = 65535;
    return depth;
}

class DepthMesh : public ::testing::Test {
protected:
    void TearDown() override { shadowmap_res = kResolutionHigh; }
};

TEST_F(DepthMesh, LowResolutionGives31StripsOf62VerticesInAlternatingColours) {
    shadowmap_res = kResolutionLow; // "Low"
    const shadowMapParameters view(vec3(0, 0, 1), kShadowMapBox, 0.0);
    const std::vector<unsigned short> depth = depthPattern(view.xres);
    meshRecord mesh;
    makeDepthMesh(view, depth.data(), mesh);
    ASSERT_EQ(mesh.strips.size(), 31u);
    for (size_t n = 0; n < mesh.strips.size(); n++) {
        const int row = 30 - static_cast<int>(n); // from the top pair of rows down
        const vec4 expected = row % 2 ? vec4(1, 1, 0, 0.5f) : vec4(1, 0.7f, 0, 0.5f);
        const vec4& c = mesh.strips[n].colour;
        EXPECT_EQ(mesh.strips[n].points.size(), 62u) << "strip " << n;
        EXPECT_TRUE(mesh.strips[n].ended) << "strip " << n;
        EXPECT_TRUE(c.x == expected.x && c.y == expected.y && c.z == expected.z &&
                    c.w == expected.w)
            << "strip " << n << " of row " << row;
    }
}

TEST_F(DepthMesh, EveryVertexStandsForItsTexelAndDepth) {
    const vec3 lights[] = {vec3(0, 0, 1), qel::normalize(vec3(0.4f, -0.3f, 0.8f))};
    for (int res : {kResolutionLow, kResolutionMed}) {
        for (const vec3& L : lights) {
            shadowmap_res = res;
            const double ground = 0.25;
            const shadowMapParameters view(L, kShadowMapBox, ground);
            const std::vector<unsigned short> depth = depthPattern(view.xres);
            meshRecord mesh;
            makeDepthMesh(view, depth.data(), mesh);
            ASSERT_EQ(mesh.strips.size(), static_cast<size_t>(view.yres - 1));
            for (size_t n = 0; n < mesh.strips.size(); n++) {
                const int row = view.yres - 2 - static_cast<int>(n);
                const std::vector<vec3>& points = mesh.strips[n].points;
                ASSERT_EQ(points.size(), static_cast<size_t>(2 * (view.xres - 1)));
                for (size_t k = 0; k < points.size(); k++) {
                    const int i = row + static_cast<int>(k % 2), j = static_cast<int>(k / 2);
                    // Undo the lift; the point then maps to the texel's centre and depth.
                    const vec4 tex = (points[k] - vec3(0, 0, kDepthMeshLift)) * view.texFmWorld;
                    const float D = depth[i * view.xres + j] / 65535.0f;
                    ASSERT_NEAR(tex.x, (j + 0.5f) / view.xres, 2e-4f)
                        << "row " << i << " col " << j;
                    ASSERT_NEAR(tex.y, (i + 0.5f) / view.yres, 2e-4f)
                        << "row " << i << " col " << j;
                    ASSERT_NEAR(tex.z, D, 2e-4f) << "row " << i << " col " << j;
                }
            }
        }
    }
}

TEST_F(DepthMesh, GroundSamplesLieJustAboveTheGround) {
    shadowmap_res = kResolutionLow;
    const shadowMapParameters view(qel::normalize(vec3(-0.5f, 0.2f, 0.7f)), kShadowMapBox, 0.5);
    const std::vector<unsigned short> depth(view.xres * view.yres, 65535);
    meshRecord mesh;
    makeDepthMesh(view, depth.data(), mesh);
    const float texel = 3.0f / view.xres;
    for (size_t n = 0; n < mesh.strips.size(); n++) {
        const int row = view.yres - 2 - static_cast<int>(n);
        for (size_t k = 0; k < mesh.strips[n].points.size(); k++) {
            const vec3& p = mesh.strips[n].points[k];
            EXPECT_NEAR(p.z, 0.5f + kDepthMeshLift, 1e-4f);
            EXPECT_NEAR(p.x, -1.5f + (k / 2 + 0.5f) * texel, 1e-4f);
            EXPECT_NEAR(p.y, -1.5f + (row + k % 2 + 0.5f) * texel, 1e-4f);
        }
    }
}

// The real program with bodies placed by the test and "Shadow Maps" chosen.
class ShadowMaps : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        shadow_mode = kTechniqueMaps;
    }

    // Width, height and depth bits of a texture's level 0.
    void textureSize(const oglTexture* tex, int& width, int& height, int& depthBits) {
        GLint w = 0, h = 0, d = 0;
        glBindTexture(GL_TEXTURE_2D, tex->handle);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &d);
        width = w;
        height = h;
        depthBits = d;
    }

    // The depths held by a square map texture, rows bottom first.
    std::vector<float> mapDepths(const oglTexture* tex, int size) {
        std::vector<float> depth(size * size);
        glBindTexture(GL_TEXTURE_2D, tex->handle);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        return depth;
    }
};

TEST_F(ShadowMaps, EachObjectsMapIsADepthTextureRemadeWhenItsOwnSizeDiffers) {
    place({body(V3d(0, 0.8, 0.5), 0.2)});
    // Two technique objects take turns, as the program's and a tool's may:
    // each texture follows its own object's size, whichever drew last.
    shadowMaps maps[2];
    ASSERT_EQ(maps[0].shadowTex, nullptr);
    struct step {
        int object, resolution, size;
    };
    const step steps[] = {
        {0, kResolutionHigh, 512}, {0, kResolutionHigh, 512}, {0, kResolutionMed, 128},
        {0, kResolutionMed, 128},  {0, kResolutionLow, 32},   {1, kResolutionHigh, 512},
        {0, kResolutionHigh, 512}, {1, kResolutionLow, 32},   {1, kResolutionLow, 32},
        {0, kResolutionLow, 32},   {1, kResolutionMed, 128},  {0, kResolutionHigh, 512}};
    for (const step& s : steps) {
        SCOPED_TRACE(::testing::Message()
                     << "object " << s.object << " at " << shadowmap_res_names[s.resolution]);
        shadowmap_res = s.resolution;
        drawWith(maps[s.object]);
        const oglTexture* tex = maps[s.object].shadowTex;
        ASSERT_NE(tex, nullptr);
        EXPECT_TRUE(glIsTexture(tex->handle));
        int width = 0, height = 0, depthBits = 0;
        textureSize(tex, width, height, depthBits);
        EXPECT_EQ(width, s.size);
        EXPECT_EQ(height, s.size);
        EXPECT_GE(depthBits, 16);
    }
}

TEST_F(ShadowMaps, TwoSizesInTurnKeepTheirOwnMapsAThirdReplacesTheOlder) {
    // As the two panes of "Side by side" at two resolutions draw, frame after
    // frame: each size's map is made once and kept, texture and all.
    place({body(V3d(0, 0.8, 0.5), 0.2)});
    shadowMaps maps;
    auto mapAt = [&](int resolution) {
        shadowmap_res = resolution;
        drawWith(maps);
        return maps.shadowTex;
    };
    const oglTexture* high = mapAt(kResolutionHigh);
    const oglTexture* low = mapAt(kResolutionLow);
    ASSERT_NE(high, low);
    const GLuint highName = high->handle, lowName = low->handle;
    for (int frame = 0; frame < 5; frame++) {
        EXPECT_EQ(mapAt(kResolutionHigh), high);
        EXPECT_EQ(mapAt(kResolutionLow), low);
    }
    EXPECT_EQ(high->handle, highName);
    EXPECT_EQ(low->handle, lowName);
    // "Med" takes the place of the map used less recently, "High", whose
    // name is given back (the driver may hand it out again for "Med").
    const GLuint medName = mapAt(kResolutionMed)->handle;
    EXPECT_TRUE(!glIsTexture(highName) || medName == highName);
    EXPECT_TRUE(glIsTexture(lowName));
    EXPECT_EQ(mapAt(kResolutionLow)->handle, lowName);
}

TEST_F(ShadowMaps, TheMapHoldsTheBodiesHeightSeenFromTheLight) {
    // Overhead light: a texel's depth is (3 - height) / 3 of the highest body
    // point over it, 1 where there is none.
    place({body(V3d(0, 0.8, 0.5), 0.2), body(V3d(-0.9, -0.6, 1.2), 0.15)});
    shadowMaps maps;
    drawWith(maps);
    const std::vector<float> depth = mapDepths(maps.shadowTex, 512);
    auto at = [&](double x, double y) {
        const int i = int((y + 1.5) / 3 * 512), j = int((x + 1.5) / 3 * 512);
        return depth[i * 512 + j];
    };
    EXPECT_NEAR(at(0, 0.8), (3 - 0.7) / 3, 0.005);
    EXPECT_NEAR(at(-0.9, -0.6), (3 - 1.35) / 3, 0.005);
    EXPECT_FLOAT_EQ(at(0.6, 0.8), 1.0f);
    EXPECT_FLOAT_EQ(at(-1.45, 1.45), 1.0f);
    const size_t covered = std::count_if(depth.begin(), depth.end(), [](float d) { return d < 1; });
    const double texel = 512 / 3.0;
    const double expected = (outlineArea(0.2) + outlineArea(0.15)) * texel * texel;
    EXPECT_NEAR(double(covered), expected, 0.05 * expected);
}

struct lightCase {
    const char* name;
    double theta;   // tilt of the light toward +x, from the vertical
    double shadowX; // x of the shadow's centre on the ground under the body
};

TEST_F(ShadowMaps, ShadowsLieAlongTheLightAtATenthOfTheGround) {
    const V3d centre(0, 0.8, 0.5);
    const lightCase cases[] = {
        {"overhead", 0, 0},
        {"tilted 30 degrees", kPi / 6, -std::tan(kPi / 6) * 0.5},
    };
    for (const lightCase& c : cases) {
        SCOPED_TRACE(c.name);
        light1Mat = lightTowardX(c.theta);
        place({body(centre, 0.2)});
        renderFrame();
        const double lit = groundGrey(c.theta);
        EXPECT_NEAR(greyAt(V3d(c.shadowX, centre.y, 0)), kShadowGrey, 3);
        EXPECT_NEAR(greyAt(V3d(c.shadowX + 0.1, centre.y + 0.08, 0)), kShadowGrey, 3);
        EXPECT_NEAR(greyAt(V3d(c.shadowX - 0.1, centre.y - 0.08, 0)), kShadowGrey, 3);
        EXPECT_NEAR(greyAt(V3d(c.shadowX + 0.35, centre.y, 0)), lit, 3);
        EXPECT_NEAR(greyAt(V3d(c.shadowX - 0.35, centre.y, 0)), lit, 3);
        EXPECT_NEAR(greyAt(V3d(-1.0, 1.3, 0)), lit, 3);
        EXPECT_EQ(frameStateBreaches(), "");
    }
}

TEST_F(ShadowMaps, LitSurfacesMatchTheSharedLightingProgram) {
    const V3d centre(0, 0.8, 0.5);
    place({body(centre, 0.2)});
    // Points on the body's top stack (within 36 degrees of the pole, where the
    // facets are gentle enough for the bias) on the side facing the camera,
    // and open ground.
    std::vector<V3d> points;
    for (double polar = 0; polar <= 30; polar += 6) {
        for (double azimuth = -60; azimuth <= 60; azimuth += 20) {
            const double p = polar * kPi / 180, a = azimuth * kPi / 180;
            const V3d d(std::sin(p) * std::sin(a), -std::sin(p) * std::cos(a), std::cos(p));
            points.push_back(centre + d * (0.2 * 0.97));
        }
    }
    points.push_back(V3d(0.7, 0.5, 0));
    points.push_back(V3d(-0.8, 1.2, 0));
    shadow_mode = kTechniqueNone; // "None": the shared lighting program alone
    renderFrame();
    std::vector<RGBA> unshadowed;
    for (const V3d& p : points)
        unshadowed.push_back(pixelAt(p));
    shadow_mode = kTechniqueMaps;
    renderFrame();
    for (size_t k = 0; k < points.size(); k++)
        EXPECT_TRUE(colorNear(pixelAt(points[k]), unshadowed[k], 3)) << "point " << k;
}

TEST_F(ShadowMaps, LightSourceViewShowsPurpleBodiesInTheTopLeftSquareOnly) {
    shadow_detail2 = 1;
    const V3d centres[] = {V3d(0, 0.8, 0.5), V3d(0.6, -0.7, 1.0)};
    const double radius = 0.2;
    for (int res : {kResolutionHigh, kResolutionMed}) {
        shadowmap_res = res;
        const int size = shadowMapResolution(res);
        SCOPED_TRACE(shadowmap_res_names[res]);
        place({body(centres[0], radius), body(centres[1], radius)});
        renderFrame();
        const std::array<GLint, 4> vp = viewportBox();
        const int top = vp[1] + vp[3];
        ASSERT_GE(top - size, vp[1]) << "the square must lie above the control strip";
        const std::vector<unsigned char> px = frameArea(vp[0], vp[1], vp[2], vp[3]);
        int purple = 0, other = 0;
        double sumX[2] = {0, 0}, sumY[2] = {0, 0};
        int count[2] = {0, 0};
        for (int y = 0; y < vp[3]; y++) {
            for (int x = 0; x < vp[2]; x++) {
                const unsigned char* p = &px[(y * vp[2] + x) * 4];
                const RGBA c{p[0], p[1], p[2], p[3]};
                const int wy = vp[1] + y;
                const bool inSquare = x < size && wy >= top - size;
                if (inSquare && colorNear(c, kPurple, 2)) {
                    purple++;
                    // The second body lies in the lower half of the square.
                    const int which = wy - (top - size) < size / 2 ? 1 : 0;
                    sumX[which] += x + 0.5;
                    sumY[which] += wy + 0.5 - (top - size);
                    count[which]++;
                } else if (!colorNear(c, kClear, 2)) {
                    other++;
                }
            }
        }
        EXPECT_EQ(other, 0);
        // Each body shows as a disc centred over its ground point.
        const double texel = size / 3.0;
        const double expected = 2 * outlineArea(radius) * texel * texel;
        EXPECT_NEAR(purple, expected, 0.05 * expected);
        for (int b = 0; b < 2; b++) {
            ASSERT_GT(count[b], 0);
            EXPECT_NEAR(sumX[b] / count[b], (centres[b].x + 1.5) * texel, 1.0);
            EXPECT_NEAR(sumY[b] / count[b], (centres[b].y + 1.5) * texel, 1.0);
        }
        EXPECT_EQ(frameStateBreaches(), "");
    }
}

TEST_F(ShadowMaps, ShadowMapMeshDrawsTranslucentStripes) {
    shadow_detail1 = 1;
    shadowmap_res = kResolutionLow; // "Low": stripes 3/32 units wide
    place({body(V3d(0.5, 0.8, 0.5), 0.2)});
    renderFrame();
    // Over the lit ground the mesh blends half yellow or half orange.
    const double lit = groundGrey();
    const RGBA yellow{int(127.5 + lit / 2), int(127.5 + lit / 2), int(lit / 2), -1};
    const RGBA orange{int(127.5 + lit / 2), int(0.35 * 255 + lit / 2), int(lit / 2), -1};
    int yellows = 0, oranges = 0, changes = 0;
    bool lastYellow = false;
    for (int k = 0; k <= 55; k++) {
        const RGBA c = pixelAt(V3d(-0.5, 0.3 + k * 0.02, 0));
        const bool isYellow = colorNear(c, yellow, 4), isOrange = colorNear(c, orange, 4);
        EXPECT_TRUE(isYellow || isOrange)
            << "at y " << 0.3 + k * 0.02 << ": " << c.r << ", " << c.g << ", " << c.b;
        yellows += isYellow;
        oranges += isOrange;
        if (k > 0 && isYellow != lastYellow)
            changes++;
        lastYellow = isYellow;
    }
    // 1.1 units of ground cross about 11.7 stripes, each 3/32 units wide.
    EXPECT_GT(yellows, 10);
    EXPECT_GT(oranges, 10);
    EXPECT_GE(changes, 10);
    EXPECT_LE(changes, 13);
    // Outside the covered square there is no mesh.
    EXPECT_TRUE(greyNear(pixelAt(V3d(-0.5, 1.8, 0)), int(lit + 0.5), 3));
    EXPECT_EQ(frameStateBreaches(), "");
}

TEST_F(ShadowMaps, CoordinateViewOverridesTheOtherSwitchesAndMakesNoMap) {
    shadow_detail1 = shadow_detail2 = shadow_detail3 = 1;
    const V3d centre(0, 0.8, 0.5);
    place({body(centre, 0.2)});
    renderFrame();
    auto fract = [](double v) { return v - std::floor(v); };
    // Red rises along x, green along y, and both repeat every 3 units.
    for (double x : {-1.2, -0.6, 0.0, 0.6, 1.2, 1.8}) {
        const RGBA c = pixelAt(V3d(x, 1.1, 0));
        EXPECT_NEAR(c.r, fract((x + 1.5) / 3) * 255, 3) << "x " << x;
        EXPECT_NEAR(c.g, fract(2.6 / 3) * 255, 3) << "x " << x;
    }
    for (double y : {0.2, 0.6, 1.0, 1.4, 1.8}) {
        const RGBA c = pixelAt(V3d(-0.3, y, 0));
        EXPECT_NEAR(c.r, fract(1.2 / 3) * 255, 3) << "y " << y;
        EXPECT_NEAR(c.g, fract((y + 1.5) / 3) * 255, 3) << "y " << y;
    }
    // On the body blue falls with height: (3 - z) / 3.
    for (double a : {-kPi / 8, kPi / 8, kPi / 3}) {
        const V3d p = centre + V3d(0, -0.2 * std::cos(a), 0.2 * std::sin(a)) * 0.97;
        EXPECT_NEAR(pixelAt(p).b, (3 - p.z) / 3 * 255, 4) << "height " << p.z;
    }
    EXPECT_EQ(frameStateBreaches(), "");

    shadowMaps maps;
    drawWith(maps);
    EXPECT_EQ(maps.shadowTex, nullptr);
}

TEST_F(ShadowMaps, CoordinateViewRunsNoDepthPass) {
    place({body(V3d(0, 0.8, 0.5), 0.2)});
    shadowMaps maps;
    drawWith(maps);
    ASSERT_NE(maps.shadowTex, nullptr);
    const std::vector<float> before = mapDepths(maps.shadowTex, 512);
    place({body(V3d(-0.7, -0.4, 0.5), 0.2)});
    shadow_detail3 = 1;
    drawWith(maps);
    EXPECT_EQ(mapDepths(maps.shadowTex, 512), before);
    shadow_detail3 = 0;
    drawWith(maps);
    EXPECT_NE(mapDepths(maps.shadowTex, 512), before);
}

TEST_F(ShadowMaps, BodiesOutsideTheBoxCastNoShadow) {
    const V3d inside(-0.6, 0.8, 0.5), beyondY(0, 2.0, 0.5), beyondX(2.0, 0.8, 0.5);
    place({body(inside, 0.2), body(beyondY, 0.2), body(beyondX, 0.2)});
    renderFrame();
    EXPECT_NEAR(greyAt(V3d(inside.x, inside.y, 0)), kShadowGrey, 3);
    EXPECT_NEAR(greyAt(V3d(beyondY.x, beyondY.y, 0)), groundGrey(), 3);
    EXPECT_NEAR(greyAt(V3d(beyondX.x, beyondX.y, 0)), groundGrey(), 3);
}

TEST_F(ShadowMaps, ASmallWindowGivesTheSameShadowsAndMap) {
    // A body whose part of a 512-texel map lies right of a 400-pixel window.
    const V3d centre(1.1, 0.8, 0.5), elsewhere(-0.6, 0.8, 0.5);
    // Ground points inside and outside the shadow of radius 0.2.
    const V3d offsets[] = {V3d(0, 0, 0),   V3d(0.08, 0, 0), V3d(-0.08, 0, 0),  V3d(0, 0.1, 0),
                           V3d(0.3, 0, 0), V3d(-0.3, 0, 0), V3d(0.2, 0.25, 0), V3d(-0.2, -0.3, 0)};
    auto shadowed = [&]() {
        std::vector<double> grey;
        for (const V3d& d : offsets)
            grey.push_back(greyAt(V3d(centre.x, centre.y, 0) + d));
        return grey;
    };
    place({body(centre, 0.2)});
    std::vector<float> fullMap;
    {
        shadowMaps maps;
        drawWith(maps);
        fullMap = mapDepths(maps.shadowTex, 512);
    }
    renderFrame();
    const std::vector<double> full = shadowed();
    // The map of the last full-size frame holds no body there, so nothing of
    // the small window's shadow can come from it.
    place({body(elsewhere, 0.2)});
    renderFrame();

    resizeWindow(400, 300);
    ASSERT_LT(win_h, 512);
    place({body(centre, 0.2)});
    renderFrame(2);
    const std::vector<double> small = shadowed();
    for (size_t k = 0; k < full.size(); k++) {
        EXPECT_NEAR(small[k], full[k], 3) << "offset " << k;
        EXPECT_NEAR(full[k], k < 4 ? kShadowGrey : groundGrey(), 3) << "offset " << k;
    }
    shadowMaps maps;
    drawWith(maps);
    EXPECT_EQ(mapDepths(maps.shadowTex, 512), fullMap);
}

TEST_F(ShadowMaps, EverySwitchLeavesTheStateItFound) {
    place({body(V3d(0, 0.8, 0.5), 0.2)});
    const int switches[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    shadowMaps maps;
    for (const auto& on : switches) {
        SCOPED_TRACE(testing::Message() << "details " << on[0] << on[1] << on[2]);
        shadow_detail1 = on[0];
        shadow_detail2 = on[1];
        shadow_detail3 = on[2];
        const std::array<GLint, 4> viewport = viewportBox();
        drawWith(maps);
        EXPECT_EQ(viewportBox(), viewport);
        GLint read = -1, draw = -1, depthFunc = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        EXPECT_EQ(read, 0);
        EXPECT_EQ(draw, 0);
        EXPECT_EQ(depthFunc, GL_LESS);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(frameStateBreaches(), "");
    }
}

TEST_F(ShadowMaps, AGrazingLightIsHarmless) {
    bodyscene::expectGrazingLightHarmless(kTechniqueMaps);
}

} // namespace
