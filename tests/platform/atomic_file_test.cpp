// Saving replaces the file whole or not at all, and only a regular file; reading refuses what
// cannot be a settings file, a FIFO at once.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "files/atomic_file.h"
#include "files/file_name.h"
#include "support/odd_files.h"

namespace mzr::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadBack(const QString& path) {
    Bytes bytes;
    QString error;
    EXPECT_TRUE(ReadFileLimited(path, bytes, error)) << error.toStdString();
    return bytes;
}

void WriteRaw(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// The entries of a folder (FIFOs and devices too), to see that a failed save leaves no
// temporary file behind.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot |
                                  QDir::Hidden);
}

Bytes ReadBack(const std::string& path) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(ReadFileLimited(path, bytes, error)) << error;
    return bytes;
}

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

class AtomicFileTest : public ::testing::Test {
  protected:
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    std::string NativePathOf(const char* name) const { return FileNameToBytes(PathOf(name)); }

    QTemporaryDir dir_;
    const Bytes old_ = {1, 0, 0, 0, 0xAA, 0xBB};
};

TEST_F(AtomicFileTest, ReplacesTheOldFile) {
    const QString path = PathOf("a.mzr");
    WriteRaw(path, old_);
    const Bytes next = {0, 0, 0, 0};
    QString error;
    ASSERT_TRUE(SaveFileAtomically(path, next, error)) << error.toStdString();
    EXPECT_EQ(ReadBack(path), next);
    EXPECT_EQ(Entries(dir_.path()), QStringList{"a.mzr"});
}

TEST_F(AtomicFileTest, FailuresSayWhyAndWriteNothing) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("kept"));
    WriteRaw(PathOf("kept/inside"), old_);
    struct Case {
        const char* what;
        QString path;
        const char* errorStart;
    };
    const Case cases[] = {
        {"a folder that does not exist", PathOf("missing/a.mzr"), "cannot write "},
        {"a folder in place of the file", PathOf("kept"), "cannot write "},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(SaveFileAtomically(c.path, Bytes{1, 2, 3}, error)) << c.what;
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.errorStart))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
    }
    EXPECT_EQ(Entries(dir_.path()), QStringList{"kept"});
    EXPECT_EQ(ReadBack(PathOf("kept/inside")), old_);
}

// A write that fails halfway (the process may not write files past 1 KiB, which binds root
// too) leaves the old file byte for byte and no temporary file.
TEST_F(AtomicFileTest, AWriteThatFailsHalfwayKeepsTheOldFile) {
    const QString path = PathOf("a.mzr");
    WriteRaw(path, old_);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    QString error;
    const bool savedOk = SaveFileAtomically(path, Bytes(64 * 1024, 0x55), error);

    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(savedOk);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadBack(path), old_);
    EXPECT_EQ(Entries(dir_.path()), QStringList{"a.mzr"});
}

// Each step of the save refused in turn, as a full disk, a quota or a failing disk refuses it:
// up to the rename the old file keeps its bytes, the temporary file goes, and the reason is the
// system's own text. A folder that cannot be synced after the rename is reported too, with the
// new file in place.
TEST_F(AtomicFileTest, AStepThatFailsKeepsTheOldFileAndSaysWhy) {
    const std::string path = NativePathOf("a.mzr");
    const Bytes next = {2, 0, 0, 0};
    const struct {
        SaveStep step;
        int error;
        const char* reason;
    } cases[] = {
        {SaveStep::kCreateTemporary, EDQUOT, "cannot write "},
        {SaveStep::kWrite, ENOSPC, "cannot write "},
        {SaveStep::kSyncFile, EIO, "cannot write "},
        {SaveStep::kClose, ENOSPC, "cannot write "},
        {SaveStep::kRename, EXDEV, "cannot replace "},
    };
    for (const auto& c : cases) {
        WriteRaw(PathOf("a.mzr"), old_);
        std::string error;
        const bool saved = SaveFileAtomically(
            path, next, error, [&c](SaveStep step) { return step == c.step ? c.error : 0; });
        EXPECT_FALSE(saved) << static_cast<int>(c.step);
        EXPECT_EQ(error, c.reason + path + ": " + std::strerror(c.error));
        EXPECT_EQ(ReadBack(path), old_) << static_cast<int>(c.step);
        EXPECT_EQ(Entries(dir_.path()), QStringList{"a.mzr"}) << static_cast<int>(c.step);
    }

    std::string error;
    EXPECT_FALSE(SaveFileAtomically(
        path, next, error, [](SaveStep step) { return step == SaveStep::kSyncFolder ? EIO : 0; }));
    EXPECT_EQ(error, path + " was written but may not survive a power loss: cannot sync its " +
                         "folder: Input/output error");
    EXPECT_EQ(ReadBack(path), next);
}

