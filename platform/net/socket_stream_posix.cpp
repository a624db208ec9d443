#include "net/socket_stream.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <utility>

namespace mzr::platform {
namespace {

using comm::OpenError;
using comm::OpenFailure;

constexpr int kWriteWaitMs = 2000;

OpenFailure Failure(OpenError error, const comm::LinkUrl& url, std::string message = {}) {
    OpenFailure failure;
    failure.error = error;
    failure.device = comm::LinkUrlText(url);
    failure.systemMessage = std::move(message);
    return failure;
}

struct AddrInfoFree {
    void operator()(addrinfo* info) const { ::freeaddrinfo(info); }
};

// One address: a non-blocking connect, waited for within the time-out. 0 on success, else the
// errno (ETIMEDOUT when the time ran out).
int ConnectOne(int fd, const addrinfo& address) {
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0) {
        return 0;
    }
    if (errno != EINPROGRESS) {
        return errno;
    }
    pollfd watched{fd, POLLOUT, 0};
    int ready = 0;
    do {
        ready = ::poll(&watched, 1, SocketStream::kConnectTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready == 0) {
        return ETIMEDOUT;
    }
    if (ready < 0) {
        return errno;
    }
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        return errno;
    }
    return error;
}

OpenError OpenErrorOf(int error) {
    switch (error) {
        case ECONNREFUSED:
            return OpenError::kConnectionRefused;
        case ETIMEDOUT:
            return OpenError::kConnectTimedOut;
        default:
            return OpenError::kOther;
    }
}

}  // namespace

OpenFailure SocketStream::Open(const comm::LinkUrl& url) {
    Close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(url.port);
    if (const int status = ::getaddrinfo(url.host.c_str(), service.c_str(), &hints, &found);
        status != 0) {
        return Failure(status == EAI_SYSTEM ? OpenError::kOther : OpenError::kHostNotFound, url,
                       status == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(status));
    }
    const std::unique_ptr<addrinfo, AddrInfoFree> addresses(found);
    int lastError = ECONNREFUSED;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        const int fd =
            ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                     address->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        lastError = ConnectOne(fd, *address);
        if (lastError == 0) {
            // Each request is one small write that should leave at once, not wait for more.
            const int on = 1;
            (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            fd_ = fd;
            lost_ = false;
            return {};
        }
        ::close(fd);
    }
    return Failure(OpenErrorOf(lastError), url, std::strerror(lastError));
}

void SocketStream::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    lost_ = false;
    untoldLoss_.reset();
}

std::optional<std::string> SocketStream::ReadAvailable(std::vector<std::uint8_t>& bytes) {
    if (untoldLoss_) {
        return std::exchange(untoldLoss_, std::nullopt);
    }
    if (fd_ < 0 || lost_) {
        return std::nullopt;
    }
    std::uint8_t chunk[4096];
    for (;;) {
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            bytes.insert(bytes.end(), chunk, chunk + got);
            continue;
        }
        if (got == 0) {
            lost_ = true;
            return "closed by the server";
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return std::nullopt;
        }
        lost_ = true;
        return errno == ECONNRESET ? std::string("reset by the server") : std::strerror(errno);
    }
}

bool SocketStream::Write(std::span<const std::uint8_t> bytes, std::string& why) {
    if (fd_ < 0) {
        why = "not connected";
        return false;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kWriteWaitMs);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL: a connection the server reset is an error here, not a SIGPIPE.
        const ssize_t put =
            ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put > 0) {
            sent += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd watched{fd_, POLLOUT, 0};
            if (left.count() > 0 && ::poll(&watched, 1, static_cast<int>(left.count())) >= 0) {
                continue;
            }
            why = "the connection took no more bytes";
            return false;
        }
        why = put < 0 ? std::strerror(errno) : "nothing sent";
        return false;
    }
    return true;
}

}  // namespace mzr::platform
