// The scenarios in the running program: each one's picture shows what its
// note claims, checked for every scenario by flipping what the note says to
// flip and counting the pixels that change the way it says; the planar
// layers darken in the steps the note names; choosing a scenario in the
// Explore window sets the whole view, freezes the animation and shows the
// note, and Reset leaves the scenario (its note goes) but not the animation
// setting. The gallery page quotes every note as the program shows it.
#include "support/app_fixture.h"

#include "support/section_text.h"

#include "app/display.h"
#include "frame/compare.h"
#include "frame/move_player.h"
#include "frame/moves.h"
#include "frame/reset.h"
#include "live/camera.h"
#include "live/settings.h"
#include "scene/world.h"
#include "sections/reset_section.h"
#include "sections/scenarios.h"
#include "shadows/lab.h"
#include "support/strip_input.h"
#include "ui/master.h"
#include "ui/panel.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <imgui.h>

#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

exploreWindow& explore() {
    return strip_master.explore;
}

double grey(const unsigned char* p) {
    return (p[0] + p[1] + p[2]) / 3.0;
}

// A body's pixel: the bodies have colours, the ground and the sky are grey
// or blue-grey with channels close together.
bool coloured(const unsigned char* p) {
    return std::abs(p[0] - p[1]) + std::abs(p[1] - p[2]) > 40;
}

// The lit ground in a picture without shadows: grey and bright.
bool litGround(const unsigned char* p) {
    return !coloured(p) && grey(p) >= 60;
}

// Which pixels a comparison counts.
enum class pixels { all, bodies };

// The pixels of `after` at most half as bright as in `before` (and bright
// enough there to tell), as a fraction of the view.
double darkened(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after,
                pixels which) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < before.size(); i += 4)
        if (grey(&before[i]) > 20 && grey(&after[i]) < 0.5 * grey(&before[i]) &&
            (which == pixels::all || coloured(&before[i])))
            n++;
    return double(n) / (before.size() / 4);
}

// The soft scenarios' promised shares of the view, about half of what they
// measured: the VSM halos that a reduction of 0.5 darkens (1.7 %), and the
// wide penumbrae of the high bodies that PCF 5 x 5 leaves hard (0.9 %); and
// the share by which the acne scenario's bias-0 pane differs from its cured
// one, a tenth of its stripes (their false shadow, 2.4 % of the pixels facing
// the light against 0.1 %, is over 1 % of the pane).
const double kBleedingShare = 0.008, kContactShare = 0.004, kAcneShare = 0.001;
// The tori's share of the view that the bounding spheres darken besides
// their own shadows, about half of what it measured.
const double kToriShare = 0.01;
// The low flight's middle-box pane against its cascades' one: the edge
// texels' streak and the shadows the box misses far out (0.8 % of the pane),
// about half of it.
const double kLowFlightShare = 0.004;

// Two panes of one picture are rasterised at different window positions: a
// channel may differ by this much where the same surface is drawn.
const int kPaneRounding = 2;

// The share of pixels of two pictures of the same size that differ by more
// than kPaneRounding in a channel.
double differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) {
        bool differs = false;
        for (size_t k = i; k < i + 3; k++)
            differs = differs || std::abs(a[k] - b[k]) > kPaneRounding;
        n += differs;
    }
    return double(n) / (a.size() / 4);
}

exploreWindow::section& sectionTitled(const char* title) {
    for (exploreWindow::section& s : explore().sections)
        if (s.title == title)
            return s;
    ADD_FAILURE() << "no section " << title;
    return explore().sections.front();
}

// While one lives, where the Scenarios list starts, taken as its section
// draws; and a click on its entry i.
class listWatch {
public:
    exploreWindow::section& list = sectionTitled("Scenarios");
    float top = 0;

    listWatch() {
        list.draw = [this] {
            top = ImGui::GetCursorScreenPos().y;
            draw();
        };
    }
    ~listWatch() { list.draw = draw; }
    listWatch(const listWatch&) = delete;
    listWatch& operator=(const listWatch&) = delete;

    // A press and a release in the middle of entry i's row, a frame each.
    void click(int i) const {
        const float step = stripFontSize() + ImGui::GetStyle().ItemSpacing.y;
        const int x = int(explore().area.left + explore().area.width / 2);
        const int y = int(top + float(i) * step + stripFontSize() / 2);
        ASSERT_LT(float(y), explore().area.top + explore().area.height) << "the entry shows";
        strip_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
        AppTest::renderFrame(1);
        strip_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
        AppTest::renderFrame(1);
    }

private:
    const std::function<void()> draw = list.draw;
};

} // namespace

