// The pixel probe in the running program, as a table of (view, pixel) and
// the facts that explain that pixel: a stripe of shadow acne at bias 0, the
// ground an eye inside the prisms sees lit under depth-pass counting, the
// double-dark squashed layers without the stencil and the single darkening
// with it, a lit pixel outside the shadow map under "Edge texels", and two
// decal blobs over one pixel. Each
// case checks the probe's pane and technique, and that the colour it read is
// the presented frame's at that pixel where the row an off-by-one read would
// take differs; the probe's lines use the words the snapshot tool prints.
// Also: picking by the armed click turns no camera; the pick and its cross
// stay at their point of their pane when the layout changes, the cross only
// while the "Probe" section shows; and the readout is not taken again while
// the view stays still.
#include "support/app_fixture.h"

#include "support/section_text.h"

#include "app/display.h"
#include "frame/compare.h"
#include "frame/view_setup.h"
#include "live/camera.h"
#include "measures/probe.h"
#include "measures/probe_pick.h"
#include "scene/world.h"
#include "sections/scenarios.h"
#include "shadows/lab.h"
#include "shadows/projected.h"
#include "ui/master.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

class Probe : public AppTest {
protected:
    void TearDown() override { probe_clear(); }
};

viewSetup scenarioView(const char* key) {
    return kScenarios[findScenario(key)].view;
}

// A ray-traced reference point of view: the bodies hang under a light 30
// degrees off overhead, seen from above; at bias 0 their lit tops shadow
// themselves in stripes.
viewSetup acneView() {
    viewSetup v;
    v.live.shadow_mode = kTechniqueMaps;
    v.live.light1Mat = lightRotation(30, 120);
    v.eye = {0.5f, -1.0f, 2.5f};
    v.pitch = -60;
    v.live.map_lab.bias = 0;
    return v;
}

// A view with the shadow lab's filter.
viewSetup withFilter(viewSetup v, int filter) {
    v.live.map_lab.filter = filter;
    return v;
}

viewSetup allSix(viewSetup v) {
    v.live.compare_mode = compare_all_six;
    return v;
}

// The view's technique in the right pane of "Side by side", the volumes on the left.
viewSetup onTheRight(viewSetup v) {
    v.live.compare_mode = compare_side_by_side;
    v.live.compare_against = v.live.shadow_mode;
    v.live.shadow_mode = kTechniqueVolumes;
    return v;
}

bool anyLine(const std::string& words) {
    const std::vector<std::string>& lines = probe_lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(words) != std::string::npos;
    });
}

struct probeCase {
    const char* what;
    viewSetup view;
    int x, y;      // window pixel, from the top left
    int pane;      // the pane it lies in
    int technique; // that pane's
    // How the readout opens: its verdict on what the pixel shows.
    const char* verdict;
    std::function<void(const probeFacts&)> explains;
};

