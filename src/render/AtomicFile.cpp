/*
 * Creates a new file with O_EXCL, hands it to the caller's callback as a stream, and renames it
 * over the target. One flag, ok, runs through write, flush, close and rename, so that a step
 * counts only if those before it succeeded. A failure after the open ends in unlink.
 */
#include "render/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string Failure(const std::string& path, int error) {
    return "cannot write " + path + ": " + std::strerror(error);
}

} // namespace

std::string WriteFileAtomically(const std::string& path,
                                const std::function<bool(std::FILE*)>& write) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return "cannot write " + path + ": not a regular file";

    // A name of its own beside the target, so that the rename stays within
    // one file system.
    std::string temporary;
    int fd = -1;
    // EEXIST means that the name is taken, so the next number is tried: for process 42,
    // path.part-42-0 and then path.part-42-1.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return Failure(path, errno);
    }
    if (fd < 0) return Failure(path, EEXIST);
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        // Saved because close and unlink may change errno.
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return Failure(path, error);
    }
    // Cleared so that a callback that fails without touching errno leaves 0, which becomes EIO
    // below instead of some older error.
    errno = 0;
    bool ok = write(file);
    int error = errno;
    if (ok && std::fflush(file) != 0) {
        ok = false;
        error = errno;
    }
    if (ok && std::ferror(file)) ok = false;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return Failure(path, error != 0 ? error : EIO);
    }
    return {};
}
