// Writing a file so that it is never lost or half-written.
//
// The new contents go into a temporary file beside the target, are flushed
// to the disk, and then take the target's place in one rename: a reader, a
// crash or a full disk finds the old file or the complete new one, never a
// part. Each writer has a temporary file of its own, so when several write
// one file at once, the last rename wins and the file is complete.
//
// A symbolic link is written through: the link stays, and the file it leads
// to (in the end, after any chain of links) gets the new contents. A target
// that is a device, such as /dev/null, is written straight into. A directory
// is refused, and so is a named pipe or a socket, at once: writing into one
// would wait until a reader comes.
#pragma once

#include <string>
#include <string_view>

class AtomicFile {
  public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // An open file that was not committed is discarded.
    ~AtomicFile();

    // Starts writing path. Returns an empty string, or why the file cannot be
    // written ("cannot write PATH: REASON"); then nothing has changed.
    std::string Open(const std::string& path);

    // Appends bytes. A failure is kept for Commit to report; later writes are
    // ignored.
    void Write(std::string_view bytes);

    // Whether Commit makes the new name lasting at once, or leaves that to
    // one SyncFolderOf after several files of a folder have been committed.
    enum class FolderSync { Now, Later };

    // Makes the written bytes the file's contents. Returns an empty string, or
    // why not; then the old file is as it was and the temporary file is gone.
    std::string Commit(FolderSync folderSync = FolderSync::Now);

    // Removes the temporary file; the old file stays as it was.
    void Discard();

    bool IsOpen() const { return fd_ >= 0; }
    // The file that gets the contents, symbolic links followed; set by Open.
    const std::string& Target() const { return target_; }

  private:
    // The error of a named pipe or a socket, which no errno tells.
    static constexpr int kNotAFile = -1;

    std::string Failure(int error) const;
    std::string OpenDevice();

    std::string path_;      // as the caller named it, for messages
    std::string target_;    // the file that gets the contents, links followed
    std::string temporary_; // empty when writing straight into the target
    int fd_ = -1;
    int error_ = 0; // the first errno of a failed write
};

// Makes lasting the names of the files committed in path's folder with
// FolderSync::Later. A failure here loses nothing written.
void SyncFolderOf(const std::string& path);

// Writes the bytes to path as AtomicFile does. Returns an empty string, or
// why the file was not written.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);
