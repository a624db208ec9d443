/*
 * Reads a whole regular file on POSIX, within a limit of bytes. ReadFileLimited opens the path,
 * checks the kind of what it opened, and passes ReadToEnd a lambda that fetches one piece at a
 * time. FileDescriptor owns the descriptor throughout, so each return closes it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "files/file_kind.h"
#include "files/file_messages.h"
#include "files/read_to_end.h"
#include "files/whole_file.h"

namespace mzr::platform {
namespace {

// Closes the file however the read ends.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same number twice, and by then it could belong to another open file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

bool ReadFileLimited(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                     std::int64_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait until some writer opens it,
    // which may be never. A regular file reads the same either way.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    // Asks the descriptor, not the path, so kind and size belong to the file being read even if
    // the name is replaced meanwhile.
    if (::fstat(file.get(), &status) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = NotARegularFile("cannot read ", path, FileKindName(status.st_mode));
        return false;
    }
    return ReadToEnd(
        path, status.st_size, maxBytes,
        [&](std::uint8_t* into, std::size_t room) -> std::optional<std::size_t> {
            // A read interrupted by a signal is repeated; a count of 0 is the end of the file,
            // while nullopt means failure with the error already set.
            for (;;) {
                const ssize_t n = ::read(file.get(), into, room);
                if (n >= 0) {
                    return static_cast<std::size_t>(n);
                }
                if (errno != EINTR) {
                    error = "cannot read " + path + ": " + std::strerror(errno);
                    return std::nullopt;
                }
            }
        },
        bytes, error);
}

}  // namespace mzr::platform
