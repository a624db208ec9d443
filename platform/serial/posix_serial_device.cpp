#include "serial/posix_serial_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "comm/port_config.h"
#include "serial/open_checks.h"
#include "serial/raw_line.h"

namespace mzr::platform {
namespace {

using comm::OpenError;
using comm::OpenFailure;

// A read error that is not a hang-up may be a passing fault of the driver; one that repeats
// means the port keeps signalling data it cannot deliver, and the reader would only spin.
constexpr int kFailedReadsBeforeGivingUp = 3;
// How long a write may wait for room in the driver's queue: a request is a few hundred bytes
// at most, so only a line stopped by flow control or a dead driver takes this long.
constexpr int kWriteRoomTimeoutMs = 1000;

// The UUCP lock file's name of a device: "/dev/ttyUSB0" -> "LCK..ttyUSB0", "/dev/pts/3" ->
// "LCK..pts_3", as the serial programs that write them name it.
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

// True when another program's lock file for the device names a process that still runs. A
// stale file (its process gone) is not ours to remove and does not stop us.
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

OpenError FromOpenErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return OpenError::kPermissionDenied;
        case ENOENT:
        case ENXIO:
        case ENODEV:
            return OpenError::kNotFound;
        case EBUSY:
            return OpenError::kInUse;  // the terminal's exclusive mode, set by its holder
        default:
            return OpenError::kOther;
    }
}

}  // namespace

PosixSerialDevice::PosixSerialDevice() = default;

PosixSerialDevice::~PosixSerialDevice() {
    Close();
}

OpenFailure PosixSerialDevice::Open(const std::string& devicePath, const LineSettings& line) {
    Close();
    std::string canonical;
    if (auto failure = CheckDevicePath(devicePath, canonical)) {
        return *failure;
    }
    const int fd = ::open(canonical.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return OpenFailureOf(FromOpenErrno(error), devicePath, std::strerror(error));
    }
    const auto refuse = [&](OpenError error, std::string message) {
        ::close(fd);
        return OpenFailureOf(error, devicePath, std::move(message));
    };
    termios mode{};
    if (::tcgetattr(fd, &mode) != 0) {
        // ENOTTY: a character device that is no terminal, such as /dev/null.
        return refuse(OpenError::kNotASerialDevice, std::strerror(errno));
    }
    if (LockedByAnotherProgram(canonical)) {
        return refuse(OpenError::kInUse,
                      "locked by another program (" + LockFileName(canonical) + ")");
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        return refuse(error == EWOULDBLOCK ? OpenError::kInUse : OpenError::kOther,
                      std::strerror(error));
    }
    const termios original = mode;
    if (!MakeRawLine(mode, line) || ::tcsetattr(fd, TCSANOW, &mode) != 0) {
        OpenFailure failure = refuse(OpenError::kConfigurationRefused, {});
        failure.lineSettings = comm::DescribeLineSettings(PortConfigOf(line));
        return failure;
    }
    // Every further open of the terminal is refused while it is ours, except root's: the lock
    // above is what stops a second instance of this program run as root.
    (void)::ioctl(fd, TIOCEXCL);
    // Whatever the line carried before the port was ours belongs to nobody.
    (void)::tcflush(fd, TCIOFLUSH);

    fd_ = fd;
    original_ = original;
    failedReadsInARow_ = 0;
    lost_ = false;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PosixSerialDevice::onReadable);
    return {};
}

void PosixSerialDevice::Close() {
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ < 0) {
        return;
    }
    (void)::ioctl(fd_, TIOCNXCL);
    // The next program finds the terminal as it was; a port gone away refuses, which is fine.
    (void)::tcsetattr(fd_, TCSANOW, &original_);
    ::close(fd_);
    fd_ = -1;
}

QByteArray PosixSerialDevice::ReadAll() {
    QByteArray bytes;
    if (fd_ < 0 || lost_) {
        return bytes;
    }
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t length = ::read(fd_, chunk.data(), chunk.size());
        if (length > 0) {
            bytes.append(chunk.data(), static_cast<qsizetype>(length));
            failedReadsInARow_ = 0;
            continue;
        }
        const int error = length < 0 ? errno : 0;
        if (error == EINTR) {
            continue;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            return bytes;
        }
        // With VMIN and VTIME 0 an empty driver queue reads as 0 bytes, and so does a hung-up
        // terminal (a USB adapter pulled); a pseudo-terminal whose other side closed fails with
        // EIO. Only the poll tells a hang-up from a quiet line.
        pollfd entry{fd_, POLLIN, 0};
        const bool hungUp =
            ::poll(&entry, 1, 0) == 1 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (hungUp) {
            fail(QStringLiteral("the device hung up"));
        } else if (length < 0 && ++failedReadsInARow_ >= kFailedReadsBeforeGivingUp) {
            fail(QString::fromLocal8Bit(std::strerror(error)));
        }
        return bytes;
    }
}

bool PosixSerialDevice::Write(const QByteArray& bytes, QString& why) {
    if (fd_ < 0) {
        why = QStringLiteral("the port is closed");
        return false;
    }
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd_, next, static_cast<size_t>(left));
        if (written > 0) {
            next += written;
            left -= written;
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd entry{fd_, POLLOUT, 0};
            if (::poll(&entry, 1, kWriteRoomTimeoutMs) == 1 && (entry.revents & POLLOUT) != 0) {
                continue;
            }
            why =
                QStringLiteral("the driver took no more bytes for %1 ms").arg(kWriteRoomTimeoutMs);
            return false;
        }
        why = QString::fromLocal8Bit(std::strerror(written < 0 ? errno : EIO));
        return false;
    }
    return true;
}

void PosixSerialDevice::DiscardInput() {
    if (fd_ >= 0) {
        (void)::tcflush(fd_, TCIFLUSH);
    }
}

int PosixSerialDevice::NativeHandle() const {
    return fd_;
}

void PosixSerialDevice::onReadable() {
    emit readyRead();
}

void PosixSerialDevice::fail(const QString& why) {
    if (lost_) {
        return;
    }
    lost_ = true;
    // A hung-up descriptor stays readable; the notifier would fire until the port is closed.
    if (notifier_ != nullptr) {
        notifier_->setEnabled(false);
    }
    emit lost(why);
}

}  // namespace mzr::platform
