// What the tools' command lines share: the outcome of reading one, a tool's
// options as one table that gives both their parsing and their usage text,
// a walker over the arguments whose readers name the option and the bad
// value in one line, how a tool ends on help or a failure, and the small
// text helpers their messages use. Numbers are read one way everywhere:
// decimal, with no blanks around them. No GL, so that a bad option is named
// before a window opens.
#pragma once

#include "qel/vector.h"

#include <functional>
#include <string>
#include <vector>

struct parseOutcome {
    enum kind { render, help, error } what = render; // render: go on and draw
    std::string message;                             // for error: what is wrong, in one line
};

// Names a tool's failure on stderr as "tool: message"; returns status, the
// exit code to give.
int fail(const char* tool, const std::string& message, int status);
// What every tool does first with its read command line: the usage on stdout
// for help, the bad option on stderr for an error. True with *status the exit
// code (0 or 2) when the tool ends there; false to go on.
bool parseEnds(const char* tool, const parseOutcome& parsed, const std::string& usage, int* status);

// A closed interval of allowed values.
struct range {
    double lo, hi;
};

// v as the shortest text that reads back the same ("1.5", "89").
std::string formatNumber(double v);
// A null-terminated name table as "a, b, c".
std::string listOf(const char* const* names);

// Index of text in a null-terminated name table, ignoring case; -1 if absent.
int nameIndex(const char* const* names, const std::string& text);

// text as a decimal number ("-2", "0.5", "1e3"): false unless all of it is
// one, with no blanks, no hexadecimal and nothing infinite.
bool decimalNumber(const std::string& text, double* out);
// text as a whole decimal number ("20", "-1", "05"): false unless all of it is one.
bool wholeNumber(const std::string& text, long* out);

// Walks argv[1..argc-1]; every reader returns false with *error set.
class optionReader {
public:
    optionReader(int argc, const char* const* argv) : argc(argc), argv(argv) {}

    bool more() const { return next < argc; }
    std::string take() { return argv[next++]; }

    // The option's value, the next argument.
    bool value(const std::string& option, std::string* out, std::string* error);
    // The option's value, which must not be empty (a file name).
    bool fileName(const std::string& option, std::string* out, std::string* error);
    // A finite number within r; unit follows the range in the message.
    bool number(const std::string& option, range r, const char* unit, double* out,
                std::string* error);
    // A whole number from lo to hi.
    bool count(const std::string& option, long lo, long hi, int* out, std::string* error);
    // One of a name table's entries, by name (any case) or by its index in keys.
    bool choice(const std::string& option, const char* const* names, const char* const* keys,
                int* out, std::string* error);
    // Three numbers x,y,z, each within -maxAbs to maxAbs.
    bool point(const std::string& option, double maxAbs, qel::Vector3dT<float>* out,
               std::string* error);

private:
    int argc;
    const char* const* argv;
    int next = 1;
};

// Reads one option, its value (if any) from in; false with *error set.
using optionRead =
    std::function<bool(optionReader& in, const std::string& option, std::string* error)>;

// The reader of a switch: sets *flag when given.
optionRead setsFlag(bool* flag);

// One option of a tool's table.
struct optionEntry {
    const char* name;  // "--output"
    const char* alias; // a short name ("-o"), or nullptr
    const char* value; // the value's placeholder in the usage ("FILE"), or nullptr for a switch
    std::string help;  // its usage text, one paragraph wrapped to the usage's width
    // Null for the option that asks for the usage (--help), which ends the
    // reading wherever it stands.
    optionRead read;
    // Given more than once it adds each time (--overlay); else a second time is refused.
    bool repeatable = false;
    const char* heading = nullptr; // a line of the usage above the option, or nullptr
};

// The options a command line gave, by their names in the table, in order.
struct givenOptions {
    std::vector<std::string> names;

    bool has(const std::string& name) const;
};

// Reads argv[1..argc-1] by the table: an option not in it, or one given
// twice that is not repeatable, is an error; *given lists the ones read.
parseOutcome parseOptions(int argc, const char* const* argv, const std::vector<optionEntry>& table,
                          givenOptions* given);

// The table as usage lines, "  --name VALUE" with its help wrapped from
// column on (a name too long for that puts the help on the next line), each
// heading above its option.
std::string optionsUsage(const std::vector<optionEntry>& table, int column);

// The entry of the option that asks for the usage, for the end of a table.
optionEntry helpOption();
