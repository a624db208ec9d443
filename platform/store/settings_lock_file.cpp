#include "store/settings_lock_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "files/file_kind.h"
#include "files/file_messages.h"
#include "files/whole_file.h"
#include "files/write_every_byte.h"

namespace mzr::platform {
namespace {

using std::chrono::milliseconds;

// QLockFile's default: a lock older than this is stale whoever made it, since a short write
// never takes so long. A live holder is still safe: it keeps the file flock()ed.
constexpr milliseconds kStaleAfter{30000};
// How long an empty lock file nobody holds is left alone: a QLockFile makes its file and
// flock()s it a moment later. Ours are never seen empty.
constexpr milliseconds kEmptyLockGrace{1000};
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

// Whether the holder named in the lock file's lines is still at work on this machine.
bool HolderAlive(const LockInfo& info) {
    bool sameHost = info.host.empty() || info.host == HostName();
    if (!info.machineId.empty()) {
        const std::string ours = MachineId();
        if (!ours.empty()) {
            sameHost = ours == info.machineId;
        }
    }
    if (!sameHost) {
        return true;  // another machine's process cannot be asked
    }
    if (!info.bootId.empty() && info.bootId != BootId()) {
        return false;
    }
    return ProcessRunning(info.pid, info.program);
}

bool OlderThan(const struct stat& status, milliseconds bound) {
    const auto modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec) +
            std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
    const auto age =
        std::chrono::duration_cast<milliseconds>(std::chrono::system_clock::now() - modified);
    return (age < milliseconds::zero() ? -age : age) > bound;
}

// Whether someone holds the lock file flock()ed: every holder does, from the moment the file
// has its name (ours) or a moment after it was made (QLockFile).
enum class Holding { kHeld, kNobody, kCannotTell };

Holding FlockHolding(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return Holding::kNobody;  // and `fd` now holds it, until it is closed
    }
    return errno == EWOULDBLOCK ? Holding::kHeld : Holding::kCannotTell;
}

// A lock nobody holds is stale at once, with two exceptions that both last only a moment:
// its lines name a live holder, which is a QLockFile between releasing its flock() and
// removing the file (or one on a file system where flock() does not reach, which the age rule
// settles); or it is empty and new, a QLockFile between making it and locking it. Where
// flock() cannot tell, QLockFile's own rules decide: the holder gone, or the file older than
// 30 seconds.
bool IsStale(const std::string& path, Holding holding, const struct stat& status) {
    if (holding == Holding::kHeld) {
        return false;
    }
    const std::optional<LockInfo> info = ReadLockInfo(path);
    if (holding == Holding::kNobody) {
        if (!info) {
            return status.st_size != 0 || OlderThan(status, kEmptyLockGrace);
        }
        return !HolderAlive(*info) || OlderThan(status, kStaleAfter);
    }
    return (info && !HolderAlive(*info)) || OlderThan(status, kStaleAfter);
}

// Opens a lock file to judge it; never a FIFO, device or link put there in its place.
int OpenLockFile(const std::string& path, struct stat& status, std::string& refusal) {
    // Looked at first, so that a device put there is not even opened (a terminal's lines
    // would move); then checked again on what was opened.
    if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        refusal = S_ISLNK(status.st_mode)
                      ? "cannot lock " + path + ": it is a symbolic link"
                      : NotARegularFile("cannot lock ", path, FileKindName(status.st_mode));
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            refusal =
                "cannot lock " + path + ": " +
                (errno == ELOOP ? std::string("it is a symbolic link") : SystemErrorText(errno));
        }
        return -1;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        refusal = NotARegularFile("cannot lock ", path, FileKindName(status.st_mode));
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class TakeOver { kTaken, kNotStale, kRefused };

// Removes a stale lock so that it can be taken again. Only one process removes it: it holds
// "<lock>.rmlock" meanwhile, taken without waiting, as QLockFile does; and it removes the file
// only while it holds its flock() and the name still is that file, so that a live lock made
// meanwhile is never the one removed.
TakeOver TakeOverIfStale(const std::string& path, std::string& refusal) {
    {
        struct stat status {};
        const int fd = OpenLockFile(path, status, refusal);
        if (fd < 0) {
            return refusal.empty() ? TakeOver::kTaken : TakeOver::kRefused;  // gone: try again
        }
        const bool stale = IsStale(path, FlockHolding(fd), status);
        ::close(fd);
        if (!stale) {
            return TakeOver::kNotStale;
        }
    }
    SettingsLockFile removal(path + ".rmlock");
    std::string error;
    if (!removal.Lock(milliseconds::zero(), error)) {
        return TakeOver::kNotStale;
    }
    struct stat status {};
    const int fd = OpenLockFile(path, status, refusal);
    if (fd < 0) {
        return refusal.empty() ? TakeOver::kTaken : TakeOver::kRefused;
    }
    struct stat named {};
    const bool removed = IsStale(path, FlockHolding(fd), status) &&
                         ::stat(path.c_str(), &named) == 0 && SameFile(named, status) &&
                         ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed ? TakeOver::kTaken : TakeOver::kNotStale;
}

enum class Attempt { kLocked, kHeld, kFailed };

// The lock file made in place, as QLockFile makes it, where the file system has no hard links.
Attempt CreateInPlace(const std::string& path, const std::string& contents, int& fd, int& error) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return error == EEXIST ? Attempt::kHeld : Attempt::kFailed;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    error = WriteEveryByte(
        fd, std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
    if (error != 0) {
        ::unlink(path.c_str());
        ::close(fd);
        fd = -1;
        return Attempt::kFailed;
    }
    ::fdatasync(fd);
    return Attempt::kLocked;
}

// ".SetMZRSeries.conf.lock.4242-7" beside the lock: the name the stale-file sweep knows.
std::string TemporaryBeside(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + base + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

// The lock file is made whole under another name, flock()ed and holding its lines, and only
// then given its name with link(), which fails when the name is taken: so a lock file is never
// seen empty or unlocked while its holder lives, and one nobody holds can be judged stale at
// once.
Attempt TryCreate(const std::string& path, int& fd, int& error) {
    const std::string contents = LockFileContents();
    const std::string temporary = TemporaryBeside(path);
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return Attempt::kFailed;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    error = WriteEveryByte(
        fd, std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
    if (error == 0) {
        ::fdatasync(fd);
        error = ::link(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    }
    ::unlink(temporary.c_str());
    if (error == 0) {
        return Attempt::kLocked;
    }
    ::close(fd);
    fd = -1;
    if (error == EEXIST) {
        return Attempt::kHeld;
    }
    if (error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EMLINK) {
        return CreateInPlace(path, contents, fd, error);
    }
    return Attempt::kFailed;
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
        std::string refusal;
        switch (TakeOverIfStale(path_, refusal)) {
            case TakeOver::kTaken:
                continue;
            case TakeOver::kRefused:
                error = refusal;
                return false;
            case TakeOver::kNotStale:
                break;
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
    // The name goes first, while the file is still flock()ed: a lock seen unlocked is stale.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

}  // namespace mzr::platform
