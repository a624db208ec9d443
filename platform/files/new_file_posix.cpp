/*
 * Claims the name with an exclusive open, hands the bytes to WriteEveryByte, and lets close have
 * the last word on success; once the open has succeeded, a failure unlinks the name this call
 * made.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/new_file.h"
#include "files/whole_file.h"
#include "files/write_every_byte.h"

namespace mzr::platform {

NewFileResult CreateNewFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            std::string& error) {
    // O_EXCL fails on any existing name, a dangling symbolic link included.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        if (errno == EEXIST) {
            return NewFileResult::kNameTaken;
        }
        error = "cannot create " + path + ": " + SystemErrorText(errno);
        return NewFileResult::kFailed;
    }
    int failure = WriteEveryByte(fd, bytes);
    // Runs even after a failed write, whose code is kept because it came first. An EINTR from
    // close is not counted as a failure.
    if (::close(fd) != 0 && failure == 0 && errno != EINTR) {
        failure = errno;
    }
    if (failure != 0) {
        ::unlink(path.c_str());
        error = "cannot write " + path + ": " + SystemErrorText(failure);
        return NewFileResult::kFailed;
    }
    return NewFileResult::kCreated;
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace mzr::platform
