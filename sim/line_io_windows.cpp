#include <winsock2.h>
#include <ws2tcpip.h>

// timeBeginPeriod; after winsock2.h, which brings in windows.h.
#include <mmsystem.h>

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "sim/line_io.h"

namespace mzr::sim {
namespace {

SOCKET Sock(Handle handle) {
    return static_cast<SOCKET>(handle);
}

// Not inherited: a program that this one starts with inherited handles must not keep the
// relay's line or its library's end open after this one has closed them.
SOCKET NewStreamSocket() {
    return ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                        WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
}

bool SetNonBlocking(SOCKET socket) {
    u_long on = 1;
    // FIONBIO is an unsigned command code that the call takes as a long.
    return ::ioctlsocket(socket, static_cast<long>(FIONBIO), &on) == 0;
}

}  // namespace

// Started once per process, on first use, and left running to the end.
bool StartSockets(std::string& error) {
    static const int status = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data);
    }();
    if (status != 0) {
        error = "starting Winsock: " + std::system_category().message(status);
        return false;
    }
    return true;
}

std::error_code MakeSocketPair(Handle (&ends)[2]) {
    std::string started;
    if (!StartSockets(started)) {
        return {WSANOTINITIALISED, std::system_category()};
    }
    // Windows has no socketpair: a listener on a free loopback port takes one connection and
    // is closed at once. Only the connection that comes from our own socket is taken, so that
    // no other program on the machine can slip into the pair in between.
    SOCKET listener = NewStreamSocket();
    SOCKET client = INVALID_SOCKET;
    SOCKET server = INVALID_SOCKET;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    const auto fail = [&]() -> std::error_code {
        const int code = ::WSAGetLastError();
        for (const SOCKET socket : {listener, client, server}) {
            if (socket != INVALID_SOCKET) {
                ::closesocket(socket);
            }
        }
        return {code, std::system_category()};
    };
    if (listener == INVALID_SOCKET ||
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::listen(listener, 1) != 0) {
        return fail();
    }
    client = NewStreamSocket();
    if (client == INVALID_SOCKET ||
        ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return fail();
    }
    sockaddr_in clientAddress{};
    int clientSize = sizeof clientAddress;
    if (::getsockname(client, reinterpret_cast<sockaddr*>(&clientAddress), &clientSize) != 0) {
        return fail();
    }
    for (;;) {
        sockaddr_in peer{};
        int peerSize = sizeof peer;
        server = ::accept(listener, reinterpret_cast<sockaddr*>(&peer), &peerSize);
        if (server == INVALID_SOCKET) {
            return fail();
        }
        if (peer.sin_port == clientAddress.sin_port &&
            peer.sin_addr.s_addr == clientAddress.sin_addr.s_addr) {
            break;
        }
        ::closesocket(server);
        server = INVALID_SOCKET;
    }
    ::closesocket(listener);
    listener = INVALID_SOCKET;
    // An accepted socket is a handle of its own, whatever the listener was made with.
    if (::SetHandleInformation(reinterpret_cast<HANDLE>(server), HANDLE_FLAG_INHERIT, 0) == 0) {
        ::WSASetLastError(static_cast<int>(::GetLastError()));
        return fail();
    }
    // Reads wait in the relay's own poll; writes must not block when nobody reads the far side.
    if (!SetNonBlocking(client) || !SetNonBlocking(server)) {
        return fail();
    }
    // Each write is a frame or a piece of one that is due now: none may wait for more.
    const BOOL on = TRUE;
    for (const SOCKET socket : {client, server}) {
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on),
                     sizeof on);
    }
    ends[0] = static_cast<Handle>(client);
    ends[1] = static_cast<Handle>(server);
    return {};
}

std::optional<LineEnds> OpenLineEnds(std::string& error) {
    Handle ends[2];
    if (const std::error_code failed = MakeSocketPair(ends)) {
        error = "the relay's line, a loopback socket pair: " + failed.message();
        return std::nullopt;
    }
    return LineEnds{ends[0], ends[1], {}};
}

Handle OpenFarEnd(LineEnds& ends, std::string& error) {
    if (ends.farEnd == kNoHandle) {
        error = "the line is carried on already: it has one far end";
        return kNoHandle;
    }
    return std::exchange(ends.farEnd, kNoHandle);
}

