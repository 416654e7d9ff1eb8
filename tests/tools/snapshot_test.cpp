// The snapshot executable, run as its own process: its PNGs are whole-window
// pictures of 900 x 750 whose 3D view shows what the program draws (shadow
// volumes darken the ground under the bodies and leave open ground alone,
// fixed animation steps move the bodies the same way every run), the
// Explore window docked beside the view is the program's own, and a bad
// option ends it with one line on stderr and a failing status.
#include "support/app_fixture.h"
#include "support/tool_run.h"

#include "app/display.h"
#include "frame/techniques.h"
#include "frame/view_setup.h"
#include "live/camera.h"
#include "scene/world.h"
#include "sections/scenarios.h"
#include "tools/snapshot_options.h"
#include "ui/explore.h"
#include "ui/master.h"
#include "ui/panel.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <imgui.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using V3d = qel::Vector3dT<double>;

const int kWidth = 900, kHeight = 750;
// The lit ground under the overhead light: 0.6 grey times 0.1 + 0.8.
const int kGroundGrey = 138;
// A shadow volume's darkening keeps a fifth of the colour.
const int kShadowedGrey = 28;
const int kTolerance = 3;
// Window pixels kept clear of the viewport's edges when a point is sampled.
const int kMargin = 3;
// A line of sight counts as clear of a body when it passes this many radii
// from its centre: the drawn sphere is a polygon, a little off the true one.
const double kClearance = 1.1;

// Runs the snapshot executable with args; its output streams go through files.
toolRun runSnapshot(const scratchDir& dir, const std::vector<std::string>& args) {
    std::string command = "'" UMBRARIUM_SNAPSHOT "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    return runCommand(command, dir.path);
}

bool exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; i++)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The PNG signature and the header chunk: width, height, 8 bits, RGB.
::testing::AssertionResult pngHeaderOf(const std::string& path, int width, int height) {
    const std::string bytes = slurp(path);
    const std::string signature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 33 || bytes.compare(0, 8, signature) != 0)
        return ::testing::AssertionFailure() << path << " does not start with a PNG signature";
    if (bytes.compare(12, 4, "IHDR") != 0)
        return ::testing::AssertionFailure() << path << " has no IHDR chunk first";
    const uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
    const int depth = static_cast<unsigned char>(bytes[24]);
    const int colourType = static_cast<unsigned char>(bytes[25]);
    if (int(w) != width || int(h) != height || depth != 8 || colourType != 2)
        return ::testing::AssertionFailure()
               << path << " is " << w << " x " << h << ", depth " << depth << ", colour type "
               << colourType << "; expected " << width << " x " << height << " 8-bit RGB";
    return ::testing::AssertionSuccess();
}

// A decoded snapshot; pixels addressed in window coordinates, from the bottom left.
struct picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb; // rows top first, as in the file

    explicit picture(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (data) {
            rgb.assign(data, data + size_t(width) * height * 3);
            stbi_image_free(data);
        }
    }
    // Decoded, at the window's size.
    bool whole() const {
        return width == kWidth && height == kHeight && rgb.size() == size_t(kWidth) * kHeight * 3;
    }
    RGBA at(int x, int y) const {
        const unsigned char* p = &rgb[(size_t(height - 1 - y) * width + x) * 3];
        return RGBA{p[0], p[1], p[2], 255};
    }
    // The w x h rectangle at window pixel (x, y), RGBA rows bottom first, as
    // the running program's frameArea reads its frame.
    std::vector<unsigned char> area(int x, int y, int w, int h) const {
        std::vector<unsigned char> out;
        for (int row = y; row < y + h; row++)
            for (int column = x; column < x + w; column++) {
                const unsigned char* p = &rgb[(size_t(height - 1 - row) * width + column) * 3];
                out.insert(out.end(), {p[0], p[1], p[2], 255});
            }
        return out;
    }
};

int grey(const RGBA& c) {
    return (c.r + c.g + c.b) / 3;
}

