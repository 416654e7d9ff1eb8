// Comparing techniques in panes: the layout of "Side by side", "All six" and
// "Lab variants", every pane equal to its technique drawn alone in a viewport
// of the pane's size (the right pane's shadow map at its own resolution too,
// each lab variant's with its own lab), the animation
// stepped once per frame, the strip's labels and switches kept for the
// strip's technique, the GL state after every pane, and the camera turned by
// a drag in any pane.
#include "frame/techniques.h"
#include "harness/frame_state.h"
#include "support/app_fixture.h"
#include "support/own_techniques.h"

#include "app/display.h"
#include "frame/compare.h"
#include "live/camera.h"
#include "live/detail_boxes.h"
#include "live/settings.h"
#include "ogl/texture.h"
#include "scene/world.h"
#include "shadows/decal.h"
#include "shadows/lab.h"
#include "shadows/maps.h"
#include "shadows/method.h"
#include "shadows/projected.h"
#include "shadows/volumes.h"
#include "ui/controls.h"
#include "support/strip_input.h"
#include "ui/master.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Taken from the strip's name table, so a technique's number doubles as its index from 0 to this
// count less one; the loops, the modulus and the lookups below all rely on that.
const int kTechniqueCount = name_count(shadow_mode_names);

// The light tilted 30 degrees about x, so that every technique's shadows
// fall beside the bodies and differ from one another.
void tiltLight() {
    // 0.5236 radians is 30 degrees, so c is about 0.866 and s about 0.5.
    const float c = std::cos(0.5236f), s = std::sin(0.5236f);
    light1Mat = qel::mat4::identity();
    // Read in OpenGL's column order, elements 5 and 6 belong to the y axis' column and 9 and 10 to
    // the z axis'. The y axis goes to about (0, 0.866, 0.5) and the x axis stays put, which makes
    // this a turn about x. The other elements keep their identity values.
    float* m = light1Mat.data();
    m[5] = c, m[6] = s, m[9] = -s, m[10] = c;
}

// Technique objects of the test's own, one per entry of shadow_mode_names.
struct techniqueTable {
    // The owner of each object; table holds plain pointers to the same objects, in the array form
    // drawPanes takes. Both are filled together, so entry i is one object in either, and the
    // pointers in table are valid only as long as this struct lives.
    std::vector<std::unique_ptr<shadowMethod>> owned;
    std::vector<shadowMethod*> table;

    techniqueTable() {
        // The order here is the link to the technique numbers: the tests look up
        // table[p.technique], and drawPanes is handed the same array. An entry out of place would
        // compare a pane with another technique's picture.
        shadowMethod* made[] = {new noShadows,        new testDecalShadows,
                                new projectedShadows, new projectedStencilShadows,
                                new shadowVolumes,    new shadowMaps};
        for (shadowMethod* m : made) {
            owned.emplace_back(m);
            table.push_back(m);
        }
    }
};

// Window pixel (from the top left, as GLUT reports the pointer) at a pane's centre.
std::pair<int, int> paneCentre(const viewPane& p) {
    // A pane's y counts up from the window's bottom, the pointer's counts down from its top, hence
    // the subtraction. For a pane at (300, 451) of 300 x 300 in a window 751 high this gives (450,
    // 150).
    return {p.x + p.width / 2, glutGet(GLUT_WINDOW_HEIGHT) - (p.y + p.height / 2)};
}

} // namespace