class Scenarios : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        explore().open = false;
        scenario_chosen = -1;
    }
    void TearDown() override {
        explore().open = false;
        scenario_chosen = -1;
    }
    // The 3D view of the first frame after a set-up.
    std::vector<unsigned char> shot(const viewSetup& view) {
        applyView(view);
        renderFrame(1);
        return viewportPixels();
    }
    // The same after a change to the set-up.
    std::vector<unsigned char> shot(viewSetup view, const std::function<void(viewSetup&)>& change) {
        change(view);
        return shot(view);
    }
    // The panes of a shot whose viewport's width is split in count: pixel i
    // of one the same point of the view as pixel i of another (the
    // remainder columns of the right pane left out).
    std::vector<std::vector<unsigned char>> panesOf(const std::vector<unsigned char>& all,
                                                    int count) {
        const std::array<GLint, 4> box = viewportBox();
        const int w = box[2], h = box[3], width = w / count;
        std::vector<std::vector<unsigned char>> each(static_cast<size_t>(count));
        for (int y = 0; y < h; y++) {
            const unsigned char* row = &all[size_t(y) * w * 4];
            for (int i = 0; i < count; i++)
                each[size_t(i)].insert(each[size_t(i)].end(), row + i * width * 4,
                                       row + (i + 1) * width * 4);
        }
        return each;
    }
    // The left and right panes of a side-by-side shot.
    std::array<std::vector<unsigned char>, 2> panes(const std::vector<unsigned char>& both) {
        std::vector<std::vector<unsigned char>> sides = panesOf(both, 2);
        return {std::move(sides[0]), std::move(sides[1])};
    }
};

