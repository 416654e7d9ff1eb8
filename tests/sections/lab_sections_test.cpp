// The shadow lab's two Explore sections in the running program: side by
// side and closed at first; the volumes' counts of the last frame and
// what each section's technique costs in the Timings figures; the Timings
// section naming the lab's choices; the legends that go with the depth
// comparison and the overdraw view; the soft filters' lines and the moment
// maps' blur in the cost line.
#include "support/app_fixture.h"

#include "support/section_text.h"

#include "app/display.h"
#include "frame/compare.h"
#include "frame/techniques.h"
#include "live/settings.h"
#include "measures/timings.h"
#include "scene/world.h"
#include "shadows/lab.h"
#include "shadows/overdraw.h"
#include "shadows/soft_filters.h"
#include "ui/master.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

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

// The line of text that starts "Cost: " and holds a figure, or "".
std::string costLine(const std::string& text) {
    const size_t start = text.find("Cost: ");
    if (start == std::string::npos)
        return "";
    const std::string line = text.substr(start, text.find('\n', start) - start);
    return has(line, " ms") ? line : "";
}

// A text with every figure (a run of digits and points) turned into one
// '#', so that lines with any figures compare alike.
std::string masked(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool figure = (c >= '0' && c <= '9') || c == '.';
        if (!figure)
            out += c;
        else if (out.empty() || out.back() != '#')
            out += '#';
    }
    return out;
}

