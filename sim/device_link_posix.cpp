/*
 * Makes and removes the symbolic link that gives a relay's device a fixed name. Both functions
 * look at what is at the path before they unlink it.
 */
#include "sim/device_link.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mzr::sim {

bool MakeDeviceLink(const std::string& linkPath, const std::string& devicePath,
                    std::string& error) {
    struct stat status {};
    if (lstat(linkPath.c_str(), &status) == 0) {
        // lstat sees the link itself, stat follows it to the target. The link test must come
        // first, since stat fills the same status.
        const bool dangling = S_ISLNK(status.st_mode) && stat(linkPath.c_str(), &status) != 0;
        if (!dangling) {
            error = linkPath + " exists already";
            return false;
        }
        unlink(linkPath.c_str());
    }
    if (symlink(devicePath.c_str(), linkPath.c_str()) != 0) {
        error = "making the link " + linkPath + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void RemoveDeviceLink(const std::string& linkPath, const std::string& devicePath) {
    if (linkPath.empty()) {
        return;
    }
    char target[256];
    // readlink adds no NUL, so the string is built from n.
    const ssize_t n = readlink(linkPath.c_str(), target, sizeof target);
    if (n >= 0 && std::string(target, static_cast<std::size_t>(n)) == devicePath) {
        unlink(linkPath.c_str());
    }
}

}  // namespace mzr::sim