TEST_F(Probe, TheFactsExplainThePixel) {
    const probeCase cases[] = {
        {"acne: at bias 0 a lit top shadows itself, stored just below the point",
         onTheRight(acneView()), 772, 10, 1, kTechniqueMaps, "In shadow: the filter's taps leave ",
         [](const probeFacts& f) {
             EXPECT_EQ(f.surface, probe_body);
             EXPECT_FALSE(f.shadowed);
             EXPECT_EQ(f.constantBias, 0.0f);
             const float below = f.mapCoords.z - f.stored;
             EXPECT_GT(below, 0.0f);
             EXPECT_LT(below, kStartDepthBias); // the start bias would lift it
             EXPECT_LT(f.filtered, 1.0f);
             EXPECT_TRUE(std::any_of(f.taps.begin(), f.taps.end(),
                                     [](const probeTap& t) { return !t.lit; }));
             EXPECT_TRUE(anyLine("map depth stored"));
             EXPECT_TRUE(anyLine("bias constant 0.00000"));
         }},
        {"a soft filter lists no taps, and says why",
         onTheRight(withFilter(acneView(), kFilterVsm)), 772, 10, 1, kTechniqueMaps,
         "Lit: VSM leaves it about 1.00 of the light",
         [](const probeFacts& f) {
             EXPECT_TRUE(f.softFilter);
             EXPECT_TRUE(f.taps.empty());
             EXPECT_TRUE(anyLine("map depth stored"));
             EXPECT_TRUE(anyLine("taps not listed: VSM"));
         }},
        {"PCSS at light size 0 is PCF 3 x 3: its nine taps",
         onTheRight(withFilter(acneView(), kFilterPcss)), 772, 10, 1, kTechniqueMaps,
         "In shadow: the filter's taps leave ",
         [](const probeFacts& f) {
             EXPECT_FALSE(f.softFilter);
             EXPECT_EQ(f.taps.size(), 9u);
         }},
        {"eye inside: depth-pass counts 0 on truly shadowed ground", scenarioView("eye-inside"),
         751, 213, 0, kTechniqueVolumes,
         "Lit: the stencil holds 0 here (depth-pass), so the darkening leaves it (the exact "
         "shadow: in shadow)",
         [](const probeFacts& f) {
             EXPECT_EQ(f.surface, probe_ground);
             EXPECT_TRUE(f.shadowed);
             EXPECT_FALSE(f.depthFail);
             EXPECT_EQ(f.count, 0);
             EXPECT_EQ(f.stencil, f.count); // what the GL counted, against the prisms
             ASSERT_FALSE(f.eyeInside.empty());
             EXPECT_TRUE(anyLine("count 0: the prism of body " + std::to_string(f.eyeInside[0]) +
                                 " you stand in was never entered"));
             EXPECT_TRUE(anyLine("stencil count 0 (depth-pass"));
         }},
        {"projected without the stencil: two layers darken twice",
         allSix(scenarioView("planar-layers")), 816, 150, 2, kTechniqueProjected,
         "In shadow: 2 squashed layers cover it",
         [](const probeFacts& f) {
             EXPECT_EQ(f.surface, probe_ground);
             ASSERT_EQ(f.layers.size(), 2u);
             // Each layer keeps 0.3 of what lay under it.
             EXPECT_NEAR(f.shown[0], f.litColour.x * 255 * 0.3 * 0.3, 2);
             EXPECT_TRUE(anyLine("layers 2"));
         }},
        {"projected with the stencil: the same two layers darken once",
         allSix(scenarioView("planar-layers")), 190, 449, 3, kTechniqueProjectedStencil,
         "In shadow: the stencil holds 2 here (2 layers)",
         [](const probeFacts& f) {
             ASSERT_EQ(f.layers.size(), 2u);
             EXPECT_EQ(f.stencil, 2);
             EXPECT_NEAR(f.shown[0], f.litColour.x * 255 * (1 - kShadowAlpha), 2);
             EXPECT_TRUE(anyLine("stencil count 2: the darkening went through once"));
         }},
        {"outside the map, lit, read from the clamped edge texel",
         onTheRight(scenarioView("grazing-light")), 720, 241, 1, kTechniqueMaps,
         "Lit: the filter's taps leave 1.00 of the light",
         [](const probeFacts& f) {
             EXPECT_EQ(f.surface, probe_ground);
             EXPECT_FALSE(f.shadowed);
             EXPECT_TRUE(f.outsideMap);
             EXPECT_EQ(f.outsideRule, kOutsideEdgeTexels);
             EXPECT_EQ(f.filtered, 1.0f);
             EXPECT_TRUE(f.clampedX != f.texelX || f.clampedY != f.texelY);
             EXPECT_TRUE(anyLine("outside the map: \"Edge texels\", clamped to the edge texel " +
                                 std::to_string(f.clampedX) + "," + std::to_string(f.clampedY)));
         }},
        {"decal: two blobs over the ground, their shares multiplied", scenarioView("decal-high"),
         284, 319, 0, kTechniqueDecal, "In shadow: 2 blobs over it leave ",
         [](const probeFacts& f) {
             EXPECT_EQ(f.surface, probe_ground);
             ASSERT_EQ(f.blobs.size(), 2u);
             // The blob texture's texels and mipmaps blur the shares a little.
             const double leaves = f.blobs[0].second * f.blobs[1].second;
             EXPECT_NEAR(f.shown[0], f.litColour.x * 255 * leaves, 0.05 * f.litColour.x * 255);
             EXPECT_TRUE(anyLine("blobs 2: body "));
         }},
    };
    // Each case on its own, so that one failed assertion skips no other case.
    for (const probeCase& c : cases)
        [&] {
            SCOPED_TRACE(c.what);
            applyView(c.view);
            probe_pick(c.x, c.y);
            renderFrame(1);
            const probeFacts* f = probe_facts();
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->pane, c.pane);
            EXPECT_EQ(f->technique, c.technique);
            ASSERT_GE(probe_lines().size(), 2u);
            EXPECT_EQ(probe_lines()[0].rfind(c.verdict, 0), 0u) << probe_lines()[0];
            EXPECT_EQ(probe_lines()[1].rfind("probe " + std::to_string(c.x) + "," +
                                                 std::to_string(c.y) + ": " +
                                                 pane_technique_name(c.technique) + ", ",
                                             0),
                      0u);
            // The pixel read is the presented one, and the row a read one off
            // in y would take shows another colour, so this case can tell them.
            const int row = glutGet(GLUT_WINDOW_HEIGHT) - 1 - c.y;
            const RGBA shown = framePixel(c.x, row), above = framePixel(c.x, row + 1);
            EXPECT_EQ((std::vector<int>{f->shown[0], f->shown[1], f->shown[2]}),
                      (std::vector<int>{shown.r, shown.g, shown.b}));
            EXPECT_FALSE(above.r == shown.r && above.g == shown.g && above.b == shown.b);
            c.explains(*f);
        }();
}