// The viewport starts at y = 150, as it does above a strip, so a layout that dropped the origin
// would fail in every case.
TEST(ComparePanes, SplitTheViewportIntoEqualPanesWithTheRemainderLeftOver) {
    struct layoutCase {
        int mode, w, h;
        std::vector<std::array<int, 4>> rects; // x, y, width, height, drawing order
    };
    // For 902 x 601 in three columns and two rows, 902 / 3 and 601 / 2 both round down to 300. The
    // top row hangs from the upper edge, at 150 + 601 - 300 = 451, and the next lies at 151, which
    // leaves one pixel row below and two columns at the right. At 5 x 1 the height rounds down to
    // 0, and the panes are still laid out, all at y = 151.
    const layoutCase cases[] = {
        {compare_off, 900, 601, {{0, 150, 900, 601}}},
        {compare_side_by_side, 900, 601, {{0, 150, 450, 601}, {450, 150, 450, 601}}},
        {compare_side_by_side, 901, 600, {{0, 150, 450, 600}, {450, 150, 450, 600}}},
        // Top row first; the pixels left over lie along the right and the bottom.
        {compare_all_six,
         902,
         601,
         {{0, 451, 300, 300},
          {300, 451, 300, 300},
          {600, 451, 300, 300},
          {0, 151, 300, 300},
          {300, 151, 300, 300},
          {600, 151, 300, 300}}},
        {compare_all_six,
         5,
         1,
         {{0, 151, 1, 0},
          {1, 151, 1, 0},
          {2, 151, 1, 0},
          {0, 151, 1, 0},
          {1, 151, 1, 0},
          {2, 151, 1, 0}}},
    };
    for (const layoutCase& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.w) + " x " +
                     std::to_string(c.h));
        std::vector<viewPane> panes =
            layoutPanes(c.mode, kTechniqueProjected, kTechniqueMaps, 0, 150, c.w, c.h,
                        kResolutionHigh, kAgainstResolutionFromStrip);
        // An assertion that ends the test, because the loop below indexes the expected rectangles
        // by the pane's number.
        ASSERT_EQ(panes.size(), c.rects.size());
        for (size_t i = 0; i < panes.size(); i++) {
            EXPECT_EQ(panes[i].x, c.rects[i][0]) << "pane " << i;
            EXPECT_EQ(panes[i].y, c.rects[i][1]) << "pane " << i;
            EXPECT_EQ(panes[i].width, c.rects[i][2]) << "pane " << i;
            EXPECT_EQ(panes[i].height, c.rects[i][3]) << "pane " << i;
        }
    }
}

// Five panes need three columns, since 2 x 2 holds only four; three columns then serve up to nine,
// and the tenth pane asks for a fourth.
TEST(ComparePanes, TheAllTechniquesGridIsAsNearSquareAsItsCountFillsWiderThanHigh) {
    // count, columns: the fewest columns whose square holds the count.
    const struct {
        int count, columns;
    } cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 3}, {7, 3}, {9, 3}, {10, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(gridColumns(c.count), c.columns) << c.count << " panes";
    EXPECT_EQ(kAllSixColumns, 3) << "six techniques in three columns";
    EXPECT_EQ(kAllSixRows, 2) << "and two rows";
    // Every strip technique has one pane, in the list's order row by row.
    const std::vector<viewPane> panes =
        layoutPanes(compare_all_six, kStartShadowMode, kStartAgainst, 0, 0, 900, 600,
                    kResolutionHigh, kAgainstResolutionFromStrip);
    ASSERT_EQ(panes.size(), size_t(kStripTechniqueCount));
    for (int t = 0; t < kStripTechniqueCount; t++) {
        EXPECT_EQ(panes[size_t(t)].technique, t);
        // The operators bind from left to right: technique 4 is in column 4 % 3 = 1 and so starts
        // at 1 * 300. Only x is checked here; the test above has the rows' heights.
        EXPECT_EQ(panes[size_t(t)].x, t % kAllSixColumns * (900 / kAllSixColumns)) << t;
    }
    // layoutPanes cuts a list of lab variants at kMaxPanes, so the grid of all techniques has to
    // fit within that limit.
    EXPECT_LE(kStripTechniqueCount, kMaxPanes);
}

