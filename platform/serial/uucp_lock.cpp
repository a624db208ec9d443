#include "serial/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace mzr::platform {
namespace {

// The process number a lock file holds: ten ASCII digits (the usual form, some programs add a
// name and a host on the next lines) or a binary int (the oldest form). 0 when it holds none.
pid_t LockOwner(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        return 0;
    }
    std::array<char, 64> content{};
    const ssize_t length = ::read(fd, content.data(), content.size() - 1);
    ::close(fd);
    if (length <= 0) {
        return 0;
    }
    if (length == static_cast<ssize_t>(sizeof(int)) && (content[0] < '0' || content[0] > '9') &&
        content[0] != ' ') {
        int binary = 0;
        std::memcpy(&binary, content.data(), sizeof binary);
        return binary > 0 ? binary : 0;
    }
    const long number = std::strtol(content.data(), nullptr, 10);
    return number > 0 && number <= INT_MAX ? static_cast<pid_t>(number) : 0;
}

}  // namespace

std::string LockFileName(std::string_view canonical) {
    constexpr std::string_view kDevFolder = "/dev/";
    if (canonical.substr(0, kDevFolder.size()) == kDevFolder) {
        canonical.remove_prefix(kDevFolder.size());
    } else if (const auto slash = canonical.rfind('/'); slash != std::string_view::npos) {
        canonical.remove_prefix(slash + 1);
    }
    std::string name = "LCK..";
    for (const char c : canonical) {
        name += c == '/' ? '_' : c;
    }
    return name;
}

bool LockedByAnotherProgram(const std::string& canonical) {
    const std::string name = LockFileName(canonical);
    for (const char* folder : {"/run/lock/", "/var/lock/"}) {
        const pid_t owner = LockOwner(folder + name);
        if (owner != 0 && owner != ::getpid() && (::kill(owner, 0) == 0 || errno == EPERM)) {
            return true;
        }
    }
    return false;
}

}  // namespace mzr::platform