TEST_F(Scenarios, EachPictureShowsWhatItsNoteSays) {
    // For every scenario, what its note says to flip (or, for a failure with
    // no switch to flip, the technique that gets it right), from the
    // scenario's own picture or from an earlier flip, and the change the note
    // promises: the share of the view that darkens or lightens from one
    // picture to the other, or two panes that differ and then match.
    using change = std::function<void(viewSetup&)>;
    const change asChosen = [](viewSetup&) {};
    const change volumes = [](viewSetup& v) { v.live.shadow_mode = kTechniqueVolumes; };
    const change outsideLit = [](viewSetup& v) { v.live.map_lab.outside = kOutsideLit; };
    const change stencil = [](viewSetup& v) { v.live.shadow_mode = kTechniqueProjectedStencil; };
    enum class promise { darkens, lightens, panesMatch };
    const struct {
        const char* key;
        const char* claim;
        change from, to;
        promise expect;
        pixels which;
        double atLeast; // the share that changes, or for panesMatch that differs at first
    } cases[] = {
        {"eye-inside", "depth-pass misses the prisms around the eye; depth-fail darkens them",
         asChosen, [](viewSetup& v) { v.live.shadow_detail2 = 1; }, promise::darkens, pixels::all,
         0.10},
        {"grazing-light", "the edge texels' streaks go when outside the map is lit", asChosen,
         outsideLit, promise::lightens, pixels::all, 0.03},
        {"grazing-light", "the true shadows run on past the map's edge, not to the horizon",
         outsideLit, volumes, promise::darkens, pixels::all, 0.01},
        {"grazing-light", "the true shadows light ground that the streaks darken", asChosen,
         volumes, promise::lightens, pixels::all, 0.025},
        {"grazing-light", "the bodies shadow themselves in bands that the exact volumes lack",
         asChosen, volumes, promise::lightens, pixels::bodies, 0.0004},
        {"low-map", "with \"High\" on both sides the two panes match", asChosen,
         [](viewSetup& v) { v.live.shadowmap_res = kResolutionHigh; }, promise::panesMatch,
         pixels::all, 0.005},
        {"outside-map", "bodies outside the map's box cast shadows only under Shadow Volumes",
         asChosen, volumes, promise::darkens, pixels::all, 0.003},
        {"outside-map", "the edge texels' streaks are dark where Shadow Volumes see no shadow",
         asChosen, volumes, promise::lightens, pixels::all, 0.05},
        {"planar-layers", "without the stencil, overlapping layers darken again", asChosen, stencil,
         promise::lightens, pixels::all, 0.01},
        {"planar-layers", "the pixels counted exactly twice stay bright", stencil,
         [](viewSetup& v) {
             v.live.shadow_mode = kTechniqueProjectedStencil;
             v.live.shadow_detail1 = 1;
         },
         promise::lightens, pixels::all, 0.01},
        {"decal-high", "the high bodies' true shadows fall on the bodies below", asChosen, volumes,
         promise::darkens, pixels::bodies, 0.003},
        {"light-bleeding", "the halos go dark with the light-bleeding reduction raised", asChosen,
         [](viewSetup& v) { v.live.map_lab.bleedingReduction = 0.5f; }, promise::darkens,
         pixels::all, kBleedingShare},
        {"contact-hardening", "PCF's even blur makes the high bodies' wide soft shadows hard",
         asChosen, [](viewSetup& v) { v.live.map_lab.filter = kFilterPcf5; }, promise::darkens,
         pixels::all, kContactShare},
        {"acne",
         "with the normal offset and the slope bias set, bias 0's pane matches the cured one",
         asChosen,
         [](viewSetup& v) {
             v.live.map_lab.normalOffset = kAdvisedNormalOffset;
             v.live.map_lab.slopeBias = kAdvisedSlopeBias;
         },
         promise::panesMatch, pixels::all, kAcneShare},
        {"low-flight", "with four cascades set, the middle's pane matches the cascades' one",
         asChosen,
         [](viewSetup& v) {
             v.live.map_lab.covers = kCoversCascades;
             v.live.map_lab.cascades = kMaxCascades;
         },
         promise::panesMatch, pixels::all, kLowFlightShare},
        {"tori-holes", "the bounding spheres' discs fill the holes and reach past the rings",
         asChosen, [](viewSetup& v) { v.live.volume_lab.source = kVolumesFromSphere; },
         promise::darkens, pixels::all, kToriShare},
    };
    for (int i = 0; i < kScenarioCount; i++) {
        bool checked = false;
        for (const auto& c : cases)
            checked = checked || findScenario(c.key) == i;
        EXPECT_TRUE(checked) << kScenarios[i].key << ": its note is checked";
    }
    // The panes' labels name their techniques and resolutions, not what the
    // notes speak of.
    void (*labels)() = strip_master.overlay;
    strip_master.overlay = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.claim);
        const int index = findScenario(c.key);
        ASSERT_GE(index, 0);
        const std::vector<unsigned char> before = shot(kScenarios[index].view, c.from);
        const std::vector<unsigned char> after = shot(kScenarios[index].view, c.to);
        switch (c.expect) {
        case promise::darkens:
            EXPECT_GE(darkened(before, after, c.which), c.atLeast);
            break;
        case promise::lightens:
            EXPECT_GE(darkened(after, before, c.which), c.atLeast);
            break;
        case promise::panesMatch: {
            // The first pane, which draws with the live settings the flip
            // changes, against the last, which the note says it comes to match.
            const viewSetup& v = kScenarios[index].view;
            const int count =
                v.live.compare_mode == compare_lab_variants ? int(v.live.lab_variants.size()) : 2;
            const auto beforePanes = panesOf(before, count), afterPanes = panesOf(after, count);
            EXPECT_GE(differing(beforePanes.front(), beforePanes.back()), c.atLeast)
                << "the panes differ at first";
            EXPECT_EQ(differing(afterPanes.front(), afterPanes.back()), 0) << "then they match";
            break;
        }
        }
    }
    strip_master.overlay = labels;
}

TEST_F(Scenarios, TheGalleryPageQuotesEachNameAndNote) {
    std::ifstream file(UMBRARIUM_GALLERY);
    ASSERT_TRUE(file) << "no " << UMBRARIUM_GALLERY;
    std::stringstream gallery;
    gallery << file.rdbuf();
    for (int i = 0; i < kScenarioCount; i++) {
        const std::string row =
            std::string("| **") + kScenarios[i].name + "**: " + kScenarios[i].note + " | ";
        EXPECT_NE(gallery.str().find(row), std::string::npos) << kScenarios[i].key;
    }
}

TEST_F(Scenarios, TheDecalAndTheVolumesSideBySideShowTheSameViewDarkenedDifferently) {
    const viewSetup view = kScenarios[findScenario("decal-high")].view;
    ASSERT_EQ(view.live.compare_mode, compare_side_by_side);
    ASSERT_EQ(view.live.shadow_mode, kTechniqueDecal);
    ASSERT_EQ(view.live.compare_against, kTechniqueVolumes);
    // The two panes split the viewport's width: the same camera in each.
    const auto [left, right] = panes(shot(view));
    EXPECT_GE(darkened(left, right, pixels::bodies), 0.003)
        << "on the right, the high bodies darken the bodies below them";
}