TEST(ComparePanes, TechniquesSwitchesAndResolutionsFollowTheStripAndTheAgainstLists) {
    // The single view is given an against-technique and an against-resolution that differ from the
    // strip's, so the checks show that it ignores both.
    std::vector<viewPane> off = layoutPanes(compare_off, kTechniqueProjectedStencil, kTechniqueMaps,
                                            0, 0, 90, 60, kResolutionMed, kResolutionLow);
    EXPECT_EQ(off[0].technique, kTechniqueProjectedStencil);
    EXPECT_TRUE(off[0].stripSwitches);
    EXPECT_EQ(off[0].resolution, kResolutionMed) << "the single view has the strip's";
    // The second value repeats the strip's own technique. Side by side, the switches must
    // therefore go by the pane's place: told by the technique, both panes would claim them.
    for (int against : {kTechniqueMaps, kTechniqueProjected}) {
        std::vector<viewPane> side =
            layoutPanes(compare_side_by_side, kTechniqueProjected, against, 0, 0, 90, 60,
                        kResolutionMed, kAgainstResolutionFromStrip);
        EXPECT_EQ(side[0].technique, kTechniqueProjected);
        EXPECT_TRUE(side[0].stripSwitches);
        EXPECT_EQ(side[1].technique, against) << "the same technique on both sides is allowed";
        EXPECT_FALSE(side[1].stripSwitches) << "only the strip's pane has the switches";
        EXPECT_EQ(side[0].resolution, kResolutionMed);
        EXPECT_EQ(side[1].resolution, kResolutionMed) << "\"From the strip\"";
    }
    // "Med" is in the list too, so a resolution named outright that equals the strip's is covered
    // beside the two that differ.
    for (int resolution : {kResolutionHigh, kResolutionMed, kResolutionLow}) {
        std::vector<viewPane> side =
            layoutPanes(compare_side_by_side, kTechniqueMaps, kTechniqueMaps, 0, 0, 90, 60,
                        kResolutionMed, resolution);
        EXPECT_EQ(side[0].resolution, kResolutionMed) << "the left pane keeps the strip's";
        EXPECT_EQ(side[1].resolution, resolution);
    }
    // With all six, each technique appears once, so here the strip's pane is found by its
    // technique. The against-resolution "High" is passed in and must have no effect: every pane
    // stays at the strip's "Low".
    std::vector<viewPane> all = layoutPanes(compare_all_six, kTechniqueVolumes, kTechniqueMaps, 0,
                                            0, 90, 60, kResolutionLow, kResolutionHigh);
    for (int i = 0; i < kTechniqueCount; i++) {
        EXPECT_EQ(all[size_t(i)].technique, i) << "the list's order, row by row";
        EXPECT_EQ(all[size_t(i)].stripSwitches, i == kTechniqueVolumes);
        EXPECT_EQ(all[size_t(i)].resolution, kResolutionLow) << "only side by side has its own";
    }
}

TEST(ComparePanes, LabVariantsStandInARowOrAGridEachWithItsOwnLabAndName) {
    shadowMapLab pcf;
    pcf.filter = kFilterPcf5;
    shadowMapLab large;
    large.mapSize = kLabMapSizes[1];
    // A variant without a lab stands for the live one, map_lab, whatever it holds when the pane is
    // drawn; the other two carry settings of their own.
    const labVariant live{"as set", std::nullopt}, filtered{"pcf", pcf}, big{"big", large};
    // variants, and the panes' columns and rows over a 900 x 600 viewport.
    const struct {
        std::vector<labVariant> variants;
        int columns, rows;
    } cases[] = {
        {{live, filtered}, 2, 1},
        {{live, filtered, big}, 3, 1},
        {{live, filtered, big, filtered}, 2, 2},
        {std::vector<labVariant>(size_t(kMaxPanes) + 2, big), kAllSixColumns, kAllSixRows},
        {{}, 2, 1},
    };
    // Four variants give a 2 x 2 grid of 450 x 300 panes, the fourth at x = 3 % 2 * 450 = 450. The
    // list two longer than kMaxPanes is cut to the limit, and the empty one must fall back on the
    // default variants, which is why the expectations read from shown and not from c.variants.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.variants.size()) + " variants");
        const std::vector<labVariant>& shown =
            c.variants.empty() ? kDefaultLabVariants : c.variants;
        const std::vector<viewPane> panes =
            layoutPanes(compare_lab_variants, kTechniqueMaps, kTechniqueVolumes, 0, 0, 900, 600,
                        kResolutionMed, kResolutionLow, c.variants);
        ASSERT_EQ(panes.size(), std::min(shown.size(), size_t(kMaxPanes)));
        for (size_t i = 0; i < panes.size(); i++) {
            EXPECT_EQ(panes[i].technique, kTechniqueMaps) << "the strip's, in every pane";
            EXPECT_TRUE(panes[i].stripSwitches) << "with the strip's switches";
            EXPECT_EQ(panes[i].resolution, kResolutionMed) << "and its resolution";
            // Both sides are optional values, so two panes without a lab compare equal, and a pane
            // that was given a copy of the live lab in place of none would fail.
            EXPECT_EQ(panes[i].lab, shown[i].lab) << "pane " << i;
            EXPECT_EQ(panes[i].variant, shown[i].name) << "pane " << i;
            EXPECT_EQ(panes[i].width, 900 / c.columns);
            EXPECT_EQ(panes[i].height, 600 / c.rows);
            EXPECT_EQ(panes[i].x, int(i) % c.columns * (900 / c.columns));
        }
    }
    // The start values beside the lab as set, when no variant is named.
    ASSERT_EQ(kDefaultLabVariants.size(), 2u);
    EXPECT_FALSE(kDefaultLabVariants[0].lab.has_value());
    EXPECT_EQ(kDefaultLabVariants[1].lab, shadowMapLab());

    // A label names the variant, and the map size of the pane's own lab.
    const std::vector<viewPane> panes =
        layoutPanes(compare_lab_variants, kTechniqueMaps, kTechniqueMaps, 0, 0, 900, 600,
                    kResolutionHigh, kAgainstResolutionFromStrip, {live, big});
    // The first pane follows the live lab, which sets no map size of its own here, so its label
    // has just the technique and the variant. The second pane's own lab does set one, and the
    // label gains it in brackets.
    EXPECT_EQ(paneName(panes, 0, kResolutionHigh), "Shadow Maps: as set");
    EXPECT_EQ(paneName(panes, 1, kResolutionHigh),
              "Shadow Maps (" + std::to_string(kLabMapSizes[1]) + "): big");
    // The addresses are compared, not the values: a pane without a lab has to refer to map_lab
    // itself, so that a later change of the live lab reaches it.
    EXPECT_EQ(&paneLab(panes[0]), &map_lab) << "the live lab, where a pane has none";
    EXPECT_EQ(paneLab(panes[1]), large);
    // Other modes' panes have no lab nor variant of their own.
    for (int mode : {compare_off, compare_side_by_side, compare_all_six})
        for (const viewPane& p :
             layoutPanes(mode, kTechniqueMaps, kTechniqueMaps, 0, 0, 90, 60, kResolutionHigh,
                         kAgainstResolutionFromStrip, {live, big})) {
            // The variants are passed in for these modes as well, so the checks show that they are
            // ignored and not merely absent.
            EXPECT_FALSE(p.lab.has_value()) << "mode " << mode;
            EXPECT_EQ(p.variant, "") << "mode " << mode;
        }
}

