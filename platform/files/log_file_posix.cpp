#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_kind.h"
#include "files/log_file.h"
#include "files/whole_file.h"
#include "files/write_every_byte.h"

namespace mzr::platform {
namespace {

// Makes every missing folder of `folder`, from the top down.
int MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
        if (slash == std::string::npos) {
            return 0;
        }
    }
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// Why `path` is not a file to append to; empty when it is a regular file or is not there.
std::string NotAFileReason(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
        return {};
    }
    return std::string("is ") + FileKindName(status.st_mode) + ", not a regular file";
}

}  // namespace

bool AppendLogLine(const std::string& path, std::string_view header, std::string_view line,
                   std::int64_t maxBytes, std::string& error) {
    const auto fail = [&](const std::string& what, int code) {
        error = what + " " + path + ": " + SystemErrorText(code);
        return false;
    };
    if (const std::string folder = FolderOf(path); !folder.empty()) {
        if (const int code = MakeFolders(folder); code != 0) {
            error = "cannot make the folder " + folder + ": " + SystemErrorText(code);
            return false;
        }
    }
    for (int attempt = 0;; ++attempt) {
        if (const std::string reason = NotAFileReason(path); !reason.empty()) {
            error = "cannot write " + path + ": it " + reason;
            return false;
        }
        // O_NONBLOCK: should a FIFO take the name after the look above, the open does not
        // wait for a reader; the look after it refuses it then.
        const int fd = ::open(
            path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) {
            return fail("cannot open", errno);
        }
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            const int code = errno;
            ::close(fd);
            return fail("cannot look at", code);
        }
        if (!S_ISREG(status.st_mode)) {
            ::close(fd);
            error = "cannot write " + path + ": it is " + FileKindName(status.st_mode) +
                    ", not a regular file";
            return false;
        }
        const std::int64_t size = status.st_size;
        if (size > 0 && size + static_cast<std::int64_t>(line.size()) > maxBytes && attempt == 0) {
            ::close(fd);
            if (::rename(path.c_str(), (path + ".1").c_str()) != 0) {
                return fail("cannot rotate", errno);
            }
            continue;
        }
        std::string bytes = size == 0 ? std::string(header) : std::string();
        bytes += line;
        const int failure =
            WriteEveryByte(fd, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        if (failure != 0) {
            // No half line stays behind for the next line to run on from.
            (void)::ftruncate(fd, static_cast<off_t>(size));
        }
        if (::close(fd) != 0 && failure == 0 && errno != EINTR) {
            return fail("cannot write", errno);
        }
        return failure == 0 || fail("cannot write", failure);
    }
}

}  // namespace mzr::platform
