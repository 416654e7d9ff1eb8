// The Explore window's flowing text, without GL: lines broken at blanks
// only, never inside a word or a figure (where ImGui's own wrapping may
// break after a full stop, as in "19." and "87"), as many words a line as
// fit, and every word kept in order.
#include "ui/explore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One unit of width a character.
float characters(const char* begin, const char* end) {
    return float(end - begin);
}

TEST(FlowText, LinesBreakAtBlanksOnlyAndHoldAsManyWordsAsFit) {
    const struct {
        const char* text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"All passes: 66.09   whole frame: 19.87",
         32,
         {"All passes: 66.09   whole frame:", "19.87"}},
        {"All passes: 66.09   whole frame: 19.87", 24, {"All passes: 66.09", "whole frame: 19.87"}},
        {"surface ground at 0.512, 0.313, 0.000, N.L 0.159",
         44,
         {"surface ground at 0.512, 0.313, 0.000, N.L", "0.159"}},
        {"a wordlongerthanaline fits alone", 8, {"a", "wordlongerthanaline", "fits", "alone"}},
        {"one\ntwo three", 20, {"one", "two three"}},
        {"fits whole", 40, {"fits whole"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = flowLines(c.text, c.width, characters);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) {
            if (line.find(' ') != std::string::npos) {
                EXPECT_LE(float(line.size()), c.width) << line;
            }
        }
    }
}

} // namespace
