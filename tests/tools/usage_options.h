// The options a tool's usage text lists: the name that starts each of its
// option lines ("  --name VALUE  help"), checked against the tool's parser.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> usageOptionNames(const std::string& usage) {
    std::vector<std::string> names;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("  --", 0) == 0)
            names.push_back(line.substr(2, line.find_first_of(" ,", 2) - 2));
    return names;
}

// Success when the usage lists at least minimum options and parse, given
// each alone, knows every one (it answers with its message, which for an
// option it does not know says "unknown option").
template <typename Parse>
::testing::AssertionResult usageAgreesWithParser(const std::string& usage, size_t minimum,
                                                 Parse parse) {
    const std::vector<std::string> names = usageOptionNames(usage);
    if (names.size() < minimum)
        return ::testing::AssertionFailure() << "the usage lists " << names.size() << " options";
    for (const std::string& name : names)
        if (parse(name.c_str()).find("unknown option") != std::string::npos)
            return ::testing::AssertionFailure() << "the usage lists " << name;
    return ::testing::AssertionSuccess();
}
