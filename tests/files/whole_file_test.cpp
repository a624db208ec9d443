// Saving replaces the file whole or not at all, and reading holds a file to the limit, by the
// same cases on every system; each system's own kinds of file are in its own file beside
// this one.
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

#include "files/whole_file.h"
#include "whole_file_fixture.h"

namespace mzr::platform {
namespace {

// The words that a failed step ends its message in: the system's own for the code.
std::string TextOf(int code) {
#ifdef _WIN32
    return SystemErrorText(code);
#else
    return std::strerror(code);
#endif
}

TEST_F(WholeFileTest, ReplacesAFileAndMakesANewOneUnderAHangulName) {
    WriteRaw("a.mzr", old_);
    const Bytes next = {0, 0, 0, 0};
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(NativePathOf("a.mzr"), next, error)) << error;
    EXPECT_EQ(ReadBack(NativePathOf("a.mzr")), next);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.mzr"});

    // The name's bytes are UTF-8 on Windows: the file must get the name's characters, not
    // what its bytes would spell in the system's code page.
    const std::string hangul = "설정 1.mzr";
    ASSERT_TRUE(SaveFileAtomically(NativePathOf(hangul), Bytes{7}, error)) << error;
    EXPECT_EQ(ReadBack(NativePathOf(hangul)), Bytes{7});
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.mzr", hangul}));
}

// Every step goes through the check, in its order: a step that skipped it could fail unseen.
TEST_F(WholeFileTest, EveryStepOfASaveIsChecked) {
    WriteRaw("a.mzr", old_);
    std::vector<SaveStep> asked;
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(NativePathOf("a.mzr"), Bytes{1, 2}, error, [&](SaveStep step) {
        asked.push_back(step);
        return 0;
    })) << error;
    std::vector<SaveStep> expected = {SaveStep::kCreateTemporary, SaveStep::kWrite,
                                      SaveStep::kSyncFile, SaveStep::kClose, SaveStep::kRename};
#ifndef _WIN32
    expected.push_back(SaveStep::kSyncFolder);  // Windows writes the rename through instead
#endif
    EXPECT_EQ(asked, expected);
}

// Each step of the save refused in turn, as a full disk, a quota or a failing disk refuses it:
// up to the rename the old file keeps its bytes, the temporary file goes, and the reason is the
// system's own text. A folder that cannot be synced after the rename is reported too, with the
// new file in place.
TEST_F(WholeFileTest, AStepThatFailsKeepsTheOldFileAndSaysWhy) {
    const std::string path = NativePathOf("a.mzr");
    const Bytes next = {2, 0, 0, 0};
    const struct {
        SaveStep step;
        int error;
        const char* reason;
    } cases[] = {
#ifdef _WIN32
        {SaveStep::kCreateTemporary, ERROR_HANDLE_DISK_FULL, "cannot write "},
        {SaveStep::kWrite, ERROR_DISK_FULL, "cannot write "},
        {SaveStep::kSyncFile, ERROR_IO_DEVICE, "cannot write "},
        {SaveStep::kClose, ERROR_DISK_FULL, "cannot write "},
        // Another program holds the old file open without letting it be replaced.
        {SaveStep::kRename, ERROR_SHARING_VIOLATION, "cannot replace "},
#else
        {SaveStep::kCreateTemporary, EDQUOT, "cannot write "},
        {SaveStep::kWrite, ENOSPC, "cannot write "},
        {SaveStep::kSyncFile, EIO, "cannot write "},
        {SaveStep::kClose, ENOSPC, "cannot write "},
        {SaveStep::kRename, EXDEV, "cannot replace "},
#endif
    };
    for (const auto& c : cases) {
        WriteRaw("a.mzr", old_);
        std::string error;
        const bool saved = SaveFileAtomically(
            path, next, error, [&c](SaveStep step) { return step == c.step ? c.error : 0; });
        EXPECT_FALSE(saved) << static_cast<int>(c.step);
        EXPECT_EQ(error, c.reason + path + ": " + TextOf(c.error));
        EXPECT_EQ(ReadBack(path), old_) << static_cast<int>(c.step);
        EXPECT_EQ(Entries(), std::vector<std::string>{"a.mzr"}) << static_cast<int>(c.step);
    }

#ifndef _WIN32
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(
        path, next, error, [](SaveStep step) { return step == SaveStep::kSyncFolder ? EIO : 0; }));
    EXPECT_EQ(error, path + " was written but may not survive a power loss: cannot sync its " +
                         "folder: Input/output error");
    EXPECT_EQ(ReadBack(path), next);
#endif
}

TEST_F(WholeFileTest, AMissingFolderOrAFolderInPlaceOfTheFileWritesNothing) {
    std::filesystem::create_directory(folder_ / "kept");
    WriteRaw("kept/inside", old_);
    for (const char* name : {"missing/a.mzr", "kept"}) {
        std::string error;
        EXPECT_FALSE(SaveFileAtomically(NativePathOf(name), Bytes{1, 2, 3}, error)) << name;
        EXPECT_EQ(error.rfind("cannot write " + NativePathOf(name) + ": ", 0), 0U) << error;
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"kept"});
    EXPECT_EQ(ReadBack(NativePathOf("kept/inside")), old_);
}

TEST_F(WholeFileTest, ReadingHoldsAFileToTheLimit) {
    WriteRaw("big.mzr", Bytes(101, 0));
    const std::string path = NativePathOf("big.mzr");
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(ReadFileLimited(path, bytes, error, 100));
    EXPECT_EQ(error, path + " is 101 bytes, larger than any settings file (at most 100)");
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(ReadFileLimited(path, bytes, error, 101)) << error;
    EXPECT_EQ(bytes, Bytes(101, 0));

    WriteRaw("empty.mzr", {});
    EXPECT_TRUE(ReadFileLimited(NativePathOf("empty.mzr"), bytes, error)) << error;
    EXPECT_TRUE(bytes.empty());

    EXPECT_FALSE(ReadFileLimited(NativePathOf("none.mzr"), bytes, error));
    EXPECT_EQ(error.rfind("cannot open " + NativePathOf("none.mzr") + ": ", 0), 0U) << error;
}

}  // namespace
}  // namespace mzr::platform
