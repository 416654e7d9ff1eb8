// The tools' shared option readers (option_reader.h).
#include "tools/option_reader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

// Walks a command line against a table of options, converts their values under strict rules and
// lays out the usage text. parseOptions takes an option's name and finds its entry, whose read
// function pulls the value from the same optionReader, so both advance one shared position. The
// number, count, choice and point readers store a result only once it has passed every check.
// parseEnds then turns the outcome into output and an exit status.
int fail(const char* tool, const std::string& message, int status) {
    std::fprintf(stderr, "%s: %s\n", tool, message.c_str());
    return status;
}

// True means the tool should stop and return *status: 0 after printing the usage to stdout, 2
// after an error on stderr. On false *status is untouched and the run goes on.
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

// The cast matters because tolower is undefined for a negative char, which a byte above 127 can
// be.
std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

// The table must end in a null pointer. The first match wins, and -1 means none.
int nameIndex(const char* const* names, const std::string& text) {
    for (int i = 0; names[i]; i++)
        if (lower(names[i]) == lower(text))
            return i;
    return -1;
}

// A stream's default precision gives six significant digits, so a float's 0.9 widened to double
// prints as 0.9 rather than 0.899999976.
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

namespace {

// The length of the run of decimal digits at text[at].
size_t digitsAt(const std::string& text, size_t at) {
    size_t n = 0;
    while (at + n < text.size() && std::isdigit(static_cast<unsigned char>(text[at + n])))
        n++;
    return n;
}

// The length of an optional sign at text[at].
size_t signAt(const std::string& text, size_t at) {
    return at < text.size() && (text[at] == '-' || text[at] == '+') ? 1 : 0;
}

// True when all of text is a decimal number: a sign, digits with at most
// one point among or after them, and an exponent.
bool decimalText(const std::string& text, bool whole) {
    // Each step moves at past what it has recognised. For "-1.5e3" it goes to 1 after the sign, 2
    // after the integer, 4 after the fraction and 6 after the exponent, which is the text's size.
    // With whole set, a point or an exponent is left unread and fails the last check.
    size_t at = signAt(text, 0);
    const size_t integer = digitsAt(text, at);
    at += integer;
    size_t fraction = 0;
    if (!whole && at < text.size() && text[at] == '.') {
        fraction = digitsAt(text, at + 1);
        at += 1 + fraction;
    }
    // One side of the point may be empty: "5." and ".5" pass, "." and a lone sign do not.
    if (integer + fraction == 0)
        return false;
    if (!whole && at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        at += 1 + signAt(text, at + 1);
        const size_t exponent = digitsAt(text, at);
        if (exponent == 0)
            return false;
        at += exponent;
    }
    // Anything left over, such as a unit or a space, makes the text no number.
    return at == text.size();
}

} // namespace

