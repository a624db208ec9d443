#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/atomic_file.h"
#include "files/file_kind.h"
#include "files/file_name.h"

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
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string TooLarge(const std::string& path, qint64 size, qint64 maxBytes) {
    return path + " is " + std::to_string(size) +
           " bytes, larger than any settings file (at most " + std::to_string(maxBytes) + ")";
}

}  // namespace

bool ReadFileLimited(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                     qint64 maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait until some writer opens it,
    // which may be never. A regular file reads the same either way.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "cannot read " + path + ": it is " + FileKindName(status.st_mode) +
                ", not a regular file";
        return false;
    }
    if (status.st_size > maxBytes) {
        error = TooLarge(path, status.st_size, maxBytes);
        return false;
    }
    // Read to the end rather than to the size fstat gave: a file that grows meanwhile is
    // still held to the limit, one that shrinks gives what it holds.
    std::vector<std::uint8_t> content(static_cast<std::size_t>(status.st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            if (static_cast<qint64>(filled) > maxBytes) {
                error = TooLarge(path, static_cast<qint64>(filled), maxBytes);
                return false;
            }
            content.resize(filled + 4096);
        }
        const ssize_t n = ::read(file.get(), content.data() + filled, content.size() - filled);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) {
            break;
        }
        filled += static_cast<std::size_t>(n);
    }
    if (static_cast<qint64>(filled) > maxBytes) {
        error = TooLarge(path, static_cast<qint64>(filled), maxBytes);
        return false;
    }
    content.resize(filled);
    bytes = std::move(content);
    return true;
}

bool ReadFileLimited(const QString& path, std::vector<std::uint8_t>& bytes, QString& error,
                     qint64 maxBytes) {
    std::string reason;
    if (!ReadFileLimited(FileNameToBytes(path), bytes, reason, maxBytes)) {
        error = FileNameFromBytes(reason);
        return false;
    }
    return true;
}

}  // namespace mzr::platform
