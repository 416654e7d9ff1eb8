// The tools' output files: a write that fails part way (the file-size limit
// reached in a child process, as on a full disk) leaves the target as it was,
// an old file whole or no file at all, and no temporary file beside it; a
// write that succeeds replaces the target with exactly the new bytes and the
// old file's permissions. A device is written in place and its failure named.
// A symbolic link has the file it names replaced and stays a link; a link to
// nothing, a pipe nothing reads from and a name too long for the temporary
// file beside it are refused with their reason, the last before any work.
#include "tools/files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The child's file-size limit: a write beyond it fails with EFBIG.
const rlim_t kSizeLimit = 4096;
// Bytes of a write that fits under the limit, and of one that does not.
const size_t kFitting = 1000;
const size_t kTooLarge = 3 * kSizeLimit;
// What the old file holds, and the permissions it has.
const char kOldText[] = "the good old picture";
const mode_t kOldMode = 0640;
// The child's exit status when its write failed, and when it succeeded.
const int kWriteFailed = 3, kWriteSucceeded = 0;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, "." and ".." left out.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr)
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.push_back(entry->d_name);
    if (dir)
        closedir(dir);
    return names;
}

// Writes bytes to path in a child process held to kSizeLimit; its status.
int writeInLimitedChild(const std::string& path, const std::vector<unsigned char>& bytes) {
    const pid_t child = fork();
    if (child == 0) {
        // Beyond the limit a write fails with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {kSizeLimit, kSizeLimit};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(writeFile(path, bytes).empty() ? kWriteSucceeded : kWriteFailed);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct writeCase {
    const char* name;
    bool oldFile; // the target exists before the write
    size_t bytes;
};

void PrintTo(const writeCase& c, std::ostream* out) {
    *out << c.name;
}

class FileWrite : public ::testing::TestWithParam<writeCase> {
protected:
    std::string folder, target;

    void SetUp() override {
        char name[] = "/tmp/umbrarium_files_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        target = folder + "/picture.png";
    }
    void TearDown() override {
        for (const std::string& n : namesIn(folder))
            std::remove((folder + "/" + n).c_str());
        rmdir(folder.c_str());
    }
};

TEST_P(FileWrite, LeavesTheOldFileOrTheWholeNewOne) {
    const writeCase& c = GetParam();
    if (c.oldFile) {
        std::ofstream(target, std::ios::binary) << kOldText;
        ASSERT_EQ(chmod(target.c_str(), kOldMode), 0);
    }
    const std::vector<unsigned char> bytes(c.bytes, 'n');
    const bool fits = c.bytes <= kSizeLimit;

    EXPECT_EQ(writeInLimitedChild(target, bytes), fits ? kWriteSucceeded : kWriteFailed);

    struct stat s;
    const bool present = stat(target.c_str(), &s) == 0;
    if (fits) {
        ASSERT_TRUE(present);
        EXPECT_EQ(contents(target), std::string(bytes.begin(), bytes.end()));
    } else if (c.oldFile) {
        ASSERT_TRUE(present);
        EXPECT_EQ(contents(target), kOldText);
    } else {
        EXPECT_FALSE(present) << "a failed write left a file of " << s.st_size << " bytes";
    }
    if (present && c.oldFile) {
        EXPECT_EQ(s.st_mode & 0777, kOldMode);
    }
    // Nothing but the target, if that, is left in the folder.
    EXPECT_EQ(namesIn(folder),
              present ? std::vector<std::string>{"picture.png"} : std::vector<std::string>{});
}

const writeCase kWriteCases[] = {
    {"OverAnOldFileTooLarge", true, kTooLarge},
    {"OverAnOldFileFitting", true, kFitting},
    {"NewFileTooLarge", false, kTooLarge},
    {"NewFileFitting", false, kFitting},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileWrite, ::testing::ValuesIn(kWriteCases),
                         [](const ::testing::TestParamInfo<writeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DeviceWrite, AFullDeviceIsNamedAsAFailure) {
    // /dev/full passes the check beforehand, as it can be opened for writing,
    // and then takes nothing.
    EXPECT_EQ(unwritable("/dev/full"), "");
    EXPECT_NE(writeFile("/dev/full", std::vector<unsigned char>(10, 'x')), "");
    EXPECT_EQ(writeFile("/dev/null", std::vector<unsigned char>(10, 'x')), "");
}

TEST(Unwritable, AFileIsReplacedOnlyInAWritableFolder) {
    char name[] = "/tmp/umbrarium_files_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::string folder = name, file = folder + "/old.csv";
    std::ofstream(file) << kOldText;
    EXPECT_EQ(unwritable(file), "");
    EXPECT_EQ(unwritable(folder + "/new.csv"), "");
    EXPECT_NE(unwritable(folder), "");
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    // Root may write anywhere; the folder's permissions then decide nothing.
    if (geteuid() != 0) {
        EXPECT_NE(unwritable(file), "");
        EXPECT_NE(unwritable(folder + "/new.csv"), "");
    }
    chmod(folder.c_str(), 0700);
    std::remove(file.c_str());
    rmdir(folder.c_str());
}

// A scratch folder of its own, removed with what is in it.
class OddTarget : public ::testing::Test {
protected:
    std::string folder;
    void SetUp() override {
        char name[] = "/tmp/umbrarium_files_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override {
        for (const std::string& n : namesIn(folder))
            std::remove((folder + "/" + n).c_str());
        rmdir(folder.c_str());
    }
};

TEST_F(OddTarget, ALinkHasItsFileReplacedAndStays) {
    const std::string file = folder + "/real.png", link = folder + "/link.png";
    std::ofstream(file) << kOldText;
    ASSERT_EQ(symlink("real.png", link.c_str()), 0);
    EXPECT_EQ(unwritable(link), "");
    EXPECT_EQ(writeFile(link, std::vector<unsigned char>(kFitting, 'n')), "");
    struct stat s;
    ASSERT_EQ(lstat(link.c_str(), &s), 0);
    EXPECT_TRUE(S_ISLNK(s.st_mode));
    EXPECT_EQ(contents(file), std::string(kFitting, 'n'));
    EXPECT_EQ(namesIn(folder).size(), 2u);
}

TEST_F(OddTarget, ALinkToNothingIsRefused) {
    const std::string link = folder + "/link.png";
    ASSERT_EQ(symlink("missing/none.png", link.c_str()), 0);
    EXPECT_EQ(unwritable(link), "it is a symbolic link to nothing");
    EXPECT_EQ(writeFile(link, std::vector<unsigned char>(kFitting, 'n')),
              "it is a symbolic link to nothing");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"link.png"});
}

TEST_F(OddTarget, APipeWithNoReaderIsRefusedAtOnce) {
    const std::string pipe = folder + "/pipe.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Run in a child that the test ends if it hangs.
    const pid_t child = fork();
    if (child == 0)
        _exit(writeFile(pipe, std::vector<unsigned char>(kFitting, 'n')) == "nothing reads from it"
                  ? kWriteFailed
                  : kWriteSucceeded);
    int status = -1;
    const int kTenthsToWait = 100;
    for (int i = 0; i < kTenthsToWait && waitpid(child, &status, WNOHANG) == 0; i++)
        usleep(100000);
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the write to a pipe with no reader hung";
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kWriteFailed);
}

TEST_F(OddTarget, ANameWithNoRoomForTheTemporaryOneIsRefusedBeforehand) {
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 8);
    // Fits as it is, but not with the temporary file's 7 characters added.
    const std::string name(size_t(longest) - 3, 'p');
    const std::string path = folder + "/" + name;
    EXPECT_NE(unwritable(path).find("File name too long"), std::string::npos) << unwritable(path);
    // The name itself is a good one: a file of it can be made.
    std::ofstream(path) << kOldText;
    EXPECT_EQ(contents(path), kOldText);
}

} // namespace
