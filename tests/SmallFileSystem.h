// A file system of 64 KiB of its own, mounted over a folder for as long as
// the object lives (or until Unmount), so that a test can fill a disk. It
// needs the right to mount; Mounted says whether it got it.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class SmallFileSystem {
  public:
    explicit SmallFileSystem(const std::filesystem::path& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        const std::string mount =
            "mount -t tmpfs -o size=64k tmpfs '" + folder_.string() + "' 2>/dev/null";
        mounted_ = ::geteuid() == 0 && std::system(mount.c_str()) == 0;
    }
    ~SmallFileSystem() { Unmount(); }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    void Unmount() {
        if (mounted_) std::system(("umount '" + folder_.string() + "'").c_str());
        mounted_ = false;
    }

  private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};
