/*
 * Creates a file only where nothing has its name yet, and tells what a path names, through POSIX
 * calls. CreateNewFile reports a taken name apart from a failure and removes its own partial file
 * when the write or the close fails. The two folder checks follow symbolic links, while
 * NothingNamed looks at the link itself.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_kind.h"
#include "files/new_file.h"
#include "files/whole_file.h"
#include "files/write_every_byte.h"

namespace mzr::platform {

NewFileResult CreateNewFile(const std::string& path, std::span<const std::uint8_t> bytes,
                            std::string& error) {
    // O_EXCL fails on any existing name, a dangling symbolic link included.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        // A taken name leaves `error` untouched; only kFailed comes with a reason.
        if (errno == EEXIST) {
            return NewFileResult::kNameTaken;
        }
        error = "cannot create " + path + ": " + SystemErrorText(errno);
        return NewFileResult::kFailed;
    }
    int failure = WriteEveryByte(fd, bytes);
    // close runs after a failed write too, and the first failure is the one reported. EINTR is not
    // counted as a failure: the bytes were already handed over.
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

std::optional<std::string> NotAFolderReason(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // ENOTDIR: a file where the path needs a folder on the way ("a.txt/records").
        if (errno == ENOENT || errno == ENOTDIR) {
            return "does not exist";
        }
        return "cannot be looked at: " + SystemErrorText(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    return std::string("is ") + FileKindName(status.st_mode) + ", not a folder";
}

bool NothingNamed(const std::string& path) {
    struct stat status {};
    // A dangling link counts as a name here. An error such as EACCES gives false, since something
    // may be there unseen.
    return ::lstat(path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool RemoveNewFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

}  // namespace mzr::platform
