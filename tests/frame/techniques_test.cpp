// The technique table: every list of techniques the program shows and the
// tools take is the table's, in its order; the strip's techniques come first
// and have their help; every row provides each entry the program takes from
// it; "All six" is named by the count; each technique's object is made once.
#include "support/app_fixture.h"

#include "frame/compare.h"
#include "frame/techniques.h"
#include "live/settings.h"
#include "shadows/method.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The entries of a null-terminated list.
std::vector<std::string> entries(const char* const* list) {
    std::vector<std::string> out;
    for (; *list; list++)
        out.push_back(*list);
    return out;
}

// The names or the keys of the table's first count entries.
std::vector<std::string> column(const char* techniqueEntry::*field, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; i++)
        out.push_back(kTechniques[i].*field);
    return out;
}

TEST(TechniqueTable, EveryListIsTheTablesInItsOrder) {
    const struct {
        const char* list;
        std::vector<std::string> got, want;
    } lists[] = {
        {"the strip's list", entries(shadow_mode_names),
         column(&techniqueEntry::name, kStripTechniqueCount)},
        {"the Against list", entries(against_names()),
         column(&techniqueEntry::name, kPaneTechniqueCount)},
        {"every key", entries(technique_keys()), column(&techniqueEntry::key, kPaneTechniqueCount)},
        {"the strip's keys", entries(strip_technique_keys()),
         column(&techniqueEntry::key, kStripTechniqueCount)},
    };
    for (const auto& l : lists)
        EXPECT_EQ(l.got, l.want) << l.list;
    for (int t = 0; t < kPaneTechniqueCount; t++)
        EXPECT_STREQ(pane_technique_name(t), kTechniques[t].name);
    EXPECT_EQ(name_count(shadow_mode_names), kStripTechniqueCount);
    EXPECT_EQ(std::string(shadow_mode_names[kTechniqueMaps]), "Shadow Maps");
    EXPECT_EQ(std::string(against_names()[kTechniqueExact]), "Exact (ray traced)");
}

TEST(TechniqueTable, NamesAndKeysAreDistinctAndKeysAreOneWordOfLowerCase) {
    std::set<std::string> names, keys;
    for (int t = 0; t < kPaneTechniqueCount; t++) {
        const std::string key = kTechniques[t].key;
        SCOPED_TRACE(key);
        EXPECT_TRUE(names.insert(kTechniques[t].name).second) << "a second " << kTechniques[t].name;
        EXPECT_TRUE(keys.insert(key).second) << "a second key";
        ASSERT_FALSE(key.empty());
        for (char c : key)
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || c == '-') << key;
    }
}

TEST(TechniqueTable, TheStripsTechniquesHaveHelpAndTheirBuffersAreWhatTheyDrawWith) {
    // The buffer each technique makes its shadows in, as its own code does.
    // What the probe explains of its pixels, as the technique's shadows
    // come about, and its picture wholly in shadow: the shadow map's lit pass
    // alone darkens by its own lighting, every other by the quad's share.
    const struct {
        int technique;
        shadowBuffer buffer;
        offeredIn offered;
        probeExplainer probe;
        fullShadow dark;
    } cases[] = {
        {kTechniqueNone, shadowBuffer::none, offeredIn::strip, probeExplainer::surfaceAlone,
         fullShadow::darkeningShare},
        {kTechniqueDecal, shadowBuffer::none, offeredIn::strip, probeExplainer::blobs,
         fullShadow::blobCore},
        {kTechniqueProjected, shadowBuffer::none, offeredIn::strip, probeExplainer::layers,
         fullShadow::oneLayer},
        {kTechniqueProjectedStencil, shadowBuffer::stencil, offeredIn::strip,
         probeExplainer::layers, fullShadow::darkeningShare},
        {kTechniqueVolumes, shadowBuffer::stencil, offeredIn::strip, probeExplainer::stencilCount,
         fullShadow::darkeningShare},
        {kTechniqueMaps, shadowBuffer::map, offeredIn::strip, probeExplainer::mapTaps,
         fullShadow::litPassInShadow},
        {kTechniqueExact, shadowBuffer::none, offeredIn::againstOnly, probeExplainer::surfaceAlone,
         fullShadow::darkeningShare},
    };
    ASSERT_EQ(std::size(cases), size_t(kPaneTechniqueCount));
    for (const auto& c : cases) {
        const techniqueEntry& t = kTechniques[c.technique];
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.buffer, c.buffer);
        EXPECT_EQ(t.offered, c.offered);
        EXPECT_EQ(t.probe, c.probe);
        EXPECT_EQ(t.dark, c.dark);
        EXPECT_EQ(t.offered == offeredIn::strip, c.technique < kStripTechniqueCount);
        if (t.offered == offeredIn::strip) {
            EXPECT_NE(t.help.how, nullptr);
        }
    }
}