TEST(ComparePanes, ALabelNamesTheMapSizeInEffectWhereTheMapsDiffer) {
    // Two panes side by side, the strip's "Med" on the left, and what each label names.
    const struct {
        // Expected names per case: leftNamed and rightNamed are empty where the label should name
        // no map size. With the strip at "Med", a map at "Low" on the right makes both labels name
        // their sizes; beside a technique without a map, a map at "High" is named alone, since it
        // departs from the strip's.
        const char* what;
        int left, right, rightResolution, mapSize;
        std::string leftNamed, rightNamed;
    } cases[] = {
        {"a coarser map on the right", kTechniqueMaps, kTechniqueMaps, kResolutionLow,
         kMapSizeFromStrip, "Med", "Low"},
        {"a finer map on the right", kTechniqueVolumes, kTechniqueMaps, kResolutionHigh,
         kMapSizeFromStrip, "", "High"},
        {"the strip's own in both", kTechniqueMaps, kTechniqueMaps, kResolutionMed,
         kMapSizeFromStrip, "", ""},
        {"no map in the picture", kTechniqueVolumes, kTechniqueDecal, kResolutionLow,
         kMapSizeFromStrip, "", ""},
        {"the lab's size, for every map pane", kTechniqueMaps, kTechniqueVolumes, kResolutionMed,
         kLabMapSizes[1], std::to_string(kLabMapSizes[1]), ""},
        {"the lab's size over an against-resolution", kTechniqueMaps, kTechniqueMaps,
         kResolutionLow, kLabMapSizes[0], std::to_string(kLabMapSizes[0]),
         std::to_string(kLabMapSizes[0])},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // paneMapSize is given no lab, so the size under test goes in through the live one. A size
        // chosen there takes precedence over the resolutions of both panes.
        map_lab.mapSize = c.mapSize;
        const std::vector<viewPane> panes = layoutPanes(compare_side_by_side, c.left, c.right, 0, 0,
                                                        90, 60, kResolutionMed, c.rightResolution);
        EXPECT_EQ(paneMapSize(panes, 0, kResolutionMed), c.leftNamed);
        EXPECT_EQ(paneMapSize(panes, 1, kResolutionMed), c.rightNamed);
    }
    // These cases run without a fixture, so nothing else here puts the live lab back; a map size
    // left in it would change the labels and pictures of later tests.
    map_lab = shadowMapLab();
}

