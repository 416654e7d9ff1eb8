// The shadow lab's table of parameters without GL: every entry provides each
// part the sections, the tools and the summary take from it, its field and
// kind agree, and a change of each parameter alone counts when two labs are
// compared and shows in the summary by the entry's words.
#include "live/lab_parameters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A value of p other than its start: the largest number, the last key's
// value, a flag on.
double changedValue(const labParameter& p) {
    switch (p.kind) {
    case labKind::number:
        return double(p.max);
    case labKind::choice: {
        int last = 0;
        while (p.keys[last + 1])
            last++;
        return p.values ? p.values[last] : last;
    }
    case labKind::flag:
        return 1;
    }
    return 0;
}

bool filled(const char* text) {
    return text && *text;
}

} // namespace

TEST(LabParameters, EveryEntryProvidesEachPart) {
    ASSERT_GE(kLabParameters.size(), 12u);
    const liveSettings start;
    for (const labParameter& p : kLabParameters) {
        const std::string name = filled(p.label) ? p.label : "(no label)";
        EXPECT_TRUE(filled(p.label)) << name;
        EXPECT_TRUE(filled(p.option)) << name;
        EXPECT_TRUE(filled(p.summary)) << name;
        EXPECT_LT(p.techniques, techniqueBit(kTechniqueExact)) << name << ": a strip technique";
        const int fields = (p.number != nullptr) + (p.choice != nullptr) +
                           (p.volumeChoice != nullptr) + (p.mapFlag != nullptr) +
                           (p.volumeFlag != nullptr);
        EXPECT_EQ(fields, 1) << name;
        switch (p.kind) {
        case labKind::number:
            EXPECT_NE(p.number, nullptr) << name;
            EXPECT_GT(p.max, 0) << name;
            EXPECT_TRUE(filled(p.format)) << name;
            EXPECT_NE(p.unit, nullptr) << name;
            EXPECT_NE(std::string(p.help).find("{max}"), std::string::npos) << name;
            EXPECT_GE(labValue(p, start), 0) << name;
            EXPECT_LE(labValue(p, start), double(p.max)) << name;
            EXPECT_EQ(&labParameterOf(p.number), &p) << name;
            break;
        case labKind::choice:
            ASSERT_NE(p.keys, nullptr) << name;
            EXPECT_TRUE(filled(p.keys[0])) << name;
            EXPECT_NE(std::string(p.help).find("{keys}"), std::string::npos) << name;
            EXPECT_EQ(&(p.choice ? labParameterOf(p.choice) : labParameterOf(p.volumeChoice)), &p)
                << name;
            break;
        case labKind::flag:
            EXPECT_NE(p.techniques, 0u) << name << ": an overlay draws in some technique's pane";
            EXPECT_EQ(labValue(p, start), 0) << name << ": off at start";
            EXPECT_EQ(&(p.mapFlag ? labParameterOf(p.mapFlag) : labParameterOf(p.volumeFlag)), &p)
                << name;
            break;
        }
        if (p.kind != labKind::flag) {
            EXPECT_EQ(std::strncmp(p.option, "--", 2), 0) << name;
        }
    }
}

TEST(LabParameters, EachChangeAloneCountsAndShowsInTheSummary) {
    const liveSettings start;
    EXPECT_EQ(labSummary(start.map_lab, start.volume_lab), "");
    for (const labParameter& p : kLabParameters) {
        liveSettings changed;
        setLabValue(p, &changed, changedValue(p));
        EXPECT_EQ(labValue(p, changed), changedValue(p)) << p.label;
        EXPECT_NE(changed, start) << p.label;
        EXPECT_TRUE(changed.map_lab != start.map_lab || changed.volume_lab != start.volume_lab)
            << p.label;
        // Every other parameter is still at its start value.
        for (const labParameter& other : kLabParameters) {
            if (&other != &p) {
                EXPECT_EQ(labValue(other, changed), labValue(other, start))
                    << p.label << " moved " << other.label;
            }
        }
        const std::string summary = labSummary(changed.map_lab, changed.volume_lab);
        std::string words = p.summary;
        if (p.kind == labKind::choice) {
            const int i = labChoiceIndex(p, changed);
            ASSERT_GE(i, 0) << p.label;
            words = (p.names ? p.names : p.keys)[i];
        }
        EXPECT_NE(summary.find(words), std::string::npos) << p.label << ": " << summary;
        EXPECT_EQ(summary.find(", "), std::string::npos) << p.label << ": one part, " << summary;
    }
}
