// The tools run from the tests as processes of their own: a scratch folder
// for one test, a command line through the shell with its exit status and
// what it wrote to each output stream, which pass through two files of the
// folder; and a file's whole contents.
#pragma once

#include <string>

// A scratch folder for one test, removed with everything in it afterwards;
// path is empty if it could not be made.
class scratchDir {
public:
    scratchDir();
    ~scratchDir();
    scratchDir(const scratchDir&) = delete;
    scratchDir& operator=(const scratchDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

struct toolRun {
    int status = -1; // the exit status; -1 when the process did not exit
    std::string out, err;
};

// The whole contents of the file at path; empty if it cannot be read.
std::string slurp(const std::string& path);

// Runs command, already quoted for the shell, with its output streams into
// the files "stdout" and "stderr" of folder, which must exist.
toolRun runCommand(const std::string& command, const std::string& folder);

// Expects the tool to have refused: status 1, message and a newline alone
// on standard error, nothing on standard output and no file at output.
void expectRefused(const toolRun& r, const std::string& message, const std::string& output);
// Expects the tool to have ended with status 0 and written output.
void expectWritten(const toolRun& r, const std::string& output);
