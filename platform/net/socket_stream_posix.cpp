/*
 * Resolves a host, connects to its addresses in turn, and moves bytes over the connected socket
 * without blocking in the receive or send call itself. Open stores the descriptor in fd_ only once
 * a connect has succeeded, so a failed attempt leaves the stream closed. The receive and send
 * steps turn errno into the few outcomes that the shared read and write code acts on.
 */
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

namespace mzr::platform {
namespace {

using comm::OpenError;
using comm::OpenFailure;

// Lets unique_ptr release the resolver's whole linked list on every return from Open.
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
    // The connect goes on in the background; the socket turns writable when the attempt ends,
    // whether it succeeded or not.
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
    // Poll only tells that the attempt is over, and SO_ERROR tells how: 0 means connected, while a
    // refused connect also wakes the poll but yields ECONNREFUSED here.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) {
        return errno;
    }
    return error;
}

// Errors without a case of their own, such as EHOSTUNREACH, become kOther; the system's text still
// reaches the caller in the failure's message.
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
        // EAI_SYSTEM means the real cause is in errno; the other codes belong to the resolver and
        // have their texts in gai_strerror.
        return Failure(status == EAI_SYSTEM ? OpenError::kOther : OpenError::kHostNotFound, url,
                       status == EAI_SYSTEM ? std::strerror(errno) : ::gai_strerror(status));
    }
    const std::unique_ptr<addrinfo, AddrInfoFree> addresses(found);
    // Each failed address overwrites this, so the last one decides the result: a time-out followed
    // by a refusal is reported as kConnectionRefused.
    int lastError = ECONNREFUSED;
    for (const addrinfo* address = found; address != nullptr; address = address->ai_next) {
        // Non-blocking from creation, so that connect returns at once and ConnectOne can bound the
        // wait; close-on-exec keeps a program started later from holding the connection open.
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
            // From here the stream owns the descriptor and Close releases it; descriptors whose
            // connect failed are closed in the loop.
            fd_ = fd;
            lost_ = false;
            return {};
        }
        ::close(fd);
    }
    return Failure(OpenErrorOf(lastError), url, std::strerror(lastError));
}

void SocketStream::CloseSocket(NativeSocket socket) {
    ::close(socket);
}

std::optional<std::string> SocketStream::ReceiveUntilEmpty(std::vector<std::uint8_t>& bytes) {
    std::uint8_t chunk[4096];
    for (;;) {
        // With 5000 bytes waiting, one pass may take 4096 and the next 904; the loop ends only
        // when the socket would block, has ended or fails.
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (got > 0) {
            bytes.insert(bytes.end(), chunk, chunk + got);
            continue;
        }
        // Zero is the server's orderly end of the stream, as the buffer is never empty. Bytes
        // appended by earlier passes stay in `bytes`, so the caller gets data and loss together.
        if (got == 0) {
            return "closed by the server";
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return std::nullopt;
        }
        return errno == ECONNRESET ? std::string("reset by the server") : std::strerror(errno);
    }
}

SocketStream::SendStep SocketStream::SendSome(std::span<const std::uint8_t> bytes,
                                              std::size_t& taken, std::string& error) {
    // MSG_NOSIGNAL: a connection the server reset is an error here, not a SIGPIPE.
    const ssize_t put = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put > 0) {
        taken = static_cast<std::size_t>(put);
        return SendStep::kTaken;
    }
    // Leaves `error` empty, for which Write puts its own text.
    if (put == 0) {
        return SendStep::kFailed;
    }
    if (errno == EINTR) {
        return SendStep::kInterrupted;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
        return SendStep::kFull;
    }
    error = std::strerror(errno);
    return SendStep::kFailed;
}

// Running out of time counts as true, as does an error on the socket, which the next send then
// reports.
bool SocketStream::WaitForRoom(std::chrono::milliseconds wait) {
    pollfd watched{fd_, POLLOUT, 0};
    return ::poll(&watched, 1, static_cast<int>(wait.count())) >= 0;
}

}  // namespace mzr::platform
