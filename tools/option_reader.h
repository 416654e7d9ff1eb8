// What the tools' command lines share: the outcome of reading one, a walker
// over the arguments whose readers name the option and the bad value in one
// line, how a tool ends on help or a failure, and the small text helpers
// their messages and usage texts use. No GL, so that a bad option is named
// before a window opens.
#pragma once

#include "qel/vector.h"

#include <string>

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

// Walks argv[1..argc-1]; every reader returns false with *error set.
class optionReader {
public:
    optionReader(int argc, const char* const* argv) : argc(argc), argv(argv) {}

    bool more() const { return next < argc; }
    std::string take() { return argv[next++]; }

    // The option's value, the next argument.
    bool value(const std::string& option, std::string* out, std::string* error);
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

// text as a whole number: false unless all of it is one (no sign checks).
bool wholeNumber(const std::string& text, long* out);
