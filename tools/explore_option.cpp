// The tools' --explore option (explore_option.h).
#include "tools/explore_option.h"

#include "app/display.h"

#include <algorithm>

// Turns a comma-separated list of section titles into checked entries of a vector. The name
// look-up and the error list want a null-terminated array of C strings, so the titles are first
// laid out as one; its pointers borrow from those strings, which must outlive it unchanged.
std::vector<const char*> nameTable(const std::vector<std::string>& titles) {
    std::vector<const char*> table;
    for (const std::string& t : titles)
        table.push_back(t.c_str());
    table.push_back(nullptr);
    return table;
}

bool exploreSections(const std::string& o, const std::string& text,
                     std::vector<std::string>* sections, std::string* e) {
    const std::vector<std::string> titles = exploreSectionTitles();
    const std::vector<const char*> names = nameTable(titles);
    // With <=, a trailing comma still yields an empty name to look up: for "a," the second pass
    // starts at 2, the text's size. After the last name from is size + 1, which ends the loop.
    for (size_t from = 0; from <= text.size();) {
        const size_t comma = std::min(text.find(',', from), text.size());
        const std::string name = text.substr(from, comma - from);
        const int i = nameIndex(names.data(), name);
        if (i < 0) {
            *e = o + ": unknown section '" + name + "' (" + listOf(names.data()) + ")";
            return false;
        }
        // The window's own title is compared, so a repeat in another case is caught too.
        if (std::find(sections->begin(), sections->end(), titles[size_t(i)]) != sections->end()) {
            *e = o + ": section '" + name + "' is named twice";
            return false;
        }
        sections->push_back(titles[size_t(i)]);
        from = comma + 1;
    }
    return true;
}

bool readExploreSections(optionReader& in, const std::string& o, std::vector<std::string>* sections,
                         std::string* e) {
    std::string text;
    return in.value(o, &text, e) && exploreSections(o, text, sections, e);
}
