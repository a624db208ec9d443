#include "store/settings_lock_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "files/whole_file.h"
#include "files/write_every_byte.h"

namespace mzr::platform {
namespace {

using std::chrono::milliseconds;

// QLockFile's default: a lock older than this is stale whoever holds it, since a short write
// never takes so long. A live holder is still safe: it keeps the file flock()ed.
constexpr milliseconds kStaleAfter{30000};
// How long to sleep between tries: short at first, since QSettings holds the lock only while
// it writes a few hundred bytes.
constexpr milliseconds kFirstPause{5};
constexpr milliseconds kLongestPause{200};

// Reads at most `size` bytes with one read(), as Qt reads these identifiers.
std::string ReadSmallFile(const char* path, std::size_t size, int& error) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return {};
    }
    std::string bytes(size, '\0');
    const ssize_t n = ::read(fd, bytes.data(), size);
    ::close(fd);
    error = 0;
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

std::string HostName() {
    struct utsname names {};
    return ::uname(&names) == 0 ? std::string(names.nodename) : std::string();
}

// The D-Bus machine id, where Qt looks for it (not /etc/machine-id).
std::string MachineId() {
    int error = 0;
    std::string id = ReadSmallFile("/var/lib/dbus/machine-id", 32, error);
    if (error == ENOENT) {
        id = ReadSmallFile("/usr/local/var/lib/dbus/machine-id", 32, error);
    }
    return id;
}

std::string BootId() {
    constexpr std::size_t kUuidLength = 36;
    int error = 0;
    std::string id = ReadSmallFile("/proc/sys/kernel/random/boot_id", kUuidLength, error);
    return id.size() == kUuidLength ? id : std::string();
}

bool HaveProcFileSystem() {
    return ::access("/proc/version", F_OK) == 0;
}

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The program a process runs, by the base name of its executable; empty where there is no
// /proc to ask. A process that cannot be asked (gone, or another user's) gives a name no
// program has, as Qt does.
std::string ProcessName(std::int64_t pid) {
    if (!HaveProcFileSystem()) {
        return {};
    }
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    std::array<char, 4096> target{};
    const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
    if (n <= 0) {
        return "/ERROR/";
    }
    std::string_view path(target.data(), static_cast<std::size_t>(n));
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted)) {
        path.remove_suffix(kDeleted.size());
    }
    return std::string(BaseName(path));
}

struct LockInfo {
    std::int64_t pid = 0;
    std::string program;
    std::string host;
    std::string machineId;
    std::string bootId;
};

std::optional<std::int64_t> ParsePid(std::string_view text) {
    while (!text.empty() &&
           (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max() / 10 - 1;
    std::int64_t pid = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || pid > kLargest) {
            return std::nullopt;
        }
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// The lock file's lines, read as QLockFile reads them: each line loses its last character,
// which is its line break (or, on a last line without one, its last letter).
std::optional<LockInfo> ReadLockInfo(const std::string& path) {
    std::vector<std::uint8_t> raw;
    std::string error;
    constexpr std::int64_t kMaxLockFileBytes = 64 * 1024;
    if (!ReadFileLimited(path, raw, error, kMaxLockFileBytes)) {
        return std::nullopt;
    }
    std::string_view rest(reinterpret_cast<const char*>(raw.data()), raw.size());
    const auto nextLine = [&rest] {
        const std::size_t end = rest.find('\n');
        std::string_view line =
            rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());
        if (!line.empty()) {
            line.remove_suffix(1);
        }
        return std::string(line);
    };
    LockInfo info;
    const std::string pidLine = nextLine();
    info.program = nextLine();
    info.host = nextLine();
    info.machineId = nextLine();
    info.bootId = nextLine();
    const std::optional<std::int64_t> pid = ParsePid(pidLine);
    if (!pid || *pid <= 0) {
        return std::nullopt;
    }
    info.pid = *pid;
    return info;
}

bool ProcessRunning(std::int64_t pid, const std::string& program) {
    if (::kill(static_cast<pid_t>(pid), 0) == -1 && errno == ESRCH) {
        return false;
    }
    const std::string running = ProcessName(pid);
    // Another program under that id: the holder is gone and its id was given out again.
    return running.empty() || running == BaseName(program);
}

bool IsStale(const std::string& path) {
    if (const std::optional<LockInfo> info = ReadLockInfo(path)) {
        bool sameHost = info->host.empty() || info->host == HostName();
        if (!info->machineId.empty()) {
            const std::string ours = MachineId();
            if (!ours.empty()) {
                sameHost = ours == info->machineId;
            }
        }
        if (sameHost) {
            if (!info->bootId.empty() && info->bootId != BootId()) {
                return true;
            }
            if (!ProcessRunning(info->pid, info->program)) {
                return true;
            }
        }
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return false;
    }
    const auto modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec) +
            std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
    const auto age =
        std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now() - modified);
    return (age < milliseconds::zero() ? -age : age) > kStaleAfter;
}

// Removes a stale lock file unless its holder still has it flock()ed.
bool RemoveStale(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

// Only one process removes a stale lock: it holds "<lock>.rmlock" meanwhile, taken without
// waiting.
bool TakeOverIfStale(const std::string& path) {
    if (!IsStale(path)) {
        return false;
    }
    SettingsLockFile removal(path + ".rmlock");
    std::string error;
    return removal.Lock(milliseconds::zero(), error) && IsStale(path) && RemoveStale(path);
}

enum class Attempt { kLocked, kHeld, kFailed };

Attempt TryCreate(const std::string& path, int& fd, int& error) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return error == EEXIST ? Attempt::kHeld : Attempt::kFailed;
    }
    // Keeps the lock from being judged stale and removed while it is held. A file system
    // without flock() still has the exclusive creation, as QLockFile then has.
    ::flock(fd, LOCK_EX | LOCK_NB);
    const std::string contents = LockFileContents();
    error = WriteEveryByte(
        fd, std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
    if (error != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        fd = -1;
        return Attempt::kFailed;
    }
    ::fdatasync(fd);
    return Attempt::kLocked;
}

std::string HolderText(const std::string& path) {
    const std::optional<LockInfo> info = ReadLockInfo(path);
    if (!info) {
        return "another program";
    }
    return "process " + std::to_string(info->pid) +
           (info->program.empty() ? std::string() : " (" + info->program + ")") +
           (info->host.empty() ? std::string() : " on " + info->host);
}

}  // namespace

std::string LockFileContents() {
    const std::int64_t pid = ::getpid();
    return std::to_string(pid) + "\n" + ProcessName(pid) + "\n" + HostName() + "\n" + MachineId() +
           "\n" + BootId() + "\n";
}

SettingsLockFile::SettingsLockFile(std::string path) : path_(std::move(path)) {}

SettingsLockFile::~SettingsLockFile() {
    Unlock();
}

bool SettingsLockFile::Lock(milliseconds wait, std::string& error) {
    if (IsLocked()) {
        return true;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    milliseconds pause = kFirstPause;
    for (;;) {
        int systemError = 0;
        switch (TryCreate(path_, fd_, systemError)) {
            case Attempt::kLocked:
                return true;
            case Attempt::kFailed:
                error = "cannot lock " + path_ + ": " + SystemErrorText(systemError);
                return false;
            case Attempt::kHeld:
                break;
        }
        if (TakeOverIfStale(path_)) {
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            error = path_ + " is held by " + HolderText(path_) + " (waited " +
                    std::to_string(wait.count()) + " ms)";
            return false;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, kLongestPause);
    }
}

void SettingsLockFile::Unlock() {
    if (fd_ < 0) {
        return;
    }
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
}

}  // namespace mzr::platform
