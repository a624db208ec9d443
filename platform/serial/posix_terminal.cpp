#include "serial/posix_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/serial.h>
#endif

#include <array>
#include <cerrno>
#include <cstring>

#include "comm/port_config.h"
#include "serial/open_checks.h"
#include "serial/raw_line.h"
#include "serial/uucp_lock.h"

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

PosixTerminal::~PosixTerminal() {
    Close();
}

OpenFailure PosixTerminal::Open(const std::string& devicePath, const LineSettings& line) {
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
    AskLowLatency();
    return {};
}

void PosixTerminal::AskLowLatency() {
    lowLatencySet_ = false;
#ifdef __linux__
    serial_struct serial{};
    if (::ioctl(fd_, TIOCGSERIAL, &serial) != 0) {
        lowLatencyNote_ =
            std::string("low latency: not offered by the driver (") + std::strerror(errno) + ")";
        return;
    }
    constexpr int kLowLatency = static_cast<int>(ASYNC_LOW_LATENCY);
    if ((serial.flags & kLowLatency) != 0) {
        lowLatencyNote_ = "low latency: already on";
        return;
    }
    serial.flags |= kLowLatency;
    if (::ioctl(fd_, TIOCSSERIAL, &serial) != 0) {
        lowLatencyNote_ =
            std::string("low latency: refused by the driver (") + std::strerror(errno) + ")";
        return;
    }
    lowLatencySet_ = true;
    lowLatencyNote_ = "low latency: on (asked of the driver)";
#else
    lowLatencyNote_ = "low latency: not asked (no such request on this system)";
#endif
}

void PosixTerminal::RestoreLowLatency() {
#ifdef __linux__
    serial_struct serial{};
    if (lowLatencySet_ && ::ioctl(fd_, TIOCGSERIAL, &serial) == 0) {
        serial.flags &= ~static_cast<int>(ASYNC_LOW_LATENCY);
        (void)::ioctl(fd_, TIOCSSERIAL, &serial);
    }
#endif
    lowLatencySet_ = false;
    lowLatencyNote_.clear();
}

void PosixTerminal::Close() {
    if (fd_ < 0) {
        return;
    }
    RestoreLowLatency();
    (void)::ioctl(fd_, TIOCNXCL);
    // The next program finds the terminal as it was; a port gone away refuses, which is fine.
    (void)::tcsetattr(fd_, TCSANOW, &original_);
    ::close(fd_);
    fd_ = -1;
}

std::optional<std::string> PosixTerminal::ReadAvailable(std::vector<std::uint8_t>& bytes) {
    if (fd_ < 0 || lost_) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        const ssize_t length = ::read(fd_, chunk.data(), chunk.size());
        if (length > 0) {
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + length);
            failedReadsInARow_ = 0;
            continue;
        }
        const int error = length < 0 ? errno : 0;
        if (error == EINTR) {
            continue;
        }
        if (error == EAGAIN || error == EWOULDBLOCK) {
            return std::nullopt;
        }
        // With VMIN and VTIME 0 an empty driver queue reads as 0 bytes, and so does a hung-up
        // terminal (a USB adapter pulled); a pseudo-terminal whose other side closed fails with
        // EIO. Only the poll tells a hang-up from a quiet line.
        pollfd entry{fd_, POLLIN, 0};
        const bool hungUp =
            ::poll(&entry, 1, 0) == 1 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if (hungUp) {
            lost_ = true;
            return "the device hung up";
        }
        if (length < 0 && ++failedReadsInARow_ >= kFailedReadsBeforeGivingUp) {
            lost_ = true;
            return std::strerror(error);
        }
        return std::nullopt;
    }
}

bool PosixTerminal::Write(std::span<const std::uint8_t> bytes, std::string& why) {
    if (fd_ < 0) {
        why = "the port is closed";
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(written));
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
                "the driver took no more bytes for " + std::to_string(kWriteRoomTimeoutMs) + " ms";
            return false;
        }
        why = std::strerror(written < 0 ? errno : EIO);
        return false;
    }
    return true;
}

void PosixTerminal::DiscardInput() {
    if (fd_ >= 0) {
        (void)::tcflush(fd_, TCIFLUSH);
    }
}

}  // namespace mzr::platform