// The light is tilted for each test, and each test may change the compare settings, the resolution
// and the labs freely, since TearDown returns them to their start values.
class Compare : public AppTest {
protected:
    void SetUp() override {
        // The base goes first because it resets the live settings, the light among them; tilted
        // before that, the light would be put straight again.
        AppTest::SetUp();
        tiltLight();
    }
    void TearDown() override {
        compare_mode = compare_off;
        compare_against = kStartAgainst;
        compare_against_resolution = kAgainstResolutionFromStrip;
        shadowmap_res = kResolutionHigh;
        map_lab = shadowMapLab();
        lab_variants.clear();
    }

    // technique drawn alone into the pane's viewport, read from the back buffer.
    std::vector<unsigned char> alone(const viewPane& p, shadowMethod& technique, bool switches) {
        // Drawing alone borrows the viewport for the pane's rectangle, so the whole one is kept
        // here and put back before returning; the next frame or call would otherwise draw into one
        // pane's area.
        GLint whole[4];
        glGetIntegerv(GL_VIEWPORT, whole);
        glViewport(p.x, p.y, p.width, p.height);
        {
            // The guard is made only for a pane that ignores the strip's switches, and its
            // destructor ends its effect at the block's close. It has to outlive drawWith, and the
            // inner block keeps it from lasting any longer.
            std::optional<switchesOff> off;
            if (!switches)
                off.emplace();
            drawWith(technique);
        }
        glViewport(whole[0], whole[1], whole[2], whole[3]);
        return readArea(p.x, p.y, p.width, p.height);
    }
};

// Pixels whose colour channels differ between two RGBA areas.
int differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int n = 0;
    // Four bytes a pixel, of which the first three are compared and the alpha is passed over. The
    // bounds stop at the shorter area, before a pixel that is not whole.
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2])
            n++;
    // The surplus of the longer area counts as differing pixels: 400 bytes against 360 add 40 / 4
    // = 10. A readback that came out short or empty thus cannot pass for an equal picture.
    return n + int(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) / 4;
}

TEST_F(Compare, EveryPaneEqualsItsTechniqueDrawnAloneInAViewportOfItsSize) {
    // Objects separate from the ones the program draws its frames with, so the reference pictures
    // come from techniques that had no part in the frame.
    techniqueTable techniques;
    // The labels are drawn over the panes; here only the pictures are compared.
    void (*labels)() = strip_master.overlay;
    strip_master.overlay = nullptr;
    struct compareCase {
        int mode, strip, against, detail;
    };
    std::vector<compareCase> cases;
    for (int t = 0; t < kTechniqueCount; t++) {
        // With six techniques, (t + 5) % 6 is the one before t in the list, and 0 wraps round to
        // 5. Over the loop each technique is therefore drawn once on the left and once on the
        // right of a differing neighbour.
        cases.push_back({compare_side_by_side, t, (t + 5) % kTechniqueCount, 0});
        cases.push_back({compare_side_by_side, t, t, 0});
    }
    // The strip's switches show in its pane only.
    for (int detail = 1; detail <= 3; detail++)
        cases.push_back({compare_all_six, kTechniqueVolumes, 0, detail});
    cases.push_back({compare_all_six, kTechniqueMaps, 0, 1});
    cases.push_back({compare_all_six, kTechniqueMaps, 0, 2});
    cases.push_back({compare_all_six, kTechniqueProjectedStencil, 0, 1});
    // The same technique on both sides with a box ticked: the tick may change the left picture
    // only, which a switch leaking into the right pane would break.
    cases.push_back({compare_side_by_side, kTechniqueMaps, kTechniqueMaps, 2});
    for (const compareCase& c : cases) {
        std::ostringstream what;
        what << "mode " << c.mode << ", strip " << c.strip << ", against " << c.against
             << ", detail " << c.detail;
        SCOPED_TRACE(what.str());
        compare_mode = c.mode;
        shadow_mode = c.strip;
        compare_against = c.against;
        // At most one of the three boxes is ticked, and detail 0 leaves all of them clear.
        shadow_detail1 = c.detail == 1;
        shadow_detail2 = c.detail == 2;
        shadow_detail3 = c.detail == 3;
        renderFrame(2);
        const std::vector<viewPane> panes = frame_panes;
        ASSERT_EQ(panes.size(), c.mode == compare_all_six ? 6u : 2u);
        // All panes are read before the first is drawn alone, because alone() draws into the
        // pane's own place in the window and could spoil what has yet to be read.
        std::vector<std::vector<unsigned char>> shown;
        for (const viewPane& p : panes)
            shown.push_back(frameArea(p.x, p.y, p.width, p.height));
        for (size_t i = 0; i < panes.size(); i++) {
            const viewPane& p = panes[i];
            // The pane's own stripSwitches decides whether the reference is drawn with the ticked
            // boxes or with them off, so a wrong flag shows up as differing pixels.
            std::vector<unsigned char> expected =
                alone(p, *techniques.table[size_t(p.technique)], p.stripSwitches);
            EXPECT_EQ(differingPixels(shown[i], expected), 0)
                << "pane " << i << " (" << shadow_mode_names[p.technique] << ", " << p.width
                << " x " << p.height << ")";
        }
    }
    strip_master.overlay = labels;
}

