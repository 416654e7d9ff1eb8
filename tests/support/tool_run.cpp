// The tools run as processes of their own (tool_run.h).
#include "support/tool_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

// Runs a command through the shell with its two streams sent to files of a folder, then reads them
// back into a toolRun for the expect functions to judge. The folder must exist until that is done.
scratchDir::scratchDir() {
    std::string pattern = ::testing::TempDir() + "umbrarium_scratch_XXXXXX";
    // mkdtemp writes the made name over the six X, so it needs a writable copy that ends in a
    // null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()))
        path = name.data();
}

scratchDir::~scratchDir() {
    if (!path.empty())
        std::filesystem::remove_all(path);
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

toolRun runCommand(const std::string& command, const std::string& folder) {
    const std::string out = folder + "/stdout", err = folder + "/stderr";
    const int raw = std::system((command + " >'" + out + "' 2>'" + err + "'").c_str());
    toolRun r;
    // WEXITSTATUS has a meaning only after a normal exit, so any other end is told as -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

void expectRefused(const toolRun& r, const std::string& message, const std::string& output) {
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, message + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::ifstream(output).good()) << "no file is written";
}

void expectWritten(const toolRun& r, const std::string& output) {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::ifstream(output).good()) << output << " is not written";
}
