// The technique table: every list of techniques the program shows and the
// tools take is the table's, in its order; the strip's techniques come first
// and have their help; each technique's object is made once.
#include "support/app_fixture.h"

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
    const struct {
        int technique;
        shadowBuffer buffer;
        offeredIn offered;
    } cases[] = {
        {kTechniqueNone, shadowBuffer::none, offeredIn::strip},
        {kTechniqueDecal, shadowBuffer::none, offeredIn::strip},
        {kTechniqueProjected, shadowBuffer::none, offeredIn::strip},
        {kTechniqueProjectedStencil, shadowBuffer::stencil, offeredIn::strip},
        {kTechniqueVolumes, shadowBuffer::stencil, offeredIn::strip},
        {kTechniqueMaps, shadowBuffer::map, offeredIn::strip},
        {kTechniqueExact, shadowBuffer::none, offeredIn::againstOnly},
    };
    ASSERT_EQ(std::size(cases), size_t(kPaneTechniqueCount));
    for (const auto& c : cases) {
        const techniqueEntry& t = kTechniques[c.technique];
        SCOPED_TRACE(t.name);
        EXPECT_EQ(t.buffer, c.buffer);
        EXPECT_EQ(t.offered, c.offered);
        EXPECT_EQ(t.offered == offeredIn::strip, c.technique < kStripTechniqueCount);
        if (t.offered == offeredIn::strip) {
            EXPECT_NE(t.help.how, nullptr);
        }
    }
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