// A real full file system: the bytes fit in the cache, so only a save that checks what the
// system says at every step sees the failure.
TEST_F(AtomicFileTest, AFullFileSystemKeepsTheOldFile) {
    const test::FullFileSystem full;
    if (!full.Available()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const std::string path = full.PathOf("a.mzr");
    WriteRaw(QString::fromStdString(path), old_);
    full.Fill();
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(path, Bytes(200, 0x55), error));
    EXPECT_EQ(error, "cannot write " + path + ": No space left on device");
    EXPECT_EQ(ReadBack(path), old_);
    EXPECT_EQ(Entries(QString::fromStdString(full.PathOf(""))), (QStringList{".filler", "a.mzr"}));
}

// Only a regular file is replaced: a device, a FIFO or a folder at the path stays what it is
// and nothing is written beside it.
TEST_F(AtomicFileTest, OnlyARegularFileIsReplaced) {
    ASSERT_EQ(::mkfifo(NativePathOf("fifo").c_str(), 0644), 0);
    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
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
    QStringList expected = {"fifo", "folder"};
    if (haveDevice) {
        expected.append("null");
    }
    EXPECT_EQ(Entries(dir_.path()), expected);
}

// The replaced file keeps its permissions; a new one has what the umask gives; a symbolic link
// stays a link, its target replaced.
TEST_F(AtomicFileTest, TheReplacedFileKeepsItsModeAndALinkStaysALink) {
    const std::string path = NativePathOf("a.mzr");
    WriteRaw(PathOf("a.mzr"), old_);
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
TEST_F(AtomicFileTest, ReadingRefusesWhatIsNotARegularFile) {
    const std::string fifo = NativePathOf("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(
        test::EndsWithoutAWriter(fifo, [&] { EXPECT_FALSE(ReadFileLimited(fifo, bytes, error)); }));
    EXPECT_EQ(error, "cannot read " + fifo + ": it is a FIFO, not a regular file");

    ASSERT_TRUE(QDir(dir_.path()).mkdir("folder"));
    EXPECT_FALSE(ReadFileLimited(NativePathOf("folder"), bytes, error));
    EXPECT_EQ(error,
              "cannot read " + NativePathOf("folder") + ": it is a folder, not a regular file");
    EXPECT_FALSE(ReadFileLimited(std::string("/dev/zero"), bytes, error));
    EXPECT_EQ(error, "cannot read /dev/zero: it is a character device, not a regular file");
    EXPECT_TRUE(bytes.empty());
}

TEST_F(AtomicFileTest, ReadingRefusesLargeFilesAndMissingOnes) {
    const QString path = PathOf("big.mzr");
    WriteRaw(path, Bytes(101, 0));
    Bytes bytes;
    QString error;
    EXPECT_FALSE(ReadFileLimited(path, bytes, error, 100));
    EXPECT_TRUE(error.contains("101 bytes")) << error.toStdString();
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(ReadFileLimited(path, bytes, error, 101));
    EXPECT_EQ(bytes.size(), 101U);

    EXPECT_FALSE(ReadFileLimited(PathOf("none.mzr"), bytes, error));
    EXPECT_TRUE(error.startsWith("cannot open ")) << error.toStdString();
}

}  // namespace
}  // namespace mzr::platform
