#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/file_kind.h"
#include "files/file_messages.h"
#include "files/whole_file.h"
#include "files/write_every_byte.h"

namespace mzr::platform {
namespace {

std::string Reason(int error) {
    return SystemErrorText(error);
}

// Runs one step unless the test's fault refuses it; -1 with errno set as the step would.
template <typename Step>
int Checked(const SaveFault& fault, SaveStep step, Step run) {
    if (fault) {
        if (const int injected = fault(step); injected != 0) {
            errno = injected;
            return -1;
        }
    }
    return run();
}

// Where the bytes go: the file itself, or the target of the symbolic link at `path`.
struct Target {
    std::string path;
    bool exists = false;
    struct stat status {};
};

bool ResolveTarget(const std::string& path, Target& target, std::string& error) {
    struct stat linkStatus {};
    if (::lstat(path.c_str(), &linkStatus) != 0) {
        if (errno != ENOENT) {
            error = "cannot write " + path + ": " + Reason(errno);
            return false;
        }
        target.path = path;  // a new name; a missing folder is reported when it is created
        return true;
    }
    target.path = path;
    target.status = linkStatus;
    if (S_ISLNK(linkStatus.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            error = "cannot write " + path + ": it is a symbolic link to a missing file";
            return false;
        }
        target.path = resolved;
        std::free(resolved);
        if (::stat(target.path.c_str(), &target.status) != 0) {
            error = "cannot write " + path + ": " + Reason(errno);
            return false;
        }
    }
    if (!S_ISREG(target.status.st_mode)) {
        error = NotARegularFile("cannot write ", path, FileKindName(target.status.st_mode));
        return false;
    }
    // A file the user made read-only is not replaced behind their back, even though the
    // folder would allow the rename.
    if (::access(target.path.c_str(), W_OK) != 0) {
        error = "cannot write " + path + ": " + Reason(errno);
        return false;
    }
    target.exists = true;
    return true;
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ".plant.mzr.1234-7": hidden, beside the target so that the rename stays in one file
// system, and unique to this process and call. A long name is cut so the temporary name still
// fits the system's limit of a name's length.
std::string TemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    constexpr std::size_t kRoomForSuffix = 32;
    if (base.size() > NAME_MAX - kRoomForSuffix) {
        base.resize(NAME_MAX - kRoomForSuffix);
    }
    return folder + "." + base + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

int CreateTemporary(const std::string& target, std::string& temporaryPath, const SaveFault& fault) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = TemporaryName(target);
        const int fd = Checked(fault, SaveStep::kCreateTemporary, [&] {
            return ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

// The old file's mode, and its owner where the process may give it (root replacing a user's
// file); a new file keeps what open() and the umask gave it.
bool KeepModeAndOwner(int fd, const Target& target) {
    if (!target.exists) {
        return true;
    }
    if (target.status.st_uid != ::geteuid() || target.status.st_gid != ::getegid()) {
        if (::fchown(fd, target.status.st_uid, target.status.st_gid) != 0) {
            // Only a privileged process may; the file is then the writer's, as any new one.
        }
    }
    return ::fchmod(fd, target.status.st_mode & 07777) == 0;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, const SaveFault& fault) {
    return Checked(fault, SaveStep::kWrite, [&] {
               if (const int error = WriteEveryByte(fd, bytes); error != 0) {
                   errno = error;
                   return -1;
               }
               return 0;
           }) == 0;
}

// After the rename: a folder that cannot be opened or a file system that does not sync
// folders (EINVAL) leaves nothing to do; an I/O error is the user's to know.
bool SyncFolder(const std::string& folder, const SaveFault& fault) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    const int result = Checked(fault, SaveStep::kSyncFolder, [&] { return ::fsync(fd); });
    const int syncError = errno;
    ::close(fd);
    errno = syncError;
    return result == 0 || syncError == EINVAL || syncError == ENOTSUP;
}

}  // namespace

bool SaveFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                        std::string& error, const SaveFault& fault) {
    Target target;
    if (!ResolveTarget(path, target, error)) {
        return false;
    }
    std::string temporaryPath;
    int fd = CreateTemporary(target.path, temporaryPath, fault);
    if (fd < 0) {
        error = "cannot write " + path + ": " + Reason(errno);
        return false;
    }
    // Every failure from here on removes the temporary file; the target is not touched before
    // the rename.
    const auto fail = [&](const char* what, int reason) {
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temporaryPath.c_str());
        error = std::string(what) + path + ": " + Reason(reason);
        return false;
    };
    if (!KeepModeAndOwner(fd, target)) {
        return fail("cannot keep the permissions of ", errno);
    }
    if (!WriteAll(fd, bytes, fault)) {
        return fail("cannot write ", errno);
    }
    if (Checked(fault, SaveStep::kSyncFile, [&] { return ::fsync(fd); }) != 0) {
        return fail("cannot write ", errno);
    }
    const int closeResult = Checked(fault, SaveStep::kClose, [&] {
        const int result = ::close(fd);
        fd = -1;  // closed even when close() reports an error: it must not be closed again
        return result;
    });
    if (closeResult != 0) {
        return fail("cannot write ", errno);
    }
    if (Checked(fault, SaveStep::kRename,
                [&] { return ::rename(temporaryPath.c_str(), target.path.c_str()); }) != 0) {
        return fail("cannot replace ", errno);
    }
    if (!SyncFolder(FolderOf(target.path), fault)) {
        error = path + " was written but may not survive a power loss: cannot sync its folder: " +
                Reason(errno);
        return false;
    }
    return true;
}

}  // namespace mzr::platform
