// Files written atomically: the old file or the whole new one, links written
// through, and the real cause of a failure.
#include "core/AtomicFile.h"
#include "SmallFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, sorted: a temporary file left behind shows here.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("linpersp-atomic-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(AtomicFileTest, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingElse) {
    const fs::path file = dir_ / "picture.png";
    Put(file, "old contents, longer than the new");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(WriteFileAtomically(file.string(), "new"), "");
    EXPECT_EQ(Slurp(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"picture.png"});

    // A file of the longest name a folder takes saves: the temporary name is short.
    const std::string longest(251, 'n');
    ASSERT_EQ(WriteFileAtomically((dir_ / (longest + ".png")).string(), "long"), "");
    EXPECT_EQ(Slurp(dir_ / (longest + ".png")), "long");
    EXPECT_EQ(Names(dir_).size(), 2u);
}

TEST_F(AtomicFileTest, SymbolicLinksAreWrittenThrough) {
    fs::create_directories(dir_ / "real");
    Put(dir_ / "real" / "target.lps", "old");
    // A relative link to a link, and a link to a file not yet there.
    fs::create_symlink("real/target.lps", dir_ / "first.lps");
    fs::create_symlink(dir_ / "first.lps", dir_ / "second.lps");
    fs::create_symlink("real/new.lps", dir_ / "dangling.lps");
    ASSERT_EQ(WriteFileAtomically((dir_ / "second.lps").string(), "through two links"), "");
    ASSERT_EQ(WriteFileAtomically((dir_ / "dangling.lps").string(), "made"), "");
    EXPECT_TRUE(fs::is_symlink(dir_ / "first.lps"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "second.lps"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.lps"));
    EXPECT_EQ(Slurp(dir_ / "real" / "target.lps"), "through two links");
    EXPECT_EQ(Slurp(dir_ / "real" / "new.lps"), "made");
    EXPECT_EQ(Names(dir_ / "real"), (std::vector<std::string>{"new.lps", "target.lps"}));

    fs::create_symlink("loop-b", dir_ / "loop-a");
    fs::create_symlink("loop-a", dir_ / "loop-b");
    EXPECT_EQ(WriteFileAtomically((dir_ / "loop-a").string(), "x"),
              "cannot write " + (dir_ / "loop-a").string() + ": Too many levels of symbolic links");
}

TEST_F(AtomicFileTest, FailuresNameTheirCauseAndChangeNothing) {
    fs::create_directories(dir_ / "folder.png");
    Put(dir_ / "folder.png" / "inside", "kept");
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {dir_ / "folder.png", "Is a directory"},
        {dir_ / "folder.png" / "", "Is a directory"},
        {dir_ / "missing" / "p.png", "No such file or directory"},
        {dir_ / "folder.png" / "inside" / "p.png", "Not a directory"},
        // A device is written straight into, and a full one says so.
        {"/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WriteFileAtomically(c.path.string(), std::string(100000, 'x')),
                  "cannot write " + c.path.string() + ": " + c.reason);
    }
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"folder.png"});
    EXPECT_EQ(Names(dir_ / "folder.png"), std::vector<std::string>{"inside"});
    EXPECT_EQ(Slurp(dir_ / "folder.png" / "inside"), "kept");
}

TEST_F(AtomicFileTest, WritingIntoADeviceNeedsNoRename) {
    // /dev/null stays the device it is: nothing is renamed over it.
    ASSERT_EQ(WriteFileAtomically("/dev/null", "nothing"), "");
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A named pipe or a socket is refused at once, whether a reader waits on it
// or not, directly or behind a link, and stays what it was. (A write that
// waited for a reader would hang here.)
TEST_F(AtomicFileTest, NamedPipesAndSocketsAreRefusedAtOnce) {
    const fs::path pipe = dir_ / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path socketPath = dir_ / "socket.png";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::copy_n(socketPath.c_str(), socketPath.string().size(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink(pipe, dir_ / "link.png");
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string why = ": a named pipe or a socket, not a file or a device";
    for (const fs::path& path : {pipe, socketPath, dir_ / "link.png"}) {
        EXPECT_EQ(WriteFileAtomically(path.string(), "picture"),
                  "cannot write " + path.string() + why);
    }
    ::close(reader); // and with no reader
    EXPECT_EQ(WriteFileAtomically(pipe.string(), "picture"), "cannot write " + pipe.string() + why);
    ::close(sock);
    struct stat st {};
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Names(dir_), (std::vector<std::string>{"link.png", "pipe.png", "socket.png"}));
}

TEST_F(AtomicFileTest, DiscardedOrUncommittedWritesLeaveTheOldFile) {
    const fs::path file = dir_ / "s.svg";
    Put(file, "old");
    {
        AtomicFile atomic;
        ASSERT_EQ(atomic.Open(file.string()), "");
        atomic.Write("half of a new fi");
        EXPECT_EQ(Names(dir_).size(), 2u); // the temporary file beside it
    }
    EXPECT_EQ(Slurp(file), "old");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"s.svg"});
}

// A small file system of its own fills up: the old file stays whole, the
// cause is named, and no temporary file is left. Needs the right to mount.
TEST_F(AtomicFileTest, AFullDiskLeavesTheOldFileWhole) {
    const fs::path small = dir_ / "small";
    SmallFileSystem disk(small);
    if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system";
    const fs::path file = small / "picture.ppm";
    const std::string old(8000, 'o');
    Put(file, old);
    const std::string reason = WriteFileAtomically(file.string(), std::string(200000, 'n'));
    const std::string fresh =
        WriteFileAtomically((small / "new.ppm").string(), std::string(200000, 'n'));
    const std::vector<std::string> names = Names(small);
    const std::string kept = Slurp(file);
    disk.Unmount();
    EXPECT_EQ(reason, "cannot write " + file.string() + ": No space left on device");
    EXPECT_EQ(fresh, "cannot write " + (small / "new.ppm").string() + ": No space left on device");
    EXPECT_EQ(kept, old);
    EXPECT_EQ(names, std::vector<std::string>{"picture.ppm"});
}

} // namespace
