#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "files/whole_file.h"
#include "files/wide_name.h"
#include "net/socket_stream.h"

namespace mzr::platform {
namespace {

using comm::OpenError;
using comm::OpenFailure;

// Winsock is started once for the process and left to the process's end: a connection may be
// opened again at any time, and the system cleans up after an ended process.
int WinsockStarted() {
    static const int status = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data);
    }();
    return status;
}

struct AddrInfoFree {
    void operator()(ADDRINFOW* info) const { ::FreeAddrInfoW(info); }
};

timeval TimevalOf(long ms) {
    return timeval{ms / 1000, (ms % 1000) * 1000};
}

// Waits until `socket` may be written (or, for a connect, has failed) within `ms`: 1 when it
// may, 0 when the time ran out, SOCKET_ERROR on an error. A failed connect is told in the
// exception set, not the write set.
int WaitWritable(SOCKET socket, long ms, bool* failed = nullptr) {
    fd_set writable;
    fd_set failing;
    FD_ZERO(&writable);
    FD_ZERO(&failing);
    FD_SET(socket, &writable);
    FD_SET(socket, &failing);
    timeval wait = TimevalOf(ms);
    const int ready = ::select(0, nullptr, &writable, &failing, &wait);
    if (failed != nullptr) {
        *failed = ready > 0 && FD_ISSET(socket, &failing);
    }
    return ready;
}

// One address: a non-blocking connect, waited for within the time-out. 0 on success, else the
// Winsock error (WSAETIMEDOUT when the time ran out).
int ConnectOne(SOCKET socket, const ADDRINFOW& address) {
    if (::connect(socket, address.ai_addr, static_cast<int>(address.ai_addrlen)) == 0) {
        return 0;
    }
    if (const int error = ::WSAGetLastError(); error != WSAEWOULDBLOCK) {
        return error;
    }
    bool failed = false;
    const int ready = WaitWritable(socket, SocketStream::kConnectTimeoutMs, &failed);
    if (ready == 0) {
        return WSAETIMEDOUT;
    }
    if (ready == SOCKET_ERROR) {
        return ::WSAGetLastError();
    }
    int error = 0;
    int size = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0) {
        return ::WSAGetLastError();
    }
    // A failed connect whose error the socket no longer holds is still a failure.
    return error != 0 || !failed ? error : WSAECONNREFUSED;
}

OpenError OpenErrorOf(int error) {
    switch (error) {
        case WSAECONNREFUSED:
            return OpenError::kConnectionRefused;
        case WSAETIMEDOUT:
            return OpenError::kConnectTimedOut;
        default:
            return OpenError::kOther;
    }
}

// The resolver's answers that mean the name is not known (or not now), as against a fault of
// the system itself.
bool IsNameNotFound(int status) {
    switch (status) {
        case WSAHOST_NOT_FOUND:
        case WSANO_DATA:
        case WSATRY_AGAIN:
        case WSANO_RECOVERY:
        case WSAEAFNOSUPPORT:
        case WSATYPE_NOT_FOUND:
            return true;
        default:
            return false;
    }
}

}  // namespace

OpenFailure SocketStream::Open(const comm::LinkUrl& url) {
    Close();
    if (const int status = WinsockStarted(); status != 0) {
        return Failure(OpenError::kOther, url, SystemErrorText(status));
    }
    // The host is kept as UTF-8; the wide resolver takes any name the system can resolve.
    const std::optional<std::wstring> host = WideName(url.host);
    if (!host) {
        return Failure(OpenError::kHostNotFound, url, "the host name is not valid UTF-8");
    }
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    ADDRINFOW* found = nullptr;
    const std::wstring service = std::to_wstring(url.port);
    if (const int status = ::GetAddrInfoW(host->c_str(), service.c_str(), &hints, &found);
        status != 0) {
        return Failure(IsNameNotFound(status) ? OpenError::kHostNotFound : OpenError::kOther, url,
                       SystemErrorText(status));
    }
    const std::unique_ptr<ADDRINFOW, AddrInfoFree> addresses(found);
    int lastError = WSAECONNREFUSED;
    for (const ADDRINFOW* address = found; address != nullptr; address = address->ai_next) {
        // Not inherited: a program this one starts must not keep the connection open.
        const SOCKET socket =
            ::WSASocketW(address->ai_family, address->ai_socktype, address->ai_protocol, nullptr, 0,
                         WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
        if (socket == INVALID_SOCKET) {
            lastError = ::WSAGetLastError();
            continue;
        }
        u_long nonBlocking = 1;
        if (::ioctlsocket(socket, static_cast<long>(FIONBIO), &nonBlocking) != 0) {
            lastError = ::WSAGetLastError();
            ::closesocket(socket);
            continue;
        }
        lastError = ConnectOne(socket, *address);
        if (lastError == 0) {
            // Each request is one small write that should leave at once, not wait for more.
            const BOOL on = TRUE;
            (void)::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on),
                               sizeof on);
            fd_ = static_cast<NativeSocket>(socket);
            lost_ = false;
            return {};
        }
        ::closesocket(socket);
    }
    return Failure(OpenErrorOf(lastError), url, SystemErrorText(lastError));
}

void SocketStream::CloseSocket(NativeSocket socket) {
    ::closesocket(static_cast<SOCKET>(socket));
}

std::optional<std::string> SocketStream::ReceiveUntilEmpty(std::vector<std::uint8_t>& bytes) {
    char chunk[4096];
    for (;;) {
        // Reading until the socket would block also re-arms the system's readable notice.
        const int got = ::recv(static_cast<SOCKET>(fd_), chunk, sizeof chunk, 0);
        if (got > 0) {
            bytes.insert(bytes.end(), chunk, chunk + got);
            continue;
        }
        if (got == 0) {
            return "closed by the server";
        }
        const int error = ::WSAGetLastError();
        if (error == WSAEINTR) {
            continue;
        }
        if (error == WSAEWOULDBLOCK) {
            return std::nullopt;
        }
        if (error == WSAECONNRESET || error == WSAECONNABORTED) {
            return "reset by the server";
        }
        return SystemErrorText(error);
    }
}

SocketStream::SendStep SocketStream::SendSome(std::span<const std::uint8_t> bytes,
                                              std::size_t& taken, std::string& error) {
    // A send takes an int count; a larger request is sent in parts.
    const int part = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
    const int put =
        ::send(static_cast<SOCKET>(fd_), reinterpret_cast<const char*>(bytes.data()), part, 0);
    if (put > 0) {
        taken = static_cast<std::size_t>(put);
        return SendStep::kTaken;
    }
    if (put == 0) {
        return SendStep::kFailed;
    }
    const int code = ::WSAGetLastError();
    if (code == WSAEINTR) {
        return SendStep::kInterrupted;
    }
    if (code == WSAEWOULDBLOCK) {
        return SendStep::kFull;
    }
    error = SystemErrorText(code);
    return SendStep::kFailed;
}

bool SocketStream::WaitForRoom(std::chrono::milliseconds wait) {
    return WaitWritable(static_cast<SOCKET>(fd_), static_cast<long>(wait.count())) != SOCKET_ERROR;
}

}  // namespace mzr::platform
