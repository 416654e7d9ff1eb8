// The shadow lab's two Explore sections in the running program: side by
// side and closed at first; the volumes' counts of the last frame and
// what each section's technique costs in the Timings figures; the Timings
// section naming the lab's choices; the legends that go with the depth
// comparison and the overdraw view; the soft filters' lines.
#include "support/app_fixture.h"

#include "section_text.h"

#include "app/display.h"
#include "app/techniques.h"
#include "app/timings.h"
#include "live/settings.h"
#include "scene/world.h"
#include "shadows/lab.h"
#include "shadows/overdraw.h"
#include "ui/master.h"

#include <string>

namespace {

exploreWindow& explore() {
    return strip_master.explore;
}

const exploreWindow::section* sectionTitled(const std::string& title) {
    return sectionTitled(explore(), title);
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class LabSections : public AppTest {
protected:
    void TearDown() override {
        explore().open = false;
        renderFrame(1);
    }
};

TEST_F(LabSections, TheMapsComesJustBeforeTheVolumesBothClosedAtFirst) {
    const auto& sections = explore().sections;
    const exploreWindow::section* map = sectionTitled("Shadow map");
    const exploreWindow::section* volumes = sectionTitled("Shadow volumes");
    ASSERT_TRUE(map && volumes);
    EXPECT_EQ(volumes - map, 1);
    EXPECT_NE(map, &sections.front()) << "after the sections added before them";
    EXPECT_FALSE(map->startOpen);
    EXPECT_FALSE(volumes->startOpen);
}

TEST_F(LabSections, TheVolumesSectionCountsWhatTheLastFrameSent) {
    const exploreWindow::section* volumes = sectionTitled("Shadow volumes");
    ASSERT_NE(volumes, nullptr);
    // One prism for each of the twenty start bodies, drawn by two counting
    // passes: per prism a loop of 17 points, 32 side triangles and caps of 15
    // and 16.
    const int prisms = int(mainObject->objects.size());
    ASSERT_EQ(prisms, 20);
    shadow_mode = kTechniqueVolumes;
    renderFrame(1);
    const std::string text = textOf(*volumes);
    EXPECT_TRUE(has(text, "Prisms: " + std::to_string(prisms) + "\n")) << text;
    EXPECT_TRUE(has(text, "Triangles: " + std::to_string(prisms * (32 + 15 + 16)))) << text;
    EXPECT_TRUE(has(text, "Silhouette points: " + std::to_string(prisms * 17))) << text;
    EXPECT_TRUE(has(text, "Counting passes: 2")) << text;

    shadow_mode = kTechniqueMaps;
    renderFrame(1);
    EXPECT_TRUE(has(textOf(*volumes), "Counts: choose \"Shadow Volumes\""));
}

TEST_F(LabSections, EachSectionShowsItsTechniquesCostFromTheTimings) {
    ASSERT_TRUE(frame_timings.supported()) << "llvmpipe has timer queries";
    const struct {
        const char* title;
        int technique;
    } cases[] = {{"Shadow map", kTechniqueMaps}, {"Shadow volumes", kTechniqueVolumes}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const exploreWindow::section* section = sectionTitled(c.title);
        ASSERT_NE(section, nullptr);
        // Another technique in the view: the section says where to look.
        shadow_mode = kTechniqueNone;
        explore().open = true;
        renderFrame(8);
        EXPECT_TRUE(has(textOf(*section),
                        std::string("Cost: show \"") + shadow_mode_names[c.technique] + "\""));
        // The section's own: the Timings figures for its two passes, once
        // answered frames have come in.
        shadow_mode = c.technique;
        std::string text;
        for (int tries = 0; tries < 40 && !has(text, "ms, "); tries++) {
            renderFrame(4);
            text = textOf(*section);
        }
        EXPECT_TRUE(has(text, std::string("Cost: ") + frame_pass_names[pass_shadow_work])) << text;
        EXPECT_TRUE(has(text, frame_pass_names[pass_darkening])) << text;
    }
}

TEST_F(LabSections, TheTimingsSectionNamesTheLabsChoices) {
    const exploreWindow::section* timings = sectionTitled("Timings");
    ASSERT_NE(timings, nullptr);
    EXPECT_FALSE(has(textOf(*timings), "Shadow lab:"));
    map_lab.filter = kFilterPcf5;
    volume_lab.showOverdraw = true;
    const std::string text = textOf(*timings);
    EXPECT_TRUE(has(text, "Shadow lab: PCF 5 x 5, overdraw")) << text;
    map_lab.filter = kFilterVsm;
    map_lab.lightSize = 3;
    map_lab.bleedingReduction = 0.5f;
    EXPECT_TRUE(has(textOf(*timings), "Shadow lab: VSM, light 3.0 degrees, bleeding reduction 0.50"))
        << textOf(*timings);
}

// Each soft filter's line under the filters: what PCSS is at light size 0
// and beyond, VSM's reduction, the one tunable of ESM and of Moment (4), and
// where a moment map's blur is counted.
TEST_F(LabSections, EachSoftFilterSaysWhatItDoesWithTheLight) {
    const exploreWindow::section* map = sectionTitled("Shadow map");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(has(textOf(*map), "Light size")) << textOf(*map);
    const struct {
        int filter;
        float lightSize;
        const char* says;
    } cases[] = {
        {kFilterPcss, 0, "At light size 0: PCF 3 x 3"},
        {kFilterPcss, 3, "Blocker search, then a PCF as wide as the penumbra"},
        {kFilterVsm, 3, "Light-bleeding reduction"},
        {kFilterEsm, 3, "Exponent 80"},
        {kFilterMsm, 3, "Moment bias 3e-05"},
        {kFilterMsm, 0, "the depth pass and the moment map's blur"},
    };
    for (const auto& c : cases) {
        map_lab.filter = c.filter;
        map_lab.lightSize = c.lightSize;
        const std::string text = textOf(*map);
        EXPECT_TRUE(has(text, c.says)) << map_filter_names[c.filter] << ": " << text;
    }
    map_lab.filter = kFilterPcf3;
    EXPECT_FALSE(has(textOf(*map), "Light-bleeding reduction"));
    EXPECT_FALSE(has(textOf(*map), "moment map's blur"));
}

TEST_F(LabSections, TheLegendsComeWithTheirViews) {
    const exploreWindow::section* map = sectionTitled("Shadow map");
    const exploreWindow::section* volumes = sectionTitled("Shadow volumes");
    ASSERT_TRUE(map && volumes);
    EXPECT_FALSE(has(textOf(*map), "shadows itself"));
    map_lab.showDepth = true;
    const std::string mapText = textOf(*map);
    EXPECT_TRUE(has(mapText, "shadows itself") && has(mapText, "lit by the bias alone")) << mapText;
    EXPECT_TRUE(has(mapText, "From the strip")) << mapText;

    EXPECT_FALSE(has(textOf(*volumes), "Faces (layers) per pixel"));
    volume_lab.showOverdraw = true;
    const std::string volumesText = textOf(*volumes);
    EXPECT_TRUE(has(volumesText, "Faces (layers) per pixel")) << volumesText;
    EXPECT_TRUE(has(volumesText, std::to_string(kOverdrawLevels) + "+")) << volumesText;
}

} // namespace