// Every row gives each entry the program takes from it: a row that left one
// out would leave its technique without an object, a probe explanation, a
// dark end for the accuracy measure or (in the strip) its help.
TEST(TechniqueTable, EveryRowProvidesEachEntry) {
    for (int i = 0; i < kPaneTechniqueCount; i++) {
        const techniqueEntry& t = kTechniques[i];
        SCOPED_TRACE(i);
        ASSERT_NE(t.name, nullptr);
        EXPECT_NE(std::string(t.name), "");
        ASSERT_NE(t.key, nullptr);
        EXPECT_NE(t.make, nullptr) << t.name;
        EXPECT_GE(int(t.probe), int(probeExplainer::surfaceAlone)) << t.name;
        EXPECT_LE(int(t.probe), int(probeExplainer::mapTaps)) << t.name;
        EXPECT_GE(int(t.dark), int(fullShadow::darkeningShare)) << t.name;
        EXPECT_LE(int(t.dark), int(fullShadow::litPassInShadow)) << t.name;
        if (t.offered != offeredIn::strip)
            continue;
        ASSERT_NE(t.help.how, nullptr) << t.name;
        EXPECT_GT(std::string(t.help.how).size(), 40u) << t.name;
        for (const char* line : t.help.switches)
            EXPECT_TRUE(line == nullptr || *line) << t.name << ": a switch's line is text or none";
    }
}

// "All six" is named by the count of the strip's techniques it shows.
TEST(TechniqueTable, TheAllPanesModeIsNamedByTheCount) {
    const char* const words[] = {"none", "one",   "two",   "three", "four", "five",
                                 "six",  "seven", "eight", "nine",  "ten"};
    ASSERT_LT(size_t(kStripTechniqueCount), std::size(words));
    EXPECT_EQ(std::string(compare_mode_names[compare_all_six]),
              std::string("All ") + words[kStripTechniqueCount]);
    EXPECT_EQ(layoutPanes(compare_all_six, kTechniqueNone, kTechniqueMaps, 0, 0, 900, 600,
                          kResolutionHigh, kAgainstResolutionFromStrip)
                  .size(),
              size_t(kStripTechniqueCount));
}

class TechniqueObjects : public AppTest {};

TEST_F(TechniqueObjects, OneObjectPerTechniqueMadeOnce) {
    renderFrame(1);
    shadowMethod* const* objects = technique_objects();
    std::set<shadowMethod*> distinct;
    for (int t = 0; t < kPaneTechniqueCount; t++) {
        EXPECT_NE(objects[t], nullptr) << kTechniques[t].name;
        distinct.insert(objects[t]);
    }
    EXPECT_EQ(distinct.size(), size_t(kPaneTechniqueCount));
    renderFrame(1);
    EXPECT_EQ(technique_objects(), objects) << "made once";
    for (int t = 0; t < kPaneTechniqueCount; t++)
        EXPECT_EQ(technique_objects()[t], objects[t]) << kTechniques[t].name;
}

} // namespace
