// The tools' --explore option: the Explore window's sections named by title,
// in any case, checked against the titles start-up adds, without any GL.
#pragma once

#include "tools/option_reader.h"

#include <string>
#include <vector>

// The Explore window's section titles as a null-terminated name table
// (pointing into titles), for the readers' name look-up and lists.
std::vector<const char*> nameTable(const std::vector<std::string>& titles);

// Adds the comma-separated section titles of text, option o's value, in
// any case, to *sections as the window titles them; a title unknown or
// named twice is an error.
bool exploreSections(const std::string& o, const std::string& text,
                     std::vector<std::string>* sections, std::string* e);
// Reads option o's value into *sections as exploreSections does.
bool readExploreSections(optionReader& in, const std::string& o, std::vector<std::string>* sections,
                         std::string* e);