TEST_F(Scenarios, TheCoarseMapsShadowsMissTheFineMapsOutlineByBlocks) {
    const viewSetup low = kScenarios[findScenario("low-map")].view;
    ASSERT_EQ(low.live.compare_mode, compare_side_by_side);
    ASSERT_EQ(low.live.shadow_mode, kTechniqueMaps);
    ASSERT_EQ(low.live.compare_against, kTechniqueMaps);
    ASSERT_EQ(low.live.shadowmap_res, kResolutionLow);
    ASSERT_EQ(low.live.compare_against_resolution, kResolutionHigh);
    // The left panes at each strip resolution, the scenario's right pane at
    // "High", and the left pane without shadows; without the panes' labels,
    // which name the right pane's resolution and so differ in size.
    void (*labels)() = strip_master.overlay;
    strip_master.overlay = nullptr;
    // Named, not bound as a pair: a lambda below reads the right pane, and a
    // structured binding may be captured only from C++20 on.
    const std::array<std::vector<unsigned char>, 2> lowAndHigh = panes(shot(low));
    const std::vector<unsigned char>&lowShot = lowAndHigh[0], &highShot = lowAndHigh[1];
    const std::vector<unsigned char>
        medShot = panes(shot(low, [](viewSetup&v) { v.live.shadowmap_res = kResolutionMed; }))[0],
        highLeft = panes(shot(low, [](viewSetup&v) { v.live.shadowmap_res = kResolutionHigh; }))[0],
        lit = panes(shot(low, [](viewSetup&v) { v.live.shadow_mode = kTechniqueNone; }))[0];
    // Lit ground pixels whose shadow a map gets wrong against the 512 x 512
    // map's, as a share of that map's shadows on the ground.
    auto wrong = [&](const std::vector<unsigned char>& map) {
        int missed = 0, shadowed = 0;
        for (size_t i = 0; i < lit.size(); i += 4) {
            if (!litGround(&lit[i]))
                continue;
            const bool fineDark = grey(&highShot[i]) < 0.6 * grey(&lit[i]);
            const bool mapDark = grey(&map[i]) < 0.6 * grey(&lit[i]);
            shadowed += fineDark;
            missed += fineDark != mapDark;
        }
        return shadowed ? double(missed) / shadowed : 1.0;
    };
    EXPECT_GT(wrong(lowShot), 0.15) << "blocks of a tenth of a unit";
    EXPECT_GT(wrong(lowShot), 2 * wrong(medShot)) << "texels 4 times as wide";
    EXPECT_EQ(wrong(highLeft), 0) << "\"High\" on the left, the two panes match";
    strip_master.overlay = labels;
}

TEST_F(Scenarios, PlanarLayersDarkenInStepsAndTheStencilEvensThem) {
    const viewSetup layers = kScenarios[findScenario("planar-layers")].view;
    const std::vector<unsigned char>
        layered = shot(layers),
        lit = shot(layers, [](viewSetup&v) { v.live.shadow_mode = kTechniqueNone; }),
        even = shot(layers, [](viewSetup&v) { v.live.shadow_mode = kTechniqueProjectedStencil; }),
        twice = shot(layers, [](viewSetup&v) {
            v.live.shadow_mode = kTechniqueProjectedStencil;
            v.live.shadow_detail1 = 1;
        });
    // Ground pixels, by how many layers darken them: each keeps 0.3.
    int two = 0, more = 0, evenOnes = 0, brightTwice = 0;
    for (size_t i = 0; i < lit.size(); i += 4) {
        if (!litGround(&lit[i]))
            continue;
        const double g = grey(&lit[i]);
        const double kept = grey(&layered[i]) / g;
        const bool twoLayers = std::fabs(kept - 0.09) < 0.03;
        two += twoLayers;
        more += kept < 0.05;
        if (kept < 0.5)
            evenOnes += std::fabs(grey(&even[i]) / g - 0.2) < 0.03;
        if (twoLayers)
            brightTwice += std::fabs(grey(&twice[i]) - g) < 3;
    }
    EXPECT_GT(two, 2000) << "a body's near and far side: two layers";
    EXPECT_GT(more, 500) << "overlapping shadows: three layers or more";
    EXPECT_GT(evenOnes, (two + more) * 9 / 10) << "the stencil darkens each shadow once";
    EXPECT_GT(brightTwice, two * 9 / 10) << "pixels counted twice stay bright";
}