// The armed probe takes the next press in a pane: it picks that pixel, and
// neither the press nor its drag turns the camera; the next press turns it.
TEST_F(Probe, TheArmedClickPicksAndTurnsNoCamera) {
    // The section shows, and so does the cross; the pixel lies left of the panel.
    strip_master.explore.openOnly({"Probe"});
    strip_master.explore.open = true;
    probe_arm();
    renderFrame(2);
    const cameraFrame before = camera_orient;
    strip_master.mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 200);
    strip_master.motion(340, 240);
    strip_master.mouse(GLUT_LEFT_BUTTON, GLUT_UP, 340, 240);
    renderFrame(1);
    ASSERT_NE(probe_facts(), nullptr);
    EXPECT_EQ(probe_facts()->windowX, 300);
    EXPECT_EQ(probe_facts()->windowY, 200);
    // The cross's arms, clear of the pixel itself.
    const int row = glutGet(GLUT_WINDOW_HEIGHT) - 1 - 200;
    for (const RGBA& arm : {framePixel(304, row), framePixel(300, row + 4)}) {
        EXPECT_EQ(arm.r, 255);
        EXPECT_EQ(arm.g, 255);
        EXPECT_EQ(arm.b, 0);
    }
    EXPECT_EQ(camera_orient.back.x, before.back.x);
    EXPECT_EQ(camera_orient.back.z, before.back.z);
    strip_master.mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 200);
    strip_master.motion(340, 240);
    strip_master.mouse(GLUT_LEFT_BUTTON, GLUT_UP, 340, 240);
    EXPECT_NE(camera_orient.back.x, before.back.x);
    EXPECT_EQ(probe_facts()->windowX, 300); // a plain press picks nothing
    strip_master.explore.open = false;
}

bool yellow(const RGBA& c) {
    return c.r == 255 && c.g == 255 && c.b == 0;
}

// The cross's two arms right and above the picked pixel, where the frame
// last presented shows them or not.
bool crossShows(const probeFacts& f) {
    const int row = glutGet(GLUT_WINDOW_HEIGHT) - 1 - f.windowY;
    return yellow(AppTest::framePixel(f.windowX + 4, row)) &&
           yellow(AppTest::framePixel(f.windowX, row + 4));
}