Handle OpenDevice(const std::string& path, std::string& error) {
    error = "cannot open " + path + ": Windows has no pseudo-terminals";
    return kNoHandle;
}

void CloseLineEnds(LineEnds& ends) {
    for (Handle* handle : {&ends.farEnd, &ends.nearEnd}) {
        CloseEnd(*handle);
        *handle = kNoHandle;
    }
}

void CloseEnd(Handle handle) {
    if (handle != kNoHandle) {
        ::closesocket(Sock(handle));
    }
}

std::optional<std::size_t> ReadNow(Handle handle, std::span<std::uint8_t> buffer) {
    const int n = ::recv(Sock(handle), reinterpret_cast<char*>(buffer.data()),
                         static_cast<int>(buffer.size()), 0);
    if (n > 0) {
        return static_cast<std::size_t>(n);
    }
    if (n < 0 && ::WSAGetLastError() == WSAEWOULDBLOCK) {
        return 0;
    }
    return std::nullopt;
}

bool WriteAll(Handle handle, std::span<const std::uint8_t> bytes, int roomWaitMs, bool giveUp) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const int n = ::send(Sock(handle), reinterpret_cast<const char*>(bytes.data() + written),
                             static_cast<int>(bytes.size() - written), 0);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && ::WSAGetLastError() != WSAEWOULDBLOCK) {
            return false;
        }
        WSAPOLLFD room{Sock(handle), POLLWRNORM, 0};
        if (::WSAPoll(&room, 1, roomWaitMs) <= 0 && giveUp) {
            return false;
        }
    }
    return true;
}

bool SendAll(Handle socket, std::span<const std::uint8_t> bytes) {
    // Windows raises no signal for a peer that has gone; the send fails.
    return WriteAll(socket, bytes, 25, false);
}

std::optional<std::size_t> SendWithin(Handle socket, std::span<const std::uint8_t> bytes,
                                      int roomWaitMs) {
    for (bool waited = false;; waited = true) {
        const int n = ::send(Sock(socket), reinterpret_cast<const char*>(bytes.data()),
                             static_cast<int>(bytes.size()), 0);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (::WSAGetLastError() != WSAEWOULDBLOCK) {
            return std::nullopt;
        }
        if (waited) {
            return 0;
        }
        WSAPOLLFD room{Sock(socket), POLLWRNORM, 0};
        if (::WSAPoll(&room, 1, roomWaitMs) <= 0) {
            return 0;
        }
    }
}

bool WaitReadable(std::span<Watch> watches, std::chrono::nanoseconds timeout) {
    std::vector<WSAPOLLFD> polled;
    std::vector<std::size_t> watchOf;
    for (std::size_t i = 0; i < watches.size(); ++i) {
        watches[i].readable = watches[i].hungUp = false;
        if (watches[i].handle != kNoHandle) {
            polled.push_back({Sock(watches[i].handle), POLLRDNORM, 0});
            watchOf.push_back(i);
        }
    }
    // WSAPoll counts in milliseconds: a wait is rounded up, so that it never ends before it is
    // due (the caller looks at its clock again and waits out the rest).
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(
        std::max(timeout, std::chrono::nanoseconds(0)));
    const int wait = static_cast<int>(std::min<std::chrono::milliseconds::rep>(ms.count(), 60'000));
    if (polled.empty()) {
        ::Sleep(static_cast<DWORD>(wait));
        return false;
    }
    if (::WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), wait) <= 0) {
        return false;
    }
    for (std::size_t j = 0; j < polled.size(); ++j) {
        Watch& watch = watches[watchOf[j]];
        watch.readable = (polled[j].revents & POLLRDNORM) != 0;
        watch.hungUp = (polled[j].revents & (POLLHUP | POLLERR)) != 0;
    }
    return true;
}

void KeepTimersFine() {
    // Windows keeps its timers, WSAPoll's among them, to its clock tick of about 15.6 ms unless
    // a program asks for finer; 1 ms is the finest it gives. Asked once, for the whole process,
    // and given back by the system when the process ends.
    static const bool asked = ::timeBeginPeriod(1) == TIMERR_NOERROR;
    (void)asked;
}

}  // namespace mzr::sim