TEST_F(Scenarios, TheListHoldsStillUnderThePointerWhileItsScenariosAreClicked) {
    const listWatch list;
    // The sections open as they start but Compare (Timings above the list
    // among them, Compare's controls would push the list's last entry below
    // the window) in the panel's first width; in its narrowest, where the
    // lab's line wraps, Timings alone above the list, so that the whole list
    // shows.
    const struct {
        float width;
        std::vector<std::string> open;
    } panels[] = {{0, {"Timings", "Scenarios", "Reset"}},
                  {exploreWindow::kMinWidth, {"Timings", "Scenarios"}}};
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.width);
        explore().dockWidth = panel.width;
        explore().openOnly(panel.open);
        explore().open = true;
        renderFrame(2);
        const float top = list.top;
        // Down the list and back up: each click changes the view, the lab
        // among it, from that of the scenario before.
        std::vector<int> order;
        for (int i = 0; i < kScenarioCount; i++)
            order.push_back(i);
        for (int i = kScenarioCount - 2; i >= 0; i--)
            order.push_back(i);
        for (int i : order) {
            SCOPED_TRACE(kScenarios[i].key);
            if (!scenarioRefusal(i).empty())
                continue;
            list.click(i);
            EXPECT_EQ(scenario_chosen, i) << "the click landed on its own entry";
            EXPECT_EQ(list.top, top) << "the list is where it was";
            renderFrame(1);
            EXPECT_EQ(list.top, top) << "and stays there";
        }
        explore().open = false;
        renderFrame(1);
    }
}

TEST_F(Scenarios, AClickInTheListSetsTheWholeViewHoldsItStillAndShowsTheNote) {
    const listWatch watch;
    const exploreWindow::section& list = watch.list;
    for (int i : {findScenario("planar-layers"), findScenario("eye-inside")}) {
        SCOPED_TRACE(kScenarios[i].key);
        // Away from every scenario: animated, the light turned, the eye moved.
        model_anim = kAnimationFast;
        light1Mat = lightRotation(50, 10);
        camera = qel::Vector3dT<float>(2, -3, 1);
        explore().open = true;
        renderFrame(2);
        watch.click(i);
        EXPECT_EQ(scenario_chosen, i);
        EXPECT_EQ(model_anim, kAnimationOff) << "the scenario holds the bodies still";
        EXPECT_NE(textOf(list).find(kScenarios[i].note), std::string::npos) << "its note shows";
        explore().open = false;
        renderFrame(1);
        const std::vector<unsigned char> chosen = viewportPixels();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        renderFrame(1);
        EXPECT_EQ(viewportPixels(), chosen) << "nothing moves";
        EXPECT_EQ(chosen, shot(kScenarios[i].view)) << "the frame is the scenario's own";

        // Reset leaves the scenario, not the animation it set.
        main_keyboard('r', 0, 0);
        camera_keyboardUp('r', 0, 0);
        EXPECT_EQ(scenario_chosen, -1);
        EXPECT_EQ(model_anim, kAnimationOff);
        EXPECT_EQ(textOf(list).find(kScenarios[i].note), std::string::npos) << "the note goes";
    }
}

TEST_F(Scenarios, AScenarioThatFliesPlaysItsMoveFromItsOwnView) {
    // Each frame after the choice is the next step of the scenario's move from
    // its view, the camera as the move's own maths puts it; a still
    // scenario plays nothing.
    for (int i = 0; i < kScenarioCount; i++) {
        const scenario& s = kScenarios[i];
        SCOPED_TRACE(s.key);
        chooseScenario(i);
        if (!s.move) {
            EXPECT_EQ(move_playing(), -1);
            continue;
        }
        const int move = scriptedMoveNamed(s.move);
        ASSERT_GE(move, 0) << "its move is one of the scripted ones";
        EXPECT_EQ(move_playing(), move);
        constexpr int kFrames = 5;
        renderFrame(kFrames);
        const viewSetup expected = moveView(move, s.view, kFrames - 1);
        for (int axis = 0; axis < 3; axis++)
            EXPECT_NEAR(camera[axis], expected.eye[axis], 1e-4) << "axis " << axis;
        EXPECT_GT(qel::length(camera - s.view.eye), 0.01f) << "the camera has flown";
        EXPECT_EQ(live_settings, s.view.live) << "nothing but the camera and the light moves";
        stop_move();
    }
}