class LabSections : public AppTest {
protected:
    void TearDown() override {
        explore().open = false;
        compare_mode = compare_off;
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

TEST_F(LabSections, TheVolumesSectionOffersItsChoicesAndCountsTheOwnEdges) {
    const exploreWindow::section* volumes = sectionTitled("Shadow volumes");
    ASSERT_NE(volumes, nullptr);
    shadow_mode = kTechniqueVolumes;
    renderFrame(1);
    const std::string start = textOf(*volumes);
    EXPECT_TRUE(has(start, "Volumes from:")) << start;
    EXPECT_TRUE(has(start, "Stencil passes:")) << start;
    // The own edges' counts are the last frame's, as the technique left them.
    model_mode = kModelTorus;
    volume_lab.source = kVolumesFromMesh;
    renderFrame(1);
    const std::string own = textOf(*volumes);
    EXPECT_TRUE(has(own, "Prisms: 20\n")) << own;
    EXPECT_TRUE(has(own, "Triangles: " + std::to_string(volume_counts.triangles) + "\n")) << own;
    EXPECT_TRUE(has(own, "Silhouette points: " + std::to_string(volume_counts.silhouettePoints)))
        << own;
    EXPECT_GT(volume_counts.triangles, 20 * (32 + 15 + 16)) << "far more than the spheres' loops";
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
    EXPECT_TRUE(
        has(textOf(*timings), "Shadow lab: VSM, light 3.0 degrees, bleeding reduction 0.50"))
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
    };
    for (const auto& c : cases) {
        map_lab.filter = c.filter;
        map_lab.lightSize = c.lightSize;
        const std::string text = textOf(*map);
        EXPECT_TRUE(has(text, c.says)) << map_filter_names[c.filter] << ": " << text;
    }
    map_lab.filter = kFilterPcf3;
    EXPECT_FALSE(has(textOf(*map), "Light-bleeding reduction"));
}

// The "Shadow map" section's cost line names the blur, between the shadow
// work and the lit pass, exactly where a moment map is drawn: for the
// moment filters, but not under the depth comparison, which draws none.
TEST_F(LabSections, TheCostLineNamesTheBlurForTheMomentFiltersAlone) {
    ASSERT_TRUE(frame_timings.supported()) << "llvmpipe has timer queries";
    const exploreWindow::section* map = sectionTitled("Shadow map");
    ASSERT_NE(map, nullptr);
    shadow_mode = kTechniqueMaps;
    explore().open = true;
    const std::string blurred = std::string("Cost: ") + frame_pass_names[pass_shadow_work] +
                                " # ms, " + frame_pass_names[pass_blur] + " # ms, " +
                                frame_pass_names[pass_darkening] + " # ms";
    const std::string unblurred = std::string("Cost: ") + frame_pass_names[pass_shadow_work] +
                                  " # ms, " + frame_pass_names[pass_darkening] + " # ms";
    struct costCase {
        int filter;
        bool depthView;
        bool blur;
    };
    std::vector<costCase> cases;
    for (int filter = 0; map_filter_names[filter]; filter++)
        cases.push_back({filter, false, isMomentFilter(filter)});
    cases.push_back({kFilterVsm, true, false});
    for (const costCase& c : cases) {
        SCOPED_TRACE(std::string(map_filter_names[c.filter]) + (c.depthView ? ", depth view" : ""));
        map_lab.filter = c.filter;
        map_lab.showDepth = c.depthView;
        std::string line;
        for (int tries = 0; tries < 40 && line.empty(); tries++) {
            renderFrame(4);
            line = costLine(textOf(*map));
        }
        EXPECT_EQ(masked(line), c.blur ? blurred : unblurred);
    }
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

// The rows of the table in a section's text named by their first cells, in
// that order, each its line and its cells between the bars, spaces trimmed.
// A row whose last cells are blank runs on into the next in ImGui's text log,
// so a row ends at the next one's start as well as at its line's end.
struct tableRow {
    std::string line;
    std::vector<std::string> cells;
};
std::vector<tableRow> tableRows(const std::string& text, const std::vector<std::string>& names) {
    std::vector<tableRow> rows;
    for (size_t i = 0; i < names.size(); i++) {
        const size_t start = text.find("| " + names[i] + " |");
        if (start == std::string::npos)
            break;
        size_t end = text.find('\n', start);
        if (i + 1 < names.size())
            end = std::min(end, text.find("| " + names[i + 1] + " |", start + 1));
        tableRow row;
        row.line = text.substr(start, end - start);
        row.line.erase(row.line.find_last_not_of(' ') + 1);
        for (size_t from = 1, bar; (bar = row.line.find('|', from)) != std::string::npos;
             from = bar + 1) {
            const std::string cell = row.line.substr(from, bar - from);
            const size_t first = cell.find_first_not_of(' ');
            row.cells.push_back(first == std::string::npos
                                    ? ""
                                    : cell.substr(first, cell.find_last_not_of(' ') - first + 1));
        }
        rows.push_back(row);
    }
    return rows;
}

// The Timings table over "All six": a row per pane pass in their order, the
// blur's with a figure under "Shadow Maps" alone and only with a moment
// filter, a blank where a pane never drew a pass, and each pane's total the
// sum of its column (within the rounding of the figures shown).
TEST_F(LabSections, TheTimingsTableHasARowPerPanePassBlankWhereAPaneNeverDrewIt) {
    ASSERT_TRUE(frame_timings.supported()) << "llvmpipe has timer queries";
    const exploreWindow::section* timings = sectionTitled("Timings");
    ASSERT_NE(timings, nullptr);
    compare_mode = compare_all_six;
    explore().open = true;
    const struct {
        int filter;
        const char* blurRow;
    } cases[] = {{kFilterVsm, "| Blur | | | | | | # |"}, {kFilterPcf3, "| Blur | | | | | | |"}};
    const size_t kBlurRow =
        1 + size_t(std::find(std::begin(kPanePasses), std::end(kPanePasses), pass_blur) -
                   std::begin(kPanePasses));
    std::vector<std::string> rowNames = {"Pass"};
    for (framePass pass : kPanePasses)
        rowNames.push_back(frame_pass_names[pass]);
    rowNames.push_back("Pane total");
    // Half a unit of the last digit shown, for every pass row summed.
    const double kRounding = 0.005 * (int(std::size(kPanePasses)) + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(map_filter_names[c.filter]);
        map_lab.filter = c.filter;
        // A new filter in the same panes: the averages of the last second
        // hold the old filter's frames until a second of the new one's is in.
        std::string text;
        std::vector<tableRow> rows;
        for (int tries = 0; tries < 40; tries++) {
            renderFrame(8);
            text = textOf(*timings);
            rows = tableRows(text, rowNames);
            if (rows.size() > kBlurRow && masked(rows[kBlurRow].line) == c.blurRow)
                break;
        }
        ASSERT_EQ(rows.size(), rowNames.size()) << text;
        EXPECT_EQ(masked(rows[kBlurRow].line), c.blurRow) << text;
        for (const tableRow& row : rows)
            ASSERT_EQ(row.cells.size(), rows[0].cells.size()) << row.line;
        for (size_t column = 1; column < rows[0].cells.size(); column++) {
            SCOPED_TRACE(rows[0].cells[column]);
            double sum = 0;
            for (size_t i = 1; i + 1 < rows.size(); i++)
                if (!rows[i].cells[column].empty())
                    sum += std::stod(rows[i].cells[column]);
            EXPECT_NEAR(std::stod(rows.back().cells[column]), sum, kRounding);
        }
    }
}

} // namespace
