// The tools' shared option readers (option_reader.h).
#include "tools/option_reader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

int fail(const char* tool, const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
    return status;
}

bool parseEnds(const char* tool, const parseOutcome& parsed, const std::string& usage,
               int* status) {
    if (parsed.what == parseOutcome::help) {
        std::fputs(usage.c_str(), stdout);
        *status = 0;
        return true;
    }
    if (parsed.what == parseOutcome::error) {
        *status = fail(tool, parsed.message + " (see --help)", 2);
        return true;
    }
    return false;
}

namespace {

std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Index of text in a null-terminated name table, ignoring case; -1 if absent.
int indexIn(const char* const* names, const std::string& text) {
    for (int i = 0; names[i]; i++)
        if (lower(names[i]) == lower(text))
            return i;
    return -1;
}

} // namespace

std::string formatNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string listOf(const char* const* names) {
    std::string out;
    for (int i = 0; names[i]; i++)
        out += std::string(i ? ", " : "") + names[i];
    return out;
}

bool wholeNumber(const std::string& text, long* out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE ||
        std::isspace(static_cast<unsigned char>(text[0])))
        return false;
    *out = v;
    return true;
}

bool optionReader::value(const std::string& option, std::string* out, std::string* error) {
    if (next >= argc) {
        *error = option + " needs a value";
        return false;
    }
    *out = argv[next++];
    return true;
}

bool optionReader::number(const std::string& option, range r, const char* unit, double* out,
                          std::string* error) {
    std::string text;
    if (!value(option, &text, error))
        return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(v)) {
        *error = option + ": '" + text + "' is not a number";
        return false;
    }
    if (v < r.lo || v > r.hi) {
        *error = option + ": " + text + " is out of range (" + formatNumber(r.lo) + " to " +
                 formatNumber(r.hi) + unit + ")";
        return false;
    }
    *out = v;
    return true;
}

bool optionReader::count(const std::string& option, long lo, long hi, int* out,
                         std::string* error) {
    std::string text;
    if (!value(option, &text, error))
        return false;
    long v = 0;
    if (!wholeNumber(text, &v)) {
        *error = option + ": '" + text + "' is not a whole number";
        return false;
    }
    if (v < lo || v > hi) {
        *error = option + ": " + text + " is out of range (" + std::to_string(lo) + " to " +
                 std::to_string(hi) + ")";
        return false;
    }
    *out = int(v);
    return true;
}

bool optionReader::choice(const std::string& option, const char* const* names,
                          const char* const* keys, int* out, std::string* error) {
    std::string text;
    if (!value(option, &text, error))
        return false;
    int i = indexIn(names, text);
    if (i < 0 && keys)
        i = indexIn(keys, text);
    if (i < 0) {
        *error = option + ": unknown value '" + text + "' (" + listOf(keys ? keys : names) + ")";
        return false;
    }
    *out = i;
    return true;
}

bool optionReader::point(const std::string& option, double maxAbs, qel::Vector3dT<float>* out,
                         std::string* error) {
    std::string text;
    if (!value(option, &text, error))
        return false;
    double c[3];
    const char* p = text.c_str();
    for (int i = 0; i < 3; i++) {
        char* end = nullptr;
        c[i] = std::strtod(p, &end);
        bool separated = i < 2 ? *end == ',' : *end == '\0';
        if (end == p || !separated || !std::isfinite(c[i])) {
            *error = option + ": '" + text + "' is not three numbers x,y,z";
            return false;
        }
        if (std::fabs(c[i]) > maxAbs) {
            *error = option + ": " + text + " is out of range (each coordinate -" +
                     formatNumber(maxAbs) + " to " + formatNumber(maxAbs) + ")";
            return false;
        }
        p = end + 1;
    }
    *out = qel::Vector3dT<float>(float(c[0]), float(c[1]), float(c[2]));
    return true;
}
