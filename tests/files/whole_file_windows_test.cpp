// Windows' own kinds of file: only a regular file is replaced and read, never a device such
// as NUL, a pipe or a folder; the replaced file keeps its attributes, a read-only one is not
// replaced; a name is UTF-8 and a name that is not is refused.
#include <windows.h>

#include <atomic>

#include "files/whole_file.h"
#include "whole_file_fixture.h"

namespace mzr::platform {
namespace {

// A named pipe's server end: one instance, which the first client to open it takes.
class PipeServer {
  public:
    PipeServer() {
        static std::atomic<unsigned> counter{0};
        name_ = "\\\\.\\pipe\\mzr-files-" + std::to_string(::GetCurrentProcessId()) + "-" +
                std::to_string(counter++);
        handle_ = ::CreateNamedPipeA(name_.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE,
                                     PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
    }
    ~PipeServer() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    PipeServer(const PipeServer&) = delete;
    PipeServer& operator=(const PipeServer&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

DWORD AttributesOf(const std::string& path) {
    return ::GetFileAttributesW(PathOf(path).c_str());
}

// NUL stands for every device name (CON, COM1, LPT1): a character device however the path
// reaches it. Neither it nor a pipe nor a folder gets a file in its place, or is read. The
// save and the read each get a pipe of their own, since a look at a pipe takes its instance.
TEST_F(WholeFileTest, OnlyARegularFileIsReplacedOrRead) {
    std::filesystem::create_directory(folder_ / "folder");
    const PipeServer pipeToSave;
    const PipeServer pipeToRead;
    ASSERT_TRUE(pipeToSave.IsOpen() && pipeToRead.IsOpen());
    const struct {
        std::string savedPath;
        std::string readPath;
        const char* kind;
    } cases[] = {
        {NativePathOf("folder"), NativePathOf("folder"), "a folder"},
        {"NUL", "NUL", "a character device"},
        {pipeToSave.Name(), pipeToRead.Name(), "a pipe"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(SaveFileAtomically(c.savedPath, Bytes{1, 2, 3}, error)) << c.savedPath;
        EXPECT_EQ(error,
                  "cannot write " + c.savedPath + ": it is " + c.kind + ", not a regular file");
        Bytes bytes;
        EXPECT_FALSE(ReadFileLimited(c.readPath, bytes, error)) << c.readPath;
        EXPECT_EQ(error,
                  "cannot read " + c.readPath + ": it is " + c.kind + ", not a regular file");
        EXPECT_TRUE(bytes.empty());
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
    EXPECT_NE(AttributesOf(NativePathOf("folder")) & FILE_ATTRIBUTE_DIRECTORY, 0U);
}

// The counterpart of keeping the permission mode: the attributes that the user gave the file
// stay with it. A read-only file is refused, although the folder would allow the move.
TEST_F(WholeFileTest, TheReplacedFileKeepsItsAttributesAndAReadOnlyOneIsKept) {
    const std::string path = NativePathOf("a.mzr");
    WriteRaw("a.mzr", old_);
    ASSERT_TRUE(::SetFileAttributesW(PathOf(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    std::string error;
    ASSERT_TRUE(SaveFileAtomically(path, Bytes{3, 0, 0, 0}, error)) << error;
    EXPECT_EQ(ReadBack(path), (Bytes{3, 0, 0, 0}));
    EXPECT_NE(AttributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0U);

    ASSERT_TRUE(SaveFileAtomically(NativePathOf("new.mzr"), Bytes{4}, error)) << error;
    EXPECT_EQ(AttributesOf(NativePathOf("new.mzr")) & FILE_ATTRIBUTE_HIDDEN, 0U);

    ASSERT_TRUE(::SetFileAttributesW(PathOf(path).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(SaveFileAtomically(path, Bytes{6}, error));
    EXPECT_EQ(error, "cannot write " + path + ": " + SystemErrorText(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadBack(path), (Bytes{3, 0, 0, 0}));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.mzr", "new.mzr"}));
    ::SetFileAttributesW(PathOf(path).c_str(), FILE_ATTRIBUTE_NORMAL);  // so it can be removed
}

// A byte that FileNameToBytes kept from a name that was not valid UTF-16 names no file that
// a wide call could reach; it is refused rather than turned into another name.
TEST_F(WholeFileTest, ANameThatIsNotUtf8IsRefused) {
    const std::string path = NativePathOf("a\xFF.mzr");
    std::string error;
    EXPECT_FALSE(SaveFileAtomically(path, Bytes{1}, error));
    EXPECT_EQ(error, "cannot write " + path + ": the name is not valid UTF-8");
    Bytes bytes;
    EXPECT_FALSE(ReadFileLimited(path, bytes, error));
    EXPECT_EQ(error, "cannot open " + path + ": the name is not valid UTF-8");
    EXPECT_TRUE(Entries().empty());
}

// The system's sentence, cut to follow a colon as strerror's text does.
TEST(SystemErrorText, IsTheSystemsSentenceWithoutItsEnd) {
    const std::string full = SystemErrorText(ERROR_DISK_FULL);
    ASSERT_FALSE(full.empty());
    for (const char end : {'.', '\r', '\n', ' '}) {
        EXPECT_NE(full.back(), end) << full;
    }
    EXPECT_NE(full, SystemErrorText(ERROR_SHARING_VIOLATION));
    // A code that the system has no text for is still named.
    EXPECT_EQ(SystemErrorText(0x20001234), "system error 536875572");
}

}  // namespace
}  // namespace mzr::platform
