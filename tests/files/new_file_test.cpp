// A new file is made only where nothing has its name, holding every byte, on every system.
#include "files/new_file.h"
#include "whole_file_fixture.h"

namespace mzr::platform {
namespace {

TEST_F(WholeFileTest, ANewFileIsMadeOnceAndNeverWrittenOver) {
    std::string error;
    const std::string path = NativePathOf("설정 기록.txt");
    ASSERT_EQ(CreateNewFile(path, Bytes{1, 2, 3}, error), NewFileResult::kCreated) << error;
    EXPECT_EQ(ReadBack(path), (Bytes{1, 2, 3}));

    // The second call offers different bytes, {9} against {1, 2, 3}, so the read after it would
    // show an overwrite as well as a wrong result.
    EXPECT_EQ(CreateNewFile(path, Bytes{9}, error), NewFileResult::kNameTaken);
    EXPECT_EQ(ReadBack(path), (Bytes{1, 2, 3}));
    // A folder holds its name as firmly as a file does: the result is the same kNameTaken, not
    // kFailed.
    std::filesystem::create_directory(folder_ / "folder");
    EXPECT_EQ(CreateNewFile(NativePathOf("folder"), Bytes{9}, error), NewFileResult::kNameTaken);
}

TEST_F(WholeFileTest, ANewFileInAMissingFolderFailsWithTheSystemsReason) {
    std::string error;
    const std::string path = NativePathOf("missing") + "/x.txt";
    EXPECT_EQ(CreateNewFile(path, Bytes{1}, error), NewFileResult::kFailed);
    // Only the start of the message is compared, because the reason after the colon is worded
    // differently by each system.
    EXPECT_NE(error.find("cannot create " + path + ": "), std::string::npos) << error;
    // The missing parent folder must not be made on the way to the failure.
    EXPECT_TRUE(Entries().empty());
}

TEST_F(WholeFileTest, OnlyAFolderIsAFolder) {
    WriteRaw("file", Bytes{1});
    std::filesystem::create_directory(folder_ / "folder");
    EXPECT_TRUE(IsFolder(NativePathOf("folder")));
    EXPECT_FALSE(IsFolder(NativePathOf("file")));
    EXPECT_FALSE(IsFolder(NativePathOf("nothing")));

    // What a record folder's message says after its name.
    EXPECT_EQ(NotAFolderReason(NativePathOf("folder")), std::nullopt);
    EXPECT_EQ(NotAFolderReason(NativePathOf("nothing")), "does not exist");
    // With value_or, an absent reason becomes an empty text that fails the search, instead of an
    // access to an empty optional.
    EXPECT_NE(NotAFolderReason(NativePathOf("file")).value_or("").find("not a folder"),
              std::string::npos);
}

TEST_F(WholeFileTest, ANewFileIsRemovedAgain) {
    std::string error;
    const std::string path = NativePathOf("probe");
    ASSERT_EQ(CreateNewFile(path, Bytes{1}, error), NewFileResult::kCreated) << error;
    EXPECT_TRUE(RemoveNewFile(path));
    EXPECT_TRUE(Entries().empty());
    // The name is already gone, so a second removal has nothing to remove and reports false.
    EXPECT_FALSE(RemoveNewFile(path));
}

}  // namespace
}  // namespace mzr::platform
