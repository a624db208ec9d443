// The save and the read for a name from Qt. The cases of the system calls themselves, on
// Linux and on Windows, are in tests/files.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "files/atomic_file.h"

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

class AtomicFileTest : public ::testing::Test {
  protected:
    QString PathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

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
