// The tools' output files (files.h).
#include "tools/files.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder a path lies in.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The suffix mkstemp fills in: the temporary file's name is the target's
// with these characters added.
const char kTemporarySuffix[] = ".XXXXXX";

// The file to replace when path names a regular file through symbolic
// links, so that the link's target gets the new bytes and the link itself
// stays; path itself otherwise (opening anything else follows the links). A
// link to nothing is refused: writing through it would make a file somewhere
// the user never named.
std::string followLinks(const std::string& path, std::string* why) {
    struct stat s;
    if (lstat(path.c_str(), &s) != 0 || !S_ISLNK(s.st_mode))
        return path;
    if (stat(path.c_str(), &s) != 0) {
        *why = errno == ENOENT ? "it is a symbolic link to nothing" : std::strerror(errno);
        return "";
    }
    if (!S_ISREG(s.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        *why = std::strerror(errno);
        return "";
    }
    return resolved;
}

// Why the temporary file beside target could not be named, or "".
std::string temporaryNameTooLong(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const long longest = pathconf(folderOf(target).c_str(), _PC_NAME_MAX);
    const size_t suffix = sizeof kTemporarySuffix - 1;
    if ((longest > 0 && name.size() + suffix > size_t(longest)) ||
        target.size() + suffix >= PATH_MAX)
        return std::string(std::strerror(ENAMETOOLONG)) + " (it is written as '" + name +
               kTemporarySuffix + "' first)";
    return "";
}

// Opens a target that is neither a regular file nor a folder for writing in
// place: a device, or a pipe, opened without blocking so that a pipe nothing
// reads from is named at once instead of holding the finished run for ever;
// once open, writes block again, as a reader is there. -1 with why if not.
int openInPlace(const std::string& path, std::string* why) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK);
    if (fd < 0) {
        *why = errno == ENXIO ? "nothing reads from it" : std::strerror(errno);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        *why = std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

// The mode a new file gets: read and write for everyone the umask lets.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH) & ~mask;
}

// Writes all of bytes to the open descriptor fd and closes it; "" or why not.
std::string writeAndClose(int fd, const std::vector<unsigned char>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const std::string why = n < 0 ? std::strerror(errno) : "nothing was written";
            close(fd);
            return why;
        }
        done += size_t(n);
    }
    return close(fd) == 0 ? "" : std::strerror(errno);
}

// Writes a regular file, or a new one, through a temporary file beside it.
std::string replaceFile(const std::string& path, const std::vector<unsigned char>& bytes,
                        mode_t mode) {
    std::string temporary = path + kTemporarySuffix;
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return std::strerror(errno);
    std::string failure;
    if (fchmod(fd, mode) != 0) {
        failure = std::strerror(errno);
        close(fd);
    } else {
        failure = writeAndClose(fd, bytes);
    }
    if (failure.empty() && std::rename(temporary.c_str(), path.c_str()) != 0)
        failure = std::strerror(errno);
    if (!failure.empty())
        unlink(temporary.c_str());
    return failure;
}

} // namespace

void failWritesBeyondTheSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

std::string unwritable(const std::string& named) {
    std::string why;
    const std::string path = followLinks(named, &why);
    if (path.empty())
        return why;
    struct stat s;
    if (stat(path.c_str(), &s) == 0) {
        if (S_ISDIR(s.st_mode))
            return std::strerror(EISDIR);
        if (S_ISSOCK(s.st_mode))
            return "it is a socket, not a file";
        if (access(path.c_str(), W_OK) != 0)
            return std::strerror(errno);
        if (!S_ISREG(s.st_mode))
            return "";
    } else if (errno != ENOENT) {
        return std::strerror(errno);
    }
    if (access(folderOf(path).c_str(), W_OK | X_OK) != 0)
        return std::strerror(errno);
    return temporaryNameTooLong(path);
}

std::string writeFile(const std::string& named, const std::vector<unsigned char>& bytes) {
    std::string why;
    const std::string path = followLinks(named, &why);
    if (path.empty())
        return why;
    struct stat s;
    if (stat(path.c_str(), &s) != 0) {
        if (errno != ENOENT)
            return std::strerror(errno);
        return replaceFile(path, bytes, newFileMode());
    }
    if (S_ISREG(s.st_mode))
        return replaceFile(path, bytes, s.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
    if (S_ISDIR(s.st_mode))
        return std::strerror(EISDIR);
    const int fd = openInPlace(path, &why);
    return fd < 0 ? why : writeAndClose(fd, bytes);
}