// In "All six", a pick in the fifth pane stays in that pane and at the same
// share of its width and height while the panes move and shrink, the cross with it, when
// the panel is dragged wider or the window made smaller; the cross shows
// only while the "Probe" section does.
TEST_F(Probe, ThePickAndItsCrossStayAtTheirPointOfTheirPane) {
    viewSetup view = scenarioView("planar-layers");
    view.live.compare_mode = compare_all_six;
    applyView(view);
    strip_master.explore.openOnly({"Probe"});
    strip_master.explore.open = true;
    renderFrame(2);
    const int pane = 4;
    ASSERT_GT(frame_panes.size(), size_t(pane));
    const viewPane p = frame_panes[pane];
    // A third of the way across the pane and half way up, on the ground.
    const int x = p.x + p.width / 3, row = p.y + p.height / 2;
    probe_pick(x, glutGet(GLUT_WINDOW_HEIGHT) - 1 - row);
    renderFrame(2);
    ASSERT_NE(probe_facts(), nullptr);
    const probeFacts picked = *probe_facts();
    EXPECT_EQ(picked.pane, pane);
    EXPECT_EQ(picked.windowX, x);
    EXPECT_TRUE(crossShows(picked));

    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"the panel dragged wider", [] { strip_master.explore.dockWidth = 420; }},
        {"the window made smaller", [] { AppTest::resizeWindow(780, 640); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change();
        renderFrame(2);
        const probeFacts* f = probe_facts();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->pane, pane) << "the pick stays in its pane";
        EXPECT_EQ(f->technique, picked.technique);
        const viewPane& now = frame_panes[pane];
        const int nowRow = glutGet(GLUT_WINDOW_HEIGHT) - 1 - f->windowY;
        EXPECT_TRUE(f->windowX >= now.x && f->windowX < now.x + now.width && nowRow >= now.y &&
                    nowRow < now.y + now.height);
        // Still a third of the way across the pane and half way up.
        EXPECT_NEAR(f->windowX, now.x + now.width / 3, 1);
        EXPECT_NEAR(nowRow, now.y + now.height / 2, 1);
        EXPECT_TRUE(crossShows(*f)) << "the cross follows it";
    }
    // The section's header closed: the cross goes, the pick stays.
    strip_master.explore.openOnly({});
    renderFrame(2);
    ASSERT_TRUE(probe_active());
    EXPECT_FALSE(crossShows(*probe_facts()));
    strip_master.explore.openOnly({"Probe"});
    renderFrame(2);
    EXPECT_TRUE(crossShows(*probe_facts()));
    strip_master.explore.open = false;
    renderFrame(2);
    EXPECT_FALSE(crossShows(*probe_facts())) << "nor with the Explore window closed";
}

const exploreWindow::section& probeSection() {
    for (const exploreWindow::section& s : strip_master.explore.sections)
        if (s.title == "Probe")
            return s;
    ADD_FAILURE() << "no Probe section";
    return strip_master.explore.sections.front();
}

// With the "Probe" section showing, Ctrl+click picks directly and the section
// shows the readout; with the Explore window closed the same Ctrl+press turns
// the camera and picks nothing. The section starts closed.
TEST_F(Probe, CtrlClickPicksWhileTheSectionShows) {
    EXPECT_FALSE(probeSection().startOpen);
    strip_master.explore.open = false;
    renderFrame(1);
    const cameraFrame before = camera_orient;
    strip_master.mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 200, 300, GLUT_ACTIVE_CTRL);
    strip_master.motion(240, 340);
    strip_master.mouse(GLUT_LEFT_BUTTON, GLUT_UP, 240, 340, GLUT_ACTIVE_CTRL);
    EXPECT_FALSE(probe_active());
    EXPECT_NE(camera_orient.back.x, before.back.x);

    strip_master.explore.open = true;
    renderFrame(1);
    textOf(probeSection()); // the section drawn under its open header
    strip_master.mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 200, 300, GLUT_ACTIVE_CTRL);
    strip_master.mouse(GLUT_LEFT_BUTTON, GLUT_UP, 200, 300, GLUT_ACTIVE_CTRL);
    renderFrame(1);
    ASSERT_TRUE(probe_active());
    ASSERT_FALSE(probe_lines().empty());
    EXPECT_NE(textOf(probeSection()).find(probe_lines()[0]), std::string::npos);
    strip_master.explore.open = false;
}

// A reading is taken when the pick or the view changes, never again while
// the view stays still; another technique takes a new one.
TEST_F(Probe, ReadsOncePerChangeOfView) {
    applyView(viewSetup{}); // the animation off, the camera settled
    probe_pick(450, 500);
    renderFrame(1);
    const int first = probe_reading_count();
    renderFrame(3);
    EXPECT_EQ(probe_reading_count(), first);
    shadow_mode = kTechniqueMaps;
    renderFrame(1);
    EXPECT_EQ(probe_reading_count(), first + 1);
    EXPECT_EQ(probe_facts()->technique, kTechniqueMaps);
}

} // namespace
