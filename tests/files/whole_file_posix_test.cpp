// POSIX's own kinds of file: only a regular file is replaced, a FIFO is refused at once, the
// replaced file keeps its mode and a symbolic link stays a link.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "files/new_file.h"
#include "files/whole_file.h"
#include "support/odd_files.h"
#include "whole_file_fixture.h"

namespace mzr::platform {
namespace {

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

// A real full file system: the bytes fit in the cache, so only a save that checks what the
// system says at every step sees the failure.
TEST_F(WholeFileTest, AFullFileSystemKeepsTheOldFile) {
    const test::FullFileSystem full;
    if (!full.Available()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const std::string path = full.PathOf("a.mzr");
    WriteRawAt(path, old_);
    full.Fill();
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(path, Bytes(200, 0x55), error));
    EXPECT_EQ(error, "cannot write " + path + ": No space left on device");
    EXPECT_EQ(ReadBack(path), old_);
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(full.PathOf(""))) {
        entries.push_back(entry.path().filename().string());
    }
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{".filler", "a.mzr"}));
}

// A record made on a full disk is not left behind half written.
TEST_F(WholeFileTest, ANewFileOnAFullFileSystemLeavesNothing) {
    const test::FullFileSystem full;
    if (!full.Available()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    full.Fill();
    const std::string path = full.PathOf("record.txt");
    std::string error;
    EXPECT_EQ(CreateNewFile(path, Bytes(200, 0x55), error), NewFileResult::kFailed);
    EXPECT_EQ(error, "cannot write " + path + ": No space left on device");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Only a regular file is replaced: a device, a FIFO or a folder at the path stays what it is
// and nothing is written beside it.
TEST_F(WholeFileTest, OnlyARegularFileIsReplaced) {
    ASSERT_EQ(::mkfifo(NativePathOf("fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(folder_ / "folder");
    const bool haveDevice = test::MakeNullDevice(NativePathOf("null"));
    const struct {
        const char* name;
        const char* kind;
        bool (*isKind)(mode_t);
    } cases[] = {
        {"fifo", "a FIFO", [](mode_t m) { return S_ISFIFO(m); }},
        {"folder", "a folder", [](mode_t m) { return S_ISDIR(m); }},
        {"null", "a character device", [](mode_t m) { return S_ISCHR(m); }},
    };
    for (const auto& c : cases) {
        if (std::string(c.name) == "null" && !haveDevice) {
            continue;  // mknod needs root
        }
        const std::string path = NativePathOf(c.name);
        std::string error;
        EXPECT_FALSE(SaveFileAtomically(path, Bytes{1, 2, 3}, error)) << c.name;
        EXPECT_EQ(error, "cannot write " + path + ": it is " + c.kind + ", not a regular file");
        EXPECT_TRUE(c.isKind(ModeOf(path))) << c.name << " is still what it was";
    }
    std::vector<std::string> expected = {"fifo", "folder"};
    if (haveDevice) {
        expected.emplace_back("null");
    }
    EXPECT_EQ(Entries(), expected);
}

// The replaced file keeps its permissions; a new one has what the umask gives; a symbolic link
// stays a link, its target replaced.
TEST_F(WholeFileTest, TheReplacedFileKeepsItsModeAndALinkStaysALink) {
    const std::string path = NativePathOf("a.mzr");
    WriteRaw("a.mzr", old_);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(path, Bytes{3, 0, 0, 0}, error)) << error;
    EXPECT_EQ(ModeOf(path) & 07777, 0640U);

    const mode_t previousMask = ::umask(027);
    ASSERT_TRUE(SaveFileAtomically(NativePathOf("new.mzr"), Bytes{4}, error)) << error;
    ::umask(previousMask);
    EXPECT_EQ(ModeOf(NativePathOf("new.mzr")) & 07777, 0640U);

    ASSERT_EQ(::symlink("a.mzr", NativePathOf("link.mzr").c_str()), 0);
    ASSERT_TRUE(SaveFileAtomically(NativePathOf("link.mzr"), Bytes{5, 0, 0, 0}, error)) << error;
    EXPECT_TRUE(S_ISLNK(ModeOf(NativePathOf("link.mzr"))));
    EXPECT_EQ(ReadBack(path), (Bytes{5, 0, 0, 0}));
    EXPECT_EQ(ModeOf(path) & 07777, 0640U);

    // A read-only file is not replaced behind the user's back (root may write anything).
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(path.c_str(), 0440), 0);
        EXPECT_FALSE(SaveFileAtomically(path, Bytes{6}, error));
        EXPECT_EQ(error, "cannot write " + path + ": Permission denied");
        EXPECT_EQ(ReadBack(path), (Bytes{5, 0, 0, 0}));
    }
}

// A FIFO as input ends at once (it would otherwise wait for a writer for ever), as do a
// device and a folder, each with what it is.
TEST_F(WholeFileTest, ReadingRefusesWhatIsNotARegularFile) {
    const std::string fifo = NativePathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(
        test::EndsWithoutAWriter(fifo, [&] { EXPECT_FALSE(ReadFileLimited(fifo, bytes, error)); }));
    EXPECT_EQ(error, "cannot read " + fifo + ": it is a FIFO, not a regular file");

    std::filesystem::create_directory(folder_ / "folder");
    EXPECT_FALSE(ReadFileLimited(NativePathOf("folder"), bytes, error));
    EXPECT_EQ(error,
              "cannot read " + NativePathOf("folder") + ": it is a folder, not a regular file");
    EXPECT_FALSE(ReadFileLimited(std::string("/dev/zero"), bytes, error));
    EXPECT_EQ(error, "cannot read /dev/zero: it is a character device, not a regular file");
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
}  // namespace mzr::platform

namespace mzr::platform {
namespace {

// A link, even one that points nowhere, is a taken name: what it points at is never written.
TEST_F(WholeFileTest, ANewFileNeverFollowsALink) {
    ASSERT_EQ(::symlink("target", NativePathOf("dangling").c_str()), 0);
    std::string error;
    EXPECT_EQ(CreateNewFile(NativePathOf("dangling"), Bytes{1}, error), NewFileResult::kNameTaken);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "target"));
}

}  // namespace
}  // namespace mzr::platform