TEST_F(Compare, TheRightPanesOwnResolutionDrawsItsMapAsTheStripsWouldAlone) {
    techniqueTable techniques;
    void (*labels)() = strip_master.overlay;
    strip_master.overlay = nullptr;
    shadow_mode = kTechniqueMaps;
    compare_mode = compare_side_by_side;
    compare_against = kTechniqueMaps;
    shadowmap_res = kResolutionLow;
    compare_against_resolution = kResolutionHigh;
    renderFrame(2);
    // shadowmap_res is a live setting that the strip's list is bound to, so the right pane's
    // "High" must not remain in it once the frame is done.
    EXPECT_EQ(shadowmap_res, kResolutionLow) << "the strip's resolution after the frame";
    const std::vector<viewPane> panes = frame_panes;
    ASSERT_EQ(panes.size(), 2u);
    const viewPane &left = panes[0], &right = panes[1];
    const std::vector<unsigned char> shownLeft = frameArea(left.x, left.y, left.width, left.height),
                                     shownRight =
                                         frameArea(right.x, right.y, right.width, right.height);
    shadowMethod& maps = *techniques.table[kTechniqueMaps];
    // Each pane against the map drawn alone in its viewport at either resolution.
    std::vector<unsigned char> drawnAlone[2][2]; // [right pane][at Low]
    for (int res : {kResolutionHigh, kResolutionLow}) {
        shadowmap_res = res;
        // The comparison serves as the index: false, for "High", fills column 0, and true, for
        // "Low", fills column 1. So drawnAlone[0][1] is the left pane at "Low" and
        // drawnAlone[1][0] the right one at "High".
        drawnAlone[0][res == kResolutionLow] = alone(left, maps, true);
        drawnAlone[1][res == kResolutionLow] = alone(right, maps, false);
    }
    EXPECT_EQ(differingPixels(shownLeft, drawnAlone[0][1]), 0)
        << "the left pane at the strip's Low";
    EXPECT_EQ(differingPixels(shownRight, drawnAlone[1][0]), 0) << "the right pane at its own High";
    // A coarse map's blocks miss a fine one's outlines over a good part of its shadows.
    EXPECT_GT(differingPixels(shownRight, drawnAlone[1][1]), right.width * right.height / 100)
        << "the right pane is not drawn at Low";

    // The lab's map size, once chosen, is every pane's, whatever the resolutions.
    map_lab.mapSize = kLabMapSizes[0];
    shadowmap_res = kResolutionLow;
    renderFrame(2);
    const std::vector<unsigned char> labLeft = frameArea(left.x, left.y, left.width, left.height),
                                     labRight =
                                         frameArea(right.x, right.y, right.width, right.height);
    // The two panes still have different resolutions, "Low" and "High". The references are drawn
    // with the lab's size in map_lab, so both match only if that size overrides each pane's
    // resolution.
    EXPECT_EQ(differingPixels(labLeft, alone(left, maps, true)), 0) << "left at the lab's size";
    EXPECT_EQ(differingPixels(labRight, alone(right, maps, false)), 0) << "right at the lab's size";
    strip_master.overlay = labels;
}

