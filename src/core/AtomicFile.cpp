#include "core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

// The file a write of path lands in: path with its chain of symbolic links
// followed, the last of which may lead to a file not yet there. Returns the
// errno of a failure, or 0.
int FinalTarget(const std::string& path, std::string& target) {
    std::filesystem::path at(path);
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = at.string();
            return 0;
        }
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4095) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0) return errno;
        link.resize(static_cast<std::size_t>(n));
        const std::filesystem::path next(link);
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return ELOOP;
}

// The permissions the new file gets: the old one's, or those of any new file.
mode_t NewFileMode(const struct stat* old) {
    if (old) return old->st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

AtomicFile::~AtomicFile() {
    Discard();
}

std::string AtomicFile::Failure(int error) const {
    if (error == kNotAFile)
        return "cannot write " + path_ + ": a named pipe or a socket, not a file or a device";
    return "cannot write " + path_ + ": " + std::strerror(error);
}

std::string AtomicFile::Open(const std::string& path) {
    Discard();
    path_ = path;
    error_ = 0;
    if (path.empty()) return Failure(ENOENT);
    if (const int error = FinalTarget(path, target_); error != 0) return Failure(error);

    struct stat old {};
    const bool exists = ::stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return Failure(EISDIR);
    if (exists && (S_ISFIFO(old.st_mode) || S_ISSOCK(old.st_mode))) return Failure(kNotAFile);
    if (exists && !S_ISREG(old.st_mode)) return OpenDevice();

    // A short name, so that a target whose name is as long as a name may be
    // still has room for its temporary beside it.
    std::filesystem::path folder = std::filesystem::path(target_).parent_path();
    if (folder.empty()) folder = ".";
    temporary_ = (folder / ".lpXXXXXX").string();
    fd_ = ::mkstemp(temporary_.data());
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        return Failure(error);
    }
    if (::fchmod(fd_, NewFileMode(exists ? &old : nullptr)) != 0) {
        const int error = errno;
        Discard();
        return Failure(error);
    }
    return {};
}

// A device takes the bytes as they come; it has no old contents to keep, and
// renaming over it would replace it. The open does not wait, so that a named
// pipe put in the device's place since Open looked is refused as well.
std::string AtomicFile::OpenDevice() {
    fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) return Failure(errno);
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        Discard();
        return Failure(kNotAFile);
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    return {};
}

void AtomicFile::Write(std::string_view bytes) {
    while (fd_ >= 0 && error_ == 0 && !bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EINTR) error_ = errno;
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string AtomicFile::Commit(FolderSync folderSync) {
    if (fd_ < 0) return Failure(EBADF);
    int error = error_;
    // On the disk before it takes the old file's place, so that a crash
    // leaves the old file or the new one, never a part of it.
    if (error == 0 && !temporary_.empty() && ::fsync(fd_) != 0) error = errno;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    if (temporary_.empty()) return error == 0 ? std::string() : Failure(error);
    if (error == 0 && std::rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) {
        Discard();
        return Failure(error);
    }
    temporary_.clear();
    // The rename itself, made lasting.
    if (folderSync == FolderSync::Now) SyncFolderOf(target_);
    return {};
}

void AtomicFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

void SyncFolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    SyncFolder(folder.empty() ? "." : folder.string());
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFile file;
    if (std::string error = file.Open(path); !error.empty()) return error;
    file.Write(bytes);
    return file.Commit();
}
