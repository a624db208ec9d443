/*
 * Tells whether a settings file could be written by trying it, and returns the system's error code
 * instead of a plain no. An existing file is opened for reading and writing. For a missing one the
 * path is cleaned as text, its folders are made one level at a time, and a throwaway file is
 * created beside it. Folders made on the way stay, even when the answer is an error.
 */
#include "store/settings_file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "files/new_file.h"

namespace mzr::platform {
namespace {

// mkdir -p, each new folder as mkdir() and the umask make it.
int MakeFolders(const std::string& folder) {
    // Searching from slash + 1 skips the leading '/': "/a/b" gives "/a", then at npos the whole
    // "/a/b".
    std::size_t slash = 0;
    while (slash != std::string::npos) {
        slash = folder.find('/', slash + 1);
        const std::string part = folder.substr(0, slash);
        if (part.empty() || IsFolder(part)) {
            continue;
        }
        // EEXIST with a folder there means another process made it since the check; anything else
        // of that name is reported as ENOTDIR.
        if (::mkdir(part.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(part))) {
            return errno == EEXIST ? ENOTDIR : errno;
        }
    }
    return 0;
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
    // The parts are views into `absolute`, which must stay unchanged until they are joined.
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
            // At the root ".." has nothing to drop, so "/../a" becomes "/a".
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

int SettingsWriteError(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        // O_NONBLOCK: a device or FIFO put there must not hold the question up.
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            return errno;
        }
        ::close(fd);
        return 0;
    }
    const std::string absolute = CleanAbsolutePath(path);
    if (absolute.empty()) {
        return ENOENT;
    }
    // For "/x.conf" rfind gives 0; the minimum of 1 keeps "/" as the folder.
    const std::string folder = absolute.substr(0, std::max<std::size_t>(absolute.rfind('/'), 1));
    if (const int error = MakeFolders(folder); error != 0) {
        return error;
    }
    // A file made and removed at once, as QSettings probes it: whether the folder takes one.
    std::string probe = path + ".XXXXXX";
    // mkstemp writes the name it chose into `probe`, which unlink then needs.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return errno;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}

}  // namespace mzr::platform