TEST_F(Compare, EachLabVariantsPaneEqualsItsTechniqueDrawnAloneWithItsOwnLab) {
    // Set before the lab is copied below, so that all three variants start from a bias of 0. The
    // first then shows the acne that the filter and the offsets of the others alter.
    map_lab.bias = 0;
    shadow_mode = kTechniqueMaps;
    compare_mode = compare_lab_variants;
    techniqueTable techniques;
    void (*labels)() = strip_master.overlay;
    strip_master.overlay = nullptr;
    const shadowMapLab liveLab = map_lab;
    shadowMapLab filtered = liveLab, offset = liveLab;
    filtered.filter = kFilterPcf5;
    offset.normalOffset = kAdvisedNormalOffset;
    offset.slopeBias = kAdvisedSlopeBias;
    lab_variants = {{"as set", std::nullopt}, {"pcf", filtered}, {"offset", offset}};
    renderFrame(2);
    // Panes with a lab of their own are drawn in the same frame as one without; none of their
    // settings may remain in the live lab.
    EXPECT_EQ(map_lab, liveLab) << "the live lab after the frame";
    const std::vector<viewPane> panes = frame_panes;
    ASSERT_EQ(panes.size(), 3u);
    shadowMethod& maps = *techniques.table[kTechniqueMaps];
    // Kept beyond the loop so that the variants can be compared with one another afterwards. Over
    // a tenth of a percent of the pixels must differ from the first picture, which is more than
    // 180 in a pane of 300 x 600.
    std::vector<std::vector<unsigned char>> drawnAlone;
    for (const viewPane& p : panes) {
        const std::vector<unsigned char> shown = frameArea(p.x, p.y, p.width, p.height);
        // alone() draws with whatever map_lab holds, so the pane's lab is put in for one drawing
        // and taken out again right after. For a pane without a lab paneLab gives map_lab itself,
        // which is the right one only while the live values are back in place.
        map_lab = paneLab(p);
        drawnAlone.push_back(alone(p, maps, true));
        map_lab = liveLab;
        EXPECT_EQ(differingPixels(shown, drawnAlone.back()), 0) << p.variant;
    }
    // Each lab draws a picture of its own: the acne at bias 0 on the left.
    for (size_t i = 1; i < panes.size(); i++)
        EXPECT_GT(differingPixels(drawnAlone[0], drawnAlone[i]),
                  panes[i].width * panes[i].height / 1000)
            << panes[i].variant;
    lab_variants.clear();
    strip_master.overlay = labels;
}

TEST_F(Compare, TheAnimationStepsOncePerFrameInEveryMode) {
    model_anim = kAnimationFast;
    for (int mode : {compare_side_by_side, compare_all_six, compare_lab_variants}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        compare_mode = mode;
        // This frame gives the next one a time to measure from; the bodies are copied only after
        // it, so exactly one step lies between the copy and the comparison.
        renderFrame(1);
        // A stall longer than the step's cap: the next step is exactly 0.1 s.
        std::vector<drawObject> expected = mainObject->objects;
        // The copies are stepped by hand, once. A program that stepped the animation for each pane
        // would move its bodies two to six times as far and miss them.
        for (drawObject& o : expected)
            o.animate(mainObject->groundHeight, 0.1);
        // 150 ms is over the cap of 100 ms, so the step's length no longer depends on the
        // machine's speed and the positions can be compared for exact equality.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        renderFrame(1);
        ASSERT_EQ(mainObject->objects.size(), expected.size());
        for (size_t i = 0; i < expected.size(); i++)
            for (int k = 0; k < 3; k++) {
                EXPECT_EQ(mainObject->objects[i].pos[k], expected[i].pos[k]) << "body " << i;
                EXPECT_EQ(mainObject->objects[i].vel[k], expected[i].vel[k]) << "body " << i;
            }
    }
}

TEST_F(Compare, TheStripKeepsTheLabelsAndSwitchesOfItsTechnique) {
    renderFrame(1); // "Shadow Volumes" names the boxes
    shadow_detail2 = 1;
    for (int mode : {compare_side_by_side, compare_all_six}) {
        // Every technique but the strip's own, "Shadow Volumes", takes a turn on the right. Each
        // could put its own names on the boxes or clear the tick when it is drawn, and the strip
        // must show neither.
        for (int against : {kTechniqueNone, kTechniqueDecal, kTechniqueProjected,
                            kTechniqueProjectedStencil, kTechniqueMaps}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", against " + std::to_string(against));
            compare_mode = mode;
            compare_against = against;
            renderFrame(2);
            EXPECT_EQ(check_detail1->name, "Show shadow volumes");
            EXPECT_EQ(check_detail2->name, "Use Carmack depth-flip");
            EXPECT_EQ(check_detail3->name, "Skip back faces");
            EXPECT_EQ(shadow_detail1, 0);
            EXPECT_EQ(shadow_detail2, 1) << "the strip's tick survives the other panes";
            EXPECT_EQ(shadow_detail3, 0);
        }
    }
    // "None" names no boxes: they keep the labels shown before, whatever the other panes.
    shadow_mode = kTechniqueNone;
    compare_mode = compare_all_six;
    renderFrame(2);
    EXPECT_EQ(check_detail1->name, "Show shadow volumes");
    // The other half of the rule: once the strip's own technique names boxes again, its labels
    // replace the kept ones, even with all six panes still on show.
    shadow_mode = kTechniqueDecal;
    renderFrame(1);
    EXPECT_EQ(check_detail1->name, "Show shadow centerline");
    EXPECT_EQ(check_detail2->name, "");
}