bool decimalNumber(const std::string& text, double* out) {
    // The shape is checked first because strtod alone would also take leading spaces, hexadecimal,
    // "inf" and "nan", and would stop quietly at trailing text.
    if (!decimalText(text, false))
        return false;
    const double v = std::strtod(text.c_str(), nullptr);
    // A well-formed number can still overflow: "1e999" becomes infinity and is refused.
    if (!std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool wholeNumber(const std::string& text, long* out) {
    if (!decimalText(text, true))
        return false;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise refuse a
    // good number.
    errno = 0;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return false;
    *out = v;
    return true;
}

// Whatever argument comes next is taken, even one starting with a dash, so negative numbers work
// as values.
bool optionReader::value(const std::string& option, std::string* out, std::string* error) {
    if (next >= argc) {
        *error = option + " needs a value";
        return false;
    }
    *out = argv[next++];
    return true;
}

bool optionReader::fileName(const std::string& option, std::string* out, std::string* error) {
    if (!value(option, out, error))
        return false;
    if (out->empty()) {
        *error = option + " needs a file name";
        return false;
    }
    return true;
}

bool optionReader::number(const std::string& option, range r, const char* unit, double* out,
                          std::string* error) {
    std::string text;
    if (!value(option, &text, error))
        return false;
    double v = 0;
    if (!decimalNumber(text, &v)) {
        *error = option + ": '" + text + "' is not a number";
        return false;
    }
    // Both ends are allowed. The text is echoed as typed, the limits as formatNumber rounds them.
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
    // The range is checked while the value is still a long, so lo and hi must themselves fit an
    // int for the narrowing below to keep the value.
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
    // The index stands for the same choice whichever table matched, so names and keys must run in
    // the same order. Names are tried first.
    int i = nameIndex(names, text);
    if (i < 0 && keys)
        i = nameIndex(keys, text);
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
    size_t start = 0;
    for (int i = 0; i < 3; i++) {
        // The third number takes the rest of the text, so in "1,2,3,4" it is "3,4", which is no
        // decimal number and fails.
        const size_t comma = i < 2 ? text.find(',', start) : text.size();
        if (comma == std::string::npos ||
            !decimalNumber(text.substr(start, comma - start), &c[i])) {
            *error = option + ": '" + text + "' is not three numbers x,y,z";
            return false;
        }
        if (std::fabs(c[i]) > maxAbs) {
            *error = option + ": " + text + " is out of range (each coordinate -" +
                     formatNumber(maxAbs) + " to " + formatNumber(maxAbs) + ")";
            return false;
        }
        start = comma + 1;
    }
    *out = qel::Vector3dT<float>(float(c[0]), float(c[1]), float(c[2]));
    return true;
}

bool givenOptions::has(const std::string& name) const {
    for (const std::string& n : names)
        if (n == name)
            return true;
    return false;
}

// Stops at the first help option or error; options read before it have already stored their
// values. On success every argument has been consumed, either as an option or by its reader.
parseOutcome parseOptions(int argc, const char* const* argv, const std::vector<optionEntry>& table,
                          givenOptions* given) {
    optionReader in(argc, argv);
    parseOutcome result;
    while (in.more()) {
        const std::string option = in.take();
        const optionEntry* entry = nullptr;
        for (const optionEntry& e : table)
            if (option == e.name || (e.alias && option == e.alias))
                entry = &e;
        // Each failing branch leaves its message and falls through to the error return below; only
        // a successful read continues the loop.
        if (!entry) {
            result.message = "unknown option '" + option + "'";
        } else if (!entry->read) {
            result.what = parseOutcome::help;
            return result;
        } else if (!entry->repeatable && given->has(entry->name)) {
            // A switch has no value to take: it is only given twice.
            result.message = std::string(entry->name) + " is given twice" +
                             (entry->value ? "; it takes one value" : "");
        } else if (entry->read(in, entry->name, &result.message)) {
            // The entry's main name is recorded even when the alias was typed, so the repeat check
            // and givenOptions::has see both spellings as one.
            given->names.push_back(entry->name);
            continue;
        }
        result.what = parseOutcome::error;
        return result;
    }
    return result;
}

namespace {

// The usage's lines end before this column, as a terminal shows them.
const size_t kUsageWidth = 80;

} // namespace

std::string optionsUsage(const std::vector<optionEntry>& table, int column) {
    const std::string indent(size_t(column), ' ');
    std::string out;
    for (const optionEntry& e : table) {
        if (e.heading)
            out += std::string(e.heading) + "\n";
        std::string line = std::string("  ") + e.name;
        if (e.alias)
            line += std::string(", ") + e.alias;
        if (e.value)
            line += std::string(" ") + e.value;
        // Strictly shorter, so at least one space parts the option from its help: with column 20,
        // a head of 19 characters gets one space, and one of 20 stands on its own line.
        if (line.size() < indent.size()) {
            line += indent.substr(line.size());
        } else {
            out += line + "\n";
            line = indent;
        }
        // The help's words, as many on a line as fit.
        std::istringstream words(e.help);
        std::string word;
        bool first = true;
        while (words >> word) {
            // The 1 is the space before the word; a line reaching 80 is broken, so wrapped lines
            // hold at most 79 characters. A line's first word is placed however long it is.
            if (!first && line.size() + 1 + word.size() >= kUsageWidth) {
                out += line + "\n";
                line = indent;
                first = true;
            }
            line += (first ? "" : " ") + word;
            first = false;
        }
        out += line + "\n";
    }
    return out;
}

optionRead setsFlag(bool* flag) {
    // The reader is left untouched, so the next argument is parsed as an option of its own.
    return [flag](optionReader&, const std::string&, std::string*) {
        *flag = true;
        return true;
    };
}

optionEntry helpOption() {
    // The empty read function is what parseOptions recognises as the call for help.
    return {"--help", "-h", nullptr, "this text", nullptr};
}
