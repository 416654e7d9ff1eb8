// The tools' output files (files.h).
#include "tools/files.h"

#include <cerrno>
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
    std::string temporary = path + ".XXXXXX";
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

std::string unwritable(const std::string& path) {
    struct stat s;
    if (stat(path.c_str(), &s) == 0) {
        if (S_ISDIR(s.st_mode))
            return std::strerror(EISDIR);
        if (access(path.c_str(), W_OK) != 0)
            return std::strerror(errno);
        if (!S_ISREG(s.st_mode))
            return "";
    } else if (errno != ENOENT) {
        return std::strerror(errno);
    }
    return access(folderOf(path).c_str(), W_OK | X_OK) == 0 ? "" : std::strerror(errno);
}

std::string writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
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
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0)
        return std::strerror(errno);
    return writeAndClose(fd, bytes);
}