namespace {

// What every pane must leave for the next: the state every frame starts from.
std::vector<std::string> contractBreaches;
// Counted along with the breaches at file level, since the check is passed to drawPanes as a plain
// function and has nowhere else to keep its findings. The test clears both before each drawing.
int panesChecked = 0;

// drawPanes calls this before it draws a pane, so what it finds at pane n was left by pane n - 1,
// and the message names that one.
void checkPaneContract(int pane) {
    panesChecked++;
    if (pane == 0)
        return; // nothing drawn yet
    const std::string breaches = passStateBreaches();
    if (!breaches.empty())
        contractBreaches.push_back("after pane " + std::to_string(pane - 1) + ": " + breaches);
}

} // namespace

TEST_F(Compare, EveryPaneLeavesTheStateTheNextReliesOn) {
    techniqueTable techniques;
    GLint whole[4];
    glGetIntegerv(GL_VIEWPORT, whole);
    for (int detail = 0; detail <= 3; detail++) {
        shadow_detail1 = detail == 1;
        shadow_detail2 = detail == 2;
        shadow_detail3 = detail == 3;
        for (int strip = 0; strip < kTechniqueCount; strip++) {
            // The panes are laid out here and handed to drawPanes directly, not through a frame of
            // the program, so that one more can be added to the list.
            std::vector<viewPane> panes =
                layoutPanes(compare_all_six, strip, kTechniqueNone, whole[0], whole[1], whole[2],
                            whole[3], kResolutionHigh, kAgainstResolutionFromStrip);
            // The last pane is followed by a check too: the first of a frame
            // drawn again.
            panes.push_back(panes.front());
            contractBreaches.clear();
            panesChecked = 0;
            beginFrame();
            drawPanes(*mainObject, techniques.table.data(), panes, checkPaneContract);
            // Six panes and the repeated first. A check that was never called would report no
            // breaches either, so the number of calls is tested as well.
            EXPECT_EQ(panesChecked, 7);
            for (const std::string& b : contractBreaches)
                ADD_FAILURE() << "strip technique " << strip << ", detail " << detail << ": " << b;
            GLint viewport[4];
            glGetIntegerv(GL_VIEWPORT, viewport);
            for (int i = 0; i < 4; i++)
                EXPECT_EQ(viewport[i], whole[i]) << "the whole 3D viewport again";
            // A scissor left on would cut whatever is drawn next, the strip included, down to its
            // box.
            EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        }
    }
}

TEST_F(Compare, ADragInAnyPaneTurnsTheCamera) {
    for (int mode : {compare_side_by_side, compare_all_six}) {
        compare_mode = mode;
        // Fills frame_panes with the layout of the mode just set; the loop below takes its panes
        // from there.
        renderFrame(1);
        // A copy is walked, because the frame drawn at the end of each round sets frame_panes
        // anew.
        for (const viewPane& p : std::vector<viewPane>(frame_panes)) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", " + shadow_mode_names[p.technique]);
            // The view's turn is judged by how far the back axis moves. Between unit vectors that
            // distance is nearly the angle itself: 0.15 radians give 2 sin(0.075), about 0.15,
            // well above the 0.1 asked for below.
            const cameraFrame before = camera_orient;
            auto [x, y] = paneCentre(p);
            // Press, motion and release go in through the strip's handlers, which have to pass on
            // a pointer that lies over a pane. The count of held buttons shows that both the press
            // and the release arrived.
            strip_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
            EXPECT_EQ(mouse_down_count, 1);
            strip_motion(x + 30, y + 10);
            strip_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x + 30, y + 10);
            EXPECT_EQ(mouse_down_count, 0);
            // 30 pixels across and 10 down turn the view by about 0.15 radians.
            EXPECT_GT(qel::length(camera_orient.back - before.back), 0.1f);
            renderFrame(1);
        }
    }
}
