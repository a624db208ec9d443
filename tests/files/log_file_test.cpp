// A log file grows only at its end: made with its header and its folders, capped by one step
// of rotation, never a FIFO or a device written to, and no half line left by a full disk.
#include "files/log_file.h"

#include <fstream>
#include <sstream>

#include "whole_file_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>

#include "support/odd_files.h"
#endif

namespace mzr::platform {
namespace {

constexpr std::string_view kHeader = "# time\tevent\n";

std::string TextOf(const std::string& path) {
    const Bytes bytes = ReadBack(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(WholeFileTest, ALogIsMadeWithItsHeaderAndFoldersAndThenGrowsAtItsEnd) {
    const std::string path = NativePathOf("data") + "/Quenwal Co./기록/activity.log";
    std::string error;
    ASSERT_TRUE(AppendLogLine(path, kHeader, "one\n", 1024, error)) << error;
    ASSERT_TRUE(AppendLogLine(path, kHeader, "two\n", 1024, error)) << error;
    EXPECT_EQ(TextOf(path), "# time\tevent\none\ntwo\n");
#ifndef _WIN32
    struct stat status {};
    ASSERT_EQ(::stat((NativePathOf("data") + "/Quenwal Co.").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700U) << "the user's data, for the user alone";
#endif
}

// Past the cap the file becomes ".1", replacing the one before, and a new file begins with
// the header: never more than two files of about the cap.
TEST_F(WholeFileTest, ALogPastItsCapIsRotatedOnce) {
    const std::string path = NativePathOf("activity.log");
    std::string error;
    const std::string line(30, 'x');
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(AppendLogLine(path, kHeader, line + "\n", 80, error)) << error;
    }
    // 13 + 31 + 31 = 75 bytes; the third line would make 106.
    EXPECT_EQ(TextOf(path + ".1"), std::string(kHeader) + line + "\n" + line + "\n");
    EXPECT_EQ(TextOf(path), std::string(kHeader) + line + "\n");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(AppendLogLine(path, kHeader, "new\n", 80, error)) << error;
    }
    ASSERT_TRUE(AppendLogLine(path, kHeader, line + "\n", 80, error)) << error;
    EXPECT_EQ(TextOf(path + ".1"), std::string(kHeader) + line + "\nnew\nnew\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"activity.log", "activity.log.1"}));
}

TEST_F(WholeFileTest, ALogInPlaceOfAFolderFailsWithTheReason) {
    std::filesystem::create_directories(folder_ / "activity.log");
    std::string error;
    EXPECT_FALSE(AppendLogLine(NativePathOf("activity.log"), kHeader, "one\n", 1024, error));
    EXPECT_NE(error.find(NativePathOf("activity.log")), std::string::npos) << error;
}

#ifndef _WIN32
// A FIFO (which would hold a careless writer until someone reads) and a device are refused at
// once and stay what they are.
TEST_F(WholeFileTest, OnlyARegularFileIsALog) {
    ASSERT_EQ(::mkfifo(NativePathOf("fifo").c_str(), 0644), 0);
    const bool haveDevice = test::MakeNullDevice(NativePathOf("null"));
    const struct {
        const char* name;
        const char* kind;
    } cases[] = {{"fifo", "a FIFO"}, {"null", "a character device"}};
    for (const auto& c : cases) {
        if (std::string(c.name) == "null" && !haveDevice) {
            continue;  // mknod needs root
        }
        const std::string path = NativePathOf(c.name);
        std::string error;
        EXPECT_FALSE(AppendLogLine(path, kHeader, "one\n", 1024, error)) << c.name;
        EXPECT_EQ(error, "cannot write " + path + ": it is " + c.kind + ", not a regular file");
    }
}

TEST_F(WholeFileTest, ALogLineThatDoesNotFitLeavesTheLogAsItWas) {
    const test::FullFileSystem full;
    if (!full.Available()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    const std::string path = full.PathOf("activity.log");
    std::string error;
    ASSERT_TRUE(AppendLogLine(path, kHeader, "one\n", 1 << 20, error)) << error;
    full.Fill();
    EXPECT_FALSE(AppendLogLine(path, kHeader, std::string(20000, 'x') + "\n", 1 << 20, error));
    EXPECT_EQ(error, "cannot write " + path + ": No space left on device");
    EXPECT_EQ(TextOf(path), "# time\tevent\none\n");
}
#endif

}  // namespace
}  // namespace mzr::platform
