/*
 * Runs the virtual relay's line and sockets on POSIX descriptors: a pseudo-terminal is the line, a
 * Unix-domain pair the sockets. The open and pair calls hand out descriptors, WaitReadable tells
 * which have data or a hang-up, ReadNow and the write calls move the bytes, and CloseEnd or
 * CloseLineEnds releases them. The functions keep no record of what they open, so the caller owns
 * each descriptor. An interrupted read counts as no data yet, and an interrupted write or send is
 * tried again.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "sim/line_io.h"
#include "sim/raw_terminal.h"

namespace mzr::sim {
namespace {

int Fd(Handle handle) {
    return static_cast<int>(handle);
}

}  // namespace

std::optional<LineEnds> OpenLineEnds(std::string& error) {
    auto terminal = OpenRawTerminal(error);
    if (!terminal) {
        return std::nullopt;
    }
    return LineEnds{terminal->masterFd, terminal->slaveFd, std::move(terminal->devicePath)};
}

Handle OpenFarEnd(LineEnds& ends, std::string& error) {
    // The terminal is raw already and stays so: its owner keeps the slave side open.
    return OpenDevice(ends.name, error);
}

Handle OpenDevice(const std::string& path, std::string& error) {
    // O_NOCTTY keeps the terminal from becoming the process's controlling terminal, and O_CLOEXEC
    // keeps the descriptor out of programs executed later.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return kNoHandle;
    }
    return fd;
}

void CloseLineEnds(LineEnds& ends) {
    // Each end becomes kNoHandle once closed, so a second call does nothing and cannot close a
    // descriptor number the system has since given out again.
    for (Handle* handle : {&ends.farEnd, &ends.nearEnd}) {
        CloseEnd(*handle);
        *handle = kNoHandle;
    }
}

void CloseEnd(Handle handle) {
    if (handle != kNoHandle) {
        ::close(Fd(handle));
    }
}

bool StartSockets(std::string&) {
    return true;
}

std::error_code MakeSocketPair(Handle (&ends)[2]) {
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
        return {errno, std::generic_category()};
    }
    ends[0] = fds[0];
    ends[1] = fds[1];
    return {};
}

std::optional<std::size_t> ReadNow(Handle handle, std::span<std::uint8_t> buffer) {
    const ssize_t n = ::read(Fd(handle), buffer.data(), buffer.size());
    if (n > 0) {
        return static_cast<std::size_t>(n);
    }
    // Only a negative result sets errno. A result of 0 is end-of-file and falls through to empty;
    // a zero-length buffer can end there too, so the caller must pass one with room.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        return 0;
    }
    return std::nullopt;
}

bool WriteAll(Handle handle, std::span<const std::uint8_t> bytes, int roomWaitMs, bool giveUp) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(Fd(handle), bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && errno != EAGAIN) {
            return false;
        }
        // Without giveUp a timeout only leads to another write, so the call can last as long as
        // nobody reads. With it the rest is dropped, but bytes already written stay written.
        pollfd room{Fd(handle), POLLOUT, 0};
        if (::poll(&room, 1, roomWaitMs) <= 0 && giveUp) {
            return false;
        }
    }
    return true;
}

bool SendAll(Handle socket, std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n =
            ::send(Fd(socket), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::size_t> SendWithin(Handle socket, std::span<const std::uint8_t> bytes,
                                      int roomWaitMs) {
    for (bool waited = false;; waited = true) {
        const ssize_t n = ::send(Fd(socket), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            return std::nullopt;
        }
        // One wait at most: a send that still finds no room afterwards gives 0 instead of waiting
        // another roomWaitMs.
        if (waited) {
            return 0;
        }
        pollfd room{Fd(socket), POLLOUT, 0};
        if (::poll(&room, 1, roomWaitMs) <= 0) {
            return 0;
        }
    }
}

bool WaitReadable(std::span<Watch> watches, std::chrono::nanoseconds timeout) {
    std::vector<pollfd> polled;
    polled.reserve(watches.size());
    for (Watch& watch : watches) {
        watch.readable = watch.hungUp = false;
        // A negative descriptor is skipped by poll itself.
        polled.push_back({Fd(watch.handle), POLLIN, 0});
    }
    // ppoll, for a wait to the nanosecond: the relay's line times its bytes so.
    const std::chrono::nanoseconds left = std::max(timeout, std::chrono::nanoseconds(0));
    // The nanosecond field must stay below one second: 1,500,000,000 ns becomes 1 s and
    // 500,000,000 ns.
    const timespec wait{static_cast<time_t>(left.count() / 1'000'000'000),
                        static_cast<long>(left.count() % 1'000'000'000)};
    if (::ppoll(polled.data(), polled.size(), &wait, nullptr) <= 0) {
        return false;
    }
    for (std::size_t i = 0; i < watches.size(); ++i) {
        watches[i].readable = (polled[i].revents & POLLIN) != 0;
        // poll reports POLLHUP and POLLERR unasked, so requesting POLLIN is enough. Both flags can
        // be set together, when the other side closed with data still unread.
        watches[i].hungUp = (polled[i].revents & (POLLHUP | POLLERR)) != 0;
    }
    return true;
}

void KeepTimersFine() {
    // The kernel's default timer slack of 50 us would let each wake-up come that much late.
    // One nanosecond keeps the bytes on their times (for this thread only).
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}

}  // namespace mzr::sim
