/*
 * Judges a settings path by stat() before opening it, and clears away temporary files left beside
 * it by writers that died. The read check and the write check both go by what a link finally leads
 * to and hand back a text for what they refuse. The write check is not passive: for a missing file
 * it makes the folders and a short-lived probe file. The sweep is separate and silent, going by
 * name, owner, age and process id. Nothing is remembered between calls, so an answer holds only
 * for the moment it was given.
 */
#include "store/settings_file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "files/file_kind.h"
#include "files/file_messages.h"
#include "files/new_file.h"
#include "files/whole_file.h"

namespace mzr::platform {
namespace {

// mkdir -p, each new folder as mkdir() and the umask make it.
int MakeFolders(const std::string& folder) {
    // The search starts past a leading '/', so "/a/b" is tried as "/a" and then, when no slash is
    // left, whole.
    std::size_t slash = 0;
    while (slash != std::string::npos) {
        slash = folder.find('/', slash + 1);
        const std::string part = folder.substr(0, slash);
        if (part.empty() || IsFolder(part)) {
            continue;
        }
        // Another process may make the same folder between the check and mkdir(), so EEXIST counts
        // as success when a folder now stands there.
        if (::mkdir(part.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(part))) {
            return errno == EEXIST ? ENOTDIR : errno;
        }
    }
    return 0;
}

bool IsNullDevice(const struct stat& status) {
    struct stat null {};
    // Device numbers are compared, not names, so a link or a second node for the same device
    // counts too.
    return S_ISCHR(status.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           status.st_rdev == null.st_rdev;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process id in ".<base>.<pid>-<n>", the name the atomic save and the lock give their
// temporary files; none for any other name.
std::optional<long> TemporaryOf(std::string_view name, std::string_view base) {
    // The 2 counts the dots before and after the base. With base "a.conf", ".a.conf.42-7" leaves
    // "42-7".
    if (name.size() <= base.size() + 2 || name[0] != '.' || name.substr(1, base.size()) != base ||
        name[base.size() + 1] != '.') {
        return std::nullopt;
    }
    std::string_view rest = name.substr(base.size() + 2);
    const std::size_t dash = rest.find('-');
    // `dash` is also the number of digits in the process id: at most 9 keeps it below 1000000000,
    // which fits a pid_t.
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9) {
        return std::nullopt;
    }
    const auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) {
        return std::nullopt;
    }
    return std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
}

}  // namespace

std::string CleanAbsolutePath(const std::string& path) {
    std::string absolute = path;
    if (absolute.empty() || absolute.front() != '/') {
        std::vector<char> folder(PATH_MAX);
        if (::getcwd(folder.data(), folder.size()) == nullptr) {
            return {};
        }
        absolute = std::string(folder.data()) + "/" + absolute;
    }
    // These are views into `absolute`, which must stay unchanged until `cleaned` is built.
    std::vector<std::string_view> parts;
    std::string_view rest = absolute;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // At the root there is nothing to drop, so "/../a" gives "/a". Only the text is looked
            // at: "link/.." drops the link wherever it leads.
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(part);
    }
    std::string cleaned;
    for (const std::string_view part : parts) {
        cleaned += "/";
        cleaned += part;
    }
    return cleaned.empty() ? "/" : cleaned;
}

SettingsFileState ExamineSettingsFile(const std::string& path) {
    SettingsFileState state;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            // A dangling link is missing too: the save refuses it, with its own reason.
            return state;
        }
        state.kind = SettingsFileState::Kind::kUnusable;
        state.problem = "cannot read " + path + ": " + SystemErrorText(errno);
        return state;
    }
    if (S_ISREG(status.st_mode)) {
        state.kind = SettingsFileState::Kind::kRegular;
    } else if (IsNullDevice(status)) {
        state.kind = SettingsFileState::Kind::kKeepsNothing;
    } else {
        state.kind = SettingsFileState::Kind::kUnusable;
        state.problem = NotARegularFile("cannot read ", path, FileKindName(status.st_mode));
    }
    return state;
}

std::string SettingsWriteProblem(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (IsNullDevice(status)) {
            return "settings are not kept: " + path + " leads to /dev/null";
        }
        if (!S_ISREG(status.st_mode)) {
            return NotARegularFile("cannot write ", path, FileKindName(status.st_mode));
        }
        // Without O_CREAT or O_TRUNC the trial leaves the contents as they are.
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            return "cannot write " + path + ": " + SystemErrorText(errno);
        }
        ::close(fd);
        return {};
    }
    // errno is still the one stat() set, since nothing else has been called on this branch.
    if (errno != ENOENT) {
        return "cannot write " + path + ": " + SystemErrorText(errno);
    }
    const std::string absolute = CleanAbsolutePath(path);
    if (absolute.empty()) {
        return "cannot write " + path + ": the working folder cannot be told";
    }
    // For "/x.conf" rfind() gives 0, and max() keeps one character, so the folder is "/" and not
    // an empty name.
    const std::string folder = absolute.substr(0, std::max<std::size_t>(absolute.rfind('/'), 1));
    if (const int error = MakeFolders(folder); error != 0) {
        return "cannot write " + path + ": " + SystemErrorText(error);
    }
    // A file made and removed at once, as QSettings probes it: whether the folder takes one.
    std::string probe = path + ".XXXXXX";
    // mkstemp() writes the name it chose into `probe`, which unlink() then needs.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return "cannot write " + path + ": " + SystemErrorText(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

void RemoveStaleTemporaries(const std::string& path, std::chrono::seconds age) {
    const std::string folder = FolderOf(path);
    const std::string base = BaseOf(path);
    // The ".rmlock" is taken as a lock file of its own, so it can leave temporaries too.
    const std::string bases[] = {base, base + ".lock", base + ".lock.rmlock"};
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        return;
    }
    // On success the stream owns `folderFd` and closedir() closes it; only a failure leaves it to
    // be closed here.
    DIR* entries = ::fdopendir(folderFd);
    if (entries == nullptr) {
        ::close(folderFd);
        return;
    }
    constexpr std::time_t kAnyProcess = 24 * 60 * 60;
    const std::time_t now = std::time(nullptr);
    for (const struct dirent* entry; (entry = ::readdir(entries)) != nullptr;) {
        const std::string_view name = entry->d_name;
        std::optional<long> pid;
        for (const std::string& candidate : bases) {
            if ((pid = TemporaryOf(name, candidate))) {
                break;
            }
        }
        if (!pid) {
            continue;
        }
        struct stat status {};
        // A lock's temporary has two names between its link() and unlink(), so the link count
        // passes over it at that moment.
        if (::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_nlink != 1 || status.st_uid != ::geteuid()) {
            continue;
        }
        const std::time_t old = now - status.st_mtim.tv_sec;
        // Signal 0 only asks whether the process exists. EPERM means that it does, under another
        // user, so only ESRCH counts as gone.
        const bool gone = *pid > 0 && ::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH;
        // With an `age` of 60, a file 300 seconds old goes only if its process is gone; at 90000
        // seconds it goes regardless, since the id may belong to another program by then.
        if ((old > age.count() && gone) || old > kAnyProcess) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
    }
    ::closedir(entries);
}

}  // namespace mzr::platform