// Pixels of shot's w x h rectangle at window pixel (x, y) that differ by more
// than kTolerance from rgba, that rectangle's pixels (or a wider one's of the
// same width, from the same bottom row) as RGBA rows bottom first.
int differingInRectangle(const picture& shot, const std::vector<unsigned char>& rgba, int x, int y,
                         int w, int h) {
    int differing = 0;
    for (int row = 0; row < h; row++)
        for (int column = 0; column < w; column++) {
            const RGBA a = shot.at(x + column, y + row);
            const unsigned char* b = &rgba[(size_t(row) * w + column) * 4];
            differing +=
                std::abs(a.r - b[0]) + std::abs(a.g - b[1]) + std::abs(a.b - b[2]) > kTolerance;
        }
    return differing;
}

} // namespace

class Snapshot : public AppTest {
protected:
    scratchDir dir;

    // Renders args into name and checks the run and the file's header.
    void render(const std::string& name, std::vector<std::string> args) {
        args.push_back("--output");
        args.push_back(dir.file(name));
        toolRun r = runSnapshot(dir, args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        ASSERT_TRUE(pngHeaderOf(dir.file(name), kWidth, kHeight));
    }

    int stripHeight() const { return strip_master.panel->height(); }

    // The window pixel of a world point, if it lies well inside the 3D view.
    bool inView(const V3d& p, int* x, int* y) {
        const V3d w = worldToWindow(p);
        *x = int(std::floor(w.x));
        *y = int(std::floor(w.y));
        return *x >= kMargin && *x < kWidth - kMargin && *y >= stripHeight() + kMargin &&
               *y < kHeight - kMargin;
    }

    // Whether the eye sees the ground point past every body.
    bool unobstructed(const V3d& ground) const {
        const V3d eye(camera);
        const V3d d = ground - eye;
        for (const drawObject& o : mainObject->objects) {
            const double t = std::fmin(1, std::fmax(0, qel::dot(o.pos - eye, d) / qel::dot(d, d)));
            if (qel::length(eye + d * t - o.pos) < o.radius * kClearance)
                return false;
        }
        return true;
    }
    // Window pixels of the ground points right under the bodies that the
    // camera sees past every body.
    std::vector<std::pair<int, int>> shadowSpots() {
        std::vector<std::pair<int, int>> spots;
        for (const drawObject& o : mainObject->objects) {
            int x, y;
            const V3d below(o.pos.x, o.pos.y, 0);
            if (inView(below, &x, &y) && unobstructed(below))
                spots.emplace_back(x, y);
        }
        return spots;
    }
};

TEST_F(Snapshot, ShadowVolumesDarkenTheGroundUnderTheBodiesAndNowhereElse) {
    ASSERT_NO_FATAL_FAILURE(render("none.png", {"--technique", "none"}));
    ASSERT_NO_FATAL_FAILURE(render("volumes.png", {"--technique", "volumes"}));
    const picture none(dir.file("none.png")), volumes(dir.file("volumes.png"));
    ASSERT_TRUE(none.whole());
    ASSERT_TRUE(volumes.whole());

    // Under every body whose shadow spot is in view, with the light overhead.
    const std::vector<std::pair<int, int>> spots = shadowSpots();
    for (auto [x, y] : spots) {
        EXPECT_NEAR(grey(none.at(x, y)), kGroundGrey, kTolerance) << "at " << x << ", " << y;
        EXPECT_NEAR(grey(volumes.at(x, y)), kShadowedGrey, kTolerance) << "at " << x << ", " << y;
    }
    EXPECT_GE(spots.size(), 10u) << "too few shadow spots in view to compare";

    // Open ground well away from every shadow: the same lit grey in both.
    for (const V3d& ground : {V3d(-0.8, 0.5, 0), V3d(1.8, 1.5, 0), V3d(0.3, 4.0, 0)}) {
        int cx, cy;
        ASSERT_TRUE(inView(ground, &cx, &cy));
        for (int y = cy - 3; y <= cy + 3; y++)
            for (int x = cx - 3; x <= cx + 3; x++) {
                EXPECT_TRUE(greyNear(none.at(x, y), kGroundGrey)) << "at " << x << ", " << y;
                EXPECT_TRUE(colorNear(volumes.at(x, y), none.at(x, y), 1))
                    << "at " << x << ", " << y;
            }
    }

    // Shadows only ever darken: no pixel of the 3D view is brighter with them,
    // and a good part of it is much darker.
    int darker = 0, brighter = 0;
    for (int y = stripHeight(); y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            const RGBA a = none.at(x, y), b = volumes.at(x, y);
            brighter += b.r > a.r + 1 || b.g > a.g + 1 || b.b > a.b + 1;
            darker += grey(b) < grey(a) - 50;
        }
    EXPECT_EQ(brighter, 0);
    EXPECT_GT(darker, 5000);

    // The strip is in the picture: its background at the bottom right corner.
    const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    const RGBA stripColour{int(bg.x * 255 + 0.5f), int(bg.y * 255 + 0.5f), int(bg.z * 255 + 0.5f),
                           -1};
    EXPECT_TRUE(colorNear(none.at(kWidth - 3, 2), stripColour));
    EXPECT_TRUE(colorNear(volumes.at(kWidth - 3, 2), stripColour));
}

TEST_F(Snapshot, ASplitViewShowsEachTechniqueInItsPaneWhicheverSideItIsOn) {
    const std::vector<std::string> scene = {"--light-tilt", "30",      "--light-turn",
                                            "120",          "--steps", "60"};
    std::vector<std::string> volumesLeft = {"--compare", "side",      "--technique",
                                            "volumes",   "--against", "maps"};
    std::vector<std::string> mapsLeft = {"--compare", "Side by side", "--technique",
                                         "maps",      "--against",    "volumes"};
    volumesLeft.insert(volumesLeft.end(), scene.begin(), scene.end());
    mapsLeft.insert(mapsLeft.end(), scene.begin(), scene.end());
    ASSERT_NO_FATAL_FAILURE(render("volumes-left.png", volumesLeft));
    ASSERT_NO_FATAL_FAILURE(render("maps-left.png", mapsLeft));
    const picture a(dir.file("volumes-left.png")), b(dir.file("maps-left.png"));
    ASSERT_TRUE(a.whole());
    ASSERT_TRUE(b.whole());
    // The two panes of 450 columns; the labels' rows at the top are left
    // out, as their figures are each run's own.
    const int kPane = kWidth / 2, kLabelRows = 30;
    int differing = 0, betweenTechniques = 0;
    for (int y = stripHeight(); y < kHeight - kLabelRows; y++)
        for (int x = 0; x < kPane; x++) {
            differing += !colorNear(a.at(x, y), b.at(x + kPane, y), 0);
            differing += !colorNear(a.at(x + kPane, y), b.at(x, y), 0);
            betweenTechniques += !colorNear(a.at(x, y), a.at(x + kPane, y), 8);
        }
    // At another offset in the window the same triangles' edges may round to
    // another pixel here and there; a wrong technique or view would differ
    // in thousands.
    const int kEdgePixels = 200;
    EXPECT_LE(differing, kEdgePixels) << "a technique's pane is the same on either side";
    EXPECT_GT(betweenTechniques, 1000) << "the two techniques' shadows differ";
}

TEST_F(Snapshot, AnimationStepsMoveTheBodiesAlikeInEveryRun) {
    const int kSteps = 20;
    const std::vector<std::string> stepped = {"--technique", "volumes", "--steps",
                                              std::to_string(kSteps)};
    ASSERT_NO_FATAL_FAILURE(render("first.png", stepped));
    ASSERT_NO_FATAL_FAILURE(render("second.png", stepped));
    ASSERT_NO_FATAL_FAILURE(render("hanging.png", {"--technique", "volumes"}));
    const picture first(dir.file("first.png")), second(dir.file("second.png")),
        hanging(dir.file("hanging.png"));
    ASSERT_TRUE(first.whole());
    ASSERT_TRUE(second.whole());
    ASSERT_TRUE(hanging.whole());

    // The 3D view is the same to the bit; only the strip's frame-rate readout may differ.
    int differing = 0, moved = 0;
    for (int y = stripHeight(); y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            const RGBA a = first.at(x, y), b = second.at(x, y), c = hanging.at(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
            moved += a.r != c.r || a.g != c.g || a.b != c.b;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(moved, 1000);

    // The shadows lie under the bodies as these fixed steps leave them.
    for (int i = 0; i < kSteps; i++)
        for (drawObject& o : mainObject->objects)
            o.animate(mainObject->groundHeight, kStepSeconds);
    const std::vector<std::pair<int, int>> spots = shadowSpots();
    for (auto [x, y] : spots)
        EXPECT_NEAR(grey(first.at(x, y)), kShadowedGrey, kTolerance) << "at " << x << ", " << y;
    EXPECT_GE(spots.size(), 5u) << "too few shadow spots in view to compare";
}

// A picture along a move is the view the move has reached: "slide" at half
// a unit a second puts the start eye a quarter unit right after 30 steps of
// 1/60 s, which --eye draws alike to the bit; with --accuracy each pane's
// flicker between the last two steps follows its figures, none for "None",
// some for the coarse map.
TEST_F(Snapshot, AlongAMoveThePictureIsTheStepsViewAndTheFlickerIsPrinted) {
    ASSERT_NO_FATAL_FAILURE(render("moved.png", {"--technique", "maps", "--resolution", "Low",
                                                 "--move", "slide", "--move-step", "30"}));
    ASSERT_NO_FATAL_FAILURE(render(
        "placed.png", {"--technique", "maps", "--resolution", "Low", "--eye", "0.55,-1.5,1"}));
    const picture moved(dir.file("moved.png")), placed(dir.file("placed.png"));
    ASSERT_TRUE(moved.whole());
    ASSERT_TRUE(placed.whole());
    int differing = 0;
    for (int y = stripHeight(); y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) {
            const RGBA a = moved.at(x, y), b = placed.at(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(differing, 0);

    const struct {
        const char* technique;
        const char* line; // the start of the pane's flicker line
        bool some;        // a figure above 0
    } cases[] = {
        {"none", "None: flicker 0.00 % of ", false},
        {"maps", "Shadow Maps: flicker ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.technique);
        toolRun r =
            runSnapshot(dir, {"--technique", c.technique, "--resolution", "Low", "--steps", "60",
                              "--move", "slide", "--accuracy", "-o", dir.file("f.png")});
        ASSERT_EQ(r.status, 0) << r.err;
        const size_t at = r.out.find(c.line);
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_NE(r.out.find("from step 59 to 60 of \"slide\"", at), std::string::npos) << r.out;
        double percent = -1;
        ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find("flicker ", at), "flicker %lf", &percent),
                  1);
        EXPECT_EQ(percent > 0, c.some) << r.out;
    }
}

TEST(SnapshotCommandLine, ListingTheScenariosPrintsTheirKeysOneALine) {
    scratchDir dir;
    toolRun r = runSnapshot(dir, {"--list-scenarios"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (int i = 0; i < kScenarioCount; i++)
        expected += std::string(kScenarios[i].key) + "\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
}

TEST(SnapshotCommandLine, ListingTheTechniquesPrintsTheStripsKeysOneALineInItsOrder) {
    scratchDir dir;
    toolRun r = runSnapshot(dir, {"--list-techniques"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Each key as --technique takes it, for the strip's list entry by entry.
    std::string expected;
    for (int t = 0; t < kStripTechniqueCount; t++) {
        expected += std::string(kTechniques[t].key) + "\n";
        EXPECT_STREQ(kTechniques[t].name, shadow_mode_names[t]);
    }
    EXPECT_EQ(r.out, expected);
    EXPECT_EQ(r.err, "");
}

// --probe prints the probe's readout after the picture, its verdict first:
// the eye inside the prisms, depth-pass counting 0 on ground the rays find
// shadowed.
TEST(SnapshotCommandLine, TheProbePrintsWhyAPixelLooksAsItDoes) {
    scratchDir dir;
    toolRun r = runSnapshot(
        dir, {"--scenario", "eye-inside", "--probe", "751,213", "-o", dir.file("p.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The verdict first, then the facts.
    EXPECT_EQ(r.out.rfind("Lit: the stencil holds 0 here (depth-pass), so the darkening leaves it "
                          "(the exact shadow: in shadow)\n"
                          "probe 751,213: Shadow Volumes, ground, truth shadowed\n",
                          0),
              0u)
        << r.out;
    for (const char* words :
         {"stencil count 0 (depth-pass, read 0)", "you stand in was never entered",
          "truth shadowed: the ray toward the light meets body"})
        EXPECT_NE(r.out.find(words), std::string::npos) << words << " in\n" << r.out;
    EXPECT_TRUE(exists(dir.file("p.png")));
}

TEST(SnapshotCommandLine, HelpPrintsTheUsage) {
    scratchDir dir;
    toolRun r = runSnapshot(dir, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("usage: umbrarium_snapshot --output FILE.png", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(SnapshotCommandLine, ABadOptionIsNamedOnOneLineWithAFailingStatus) {
    scratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string png = dir.file("out.png");
    const std::string missing = dir.file("missing/out.png");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
        std::string unwritten; // a file that must not exist afterwards
    } cases[] = {
        {{"--output", png, "--shadows"}, 2, "unknown option '--shadows' (see --help)", png},
        {{"--light-tilt", "95", "--output", png},
         2,
         "--light-tilt: 95 is out of range (0 to 89 degrees) (see --help)",
         png},
        {{"--steps", "-5", "--output", png},
         2,
         "--steps: -5 is out of range (0 to 100000) (see --help)",
         png},
        {{"--technique", "raytraced", "--output", png},
         2,
         "--technique: unknown value 'raytraced' (none, decal, projected, projected-stencil, "
         "volumes, maps) (see --help)",
         png},
        {{"--technique", "none"},
         2,
         "no output file: name the PNG to write with --output FILE (see --help)",
         png},
        {{"--output", missing},
         1,
         "cannot write '" + missing + "': No such file or directory",
         missing},
        {{"--output", dir.path}, 1, "cannot write '" + dir.path + "': Is a directory", png},
        {{"--move", "orbit", "--output", png},
         2,
         "--move: no move is named \"orbit\" (slide, fly, turn or light) (see --help)",
         png},
        {{"--move-step", "5", "--output", png}, 2, "--move-step needs --move (see --help)", png},
        {{"--move", "fly", "--move-step", "0", "--output", png},
         2,
         "--move-step: 0 is out of range (1 to 100000) (see --help)",
         png},
        {{"--ground", "large", "--spread", "50", "--output", png},
         2,
         "--spread: 50 is out of range (1.5 to 42.5) (see --help)",
         png},
        {{"--spread", "20", "--output", png},
         2,
         "--spread 20 does not fit on the start ground, whose bodies would roll off it: 1.5 to "
         "12.5 there (see --help)",
         png},
        {{"--explore", "help", "--probe", "800,100", "--output", png},
         1,
         "the probe's pixel lies in no pane of the 3D view (the docked Explore window takes the "
         "window's right 300 pixels)",
         png},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        toolRun r = runSnapshot(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, "umbrarium_snapshot: " + c.message + "\n");
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(exists(c.unwritten));
    }
}

// Pixels of a scenario's picture that may differ by more than kTolerance
// between the tool and the program: of 900 x 600, fewer than one in 5000.
const int kFilteredEdgePixels = 100;

TEST_F(Snapshot, AScenariosPictureIsWhatChoosingItInTheProgramShows) {
    for (int i = 0; i < kScenarioCount; i++) {
        SCOPED_TRACE(kScenarios[i].key);
        const std::string name = std::string(kScenarios[i].key) + ".png";
        render(name, {"--scenario", kScenarios[i].key});
        const picture shot(dir.file(name));
        ASSERT_TRUE(shot.whole());
        chooseScenario(i);
        renderFrame(1);
        // The 3D view above the strip, pixel for pixel but for a few dozen
        // pixels of the shadow maps' filtered edges, which differ by a step or
        // so between two processes, and for the band along its top where
        // compared panes show their labels with the passes' timings.
        const int strip = stripHeight();
        const int labels = int(std::ceil(3 * stripFrameHeight()));
        EXPECT_LE(differingInRectangle(shot, viewportPixels(), 0, strip, kWidth,
                                       kHeight - labels - strip),
                  kFilteredEdgePixels);
    }
    scenario_chosen = -1;
}

// --ground and --spread: the bodies spread over the ground chosen, seen
// from where the camera's reset puts the eye there, as the program shows
// them on that ground; the large ground's picture is not the start one's.
TEST_F(Snapshot, TheGroundAndTheSpreadShowWhatTheProgramShowsOnThem) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        int ground;
        double spread;
    } cases[] = {
        {"large.png", {"--ground", "large"}, kGroundLarge, kSpreadOfGround},
        {"large-spread.png", {"--ground", "large", "--spread", "10"}, kGroundLarge, 10},
        {"start-spread.png", {"--spread", "6"}, kGroundStart, 6},
    };
    ASSERT_NO_FATAL_FAILURE(render("start.png", {}));
    const picture start(dir.file("start.png"));
    const int strip = stripHeight(), above = kHeight - strip;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--light-tilt", "30", "--light-turn", "120", "--steps", "60"});
        ASSERT_NO_FATAL_FAILURE(render(c.name, args));
        const picture shot(dir.file(c.name));
        ASSERT_TRUE(shot.whole());
        viewSetup v;
        v.live.ground_mode = c.ground;
        v.live.ground_spread = c.spread;
        v.live.light1Mat = lightRotation(30, 120);
        v.eye = groundOf(c.ground).eye;
        v.pitch = groundOf(c.ground).pitch;
        v.steps = 60;
        applyView(v);
        renderFrame(1);
        EXPECT_EQ(differingInRectangle(shot, viewportPixels(), 0, strip, kWidth, above), 0);
        EXPECT_GT(differingInRectangle(shot, start.area(0, strip, kWidth, above), 0, strip, kWidth,
                                       above),
                  0);
    }
}

// --explore help: the Explore window docked at the right edge above the
// strip, with Help open as the program shows it, and left of it the very
// picture of a window narrower by the panel.
TEST_F(Snapshot, TheExploreWindowIsDockedBesideTheViewWithTheSectionsNamedOpen) {
    ASSERT_NO_FATAL_FAILURE(render("closed.png", {}));
    ASSERT_NO_FATAL_FAILURE(render("help.png", {"--explore", "help"}));
    const picture closed(dir.file("closed.png")), help(dir.file("help.png"));
    ASSERT_TRUE(closed.whole());
    ASSERT_TRUE(help.whole());
    exploreWindow& explore = strip_master.explore;
    explore.open = true;
    const int dock = explore.dockedWidth(kWidth), view = kWidth - dock;
    explore.open = false;
    const int strip = stripHeight(), above = kHeight - strip;
    ASSERT_GT(dock, 0);

    // Where the panel stands, the picture is not the closed one's view.
    EXPECT_GT(
        differingInRectangle(help, closed.area(view, strip, dock, above), view, strip, dock, above),
        dock * above / 2);
    // Left of it, the closed view of a window as narrow.
    resizeWindow(view, kHeight);
    renderFrame(2);
    EXPECT_EQ(differingInRectangle(help, viewportPixels(), 0, strip, view, above), 0);
    // The panel is the program's own with Help open alone.
    resizeWindow(kWidth, kHeight);
    explore.open = true;
    explore.openOnly({"Help"});
    // The headers change in the first frame; the scroll bar, laid out from
    // the frame before's contents, follows in the third.
    renderFrame(3);
    EXPECT_EQ(
        differingInRectangle(help, frameArea(view, strip, dock, above), view, strip, dock, above),
        0);
    explore.open = false;
    renderFrame(1);
}
