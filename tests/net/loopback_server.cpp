/*
 * Plays one end of a TCP conversation over blocking sockets, for a test that decides when each
 * step happens. The constructor binds and listens, Accept turns a waiting client into the peer,
 * and Send, Receive, Close and Reset act on that peer alone. Both sockets are kept as plain
 * integers with kNone meaning no socket, so calls made without one fail or do nothing, and closing
 * twice is harmless. Accept and Receive wait in select first, which is what bounds them.
 */
#include "net/loopback_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>

namespace mzr::test {
namespace {

#ifdef _WIN32
using Socket = SOCKET;
// What send and recv take as a count.
using Length = int;
const std::uintptr_t kNone = INVALID_SOCKET;
void CloseSocket(std::uintptr_t socket) {
    ::closesocket(static_cast<SOCKET>(socket));
}
#else
using Socket = int;
using Length = std::size_t;
// All ones narrows to -1 as an int, the value socket and accept return on failure, so comparing
// with Native(kNone) works here as it does with INVALID_SOCKET.
const std::uintptr_t kNone = ~std::uintptr_t{0};
void CloseSocket(std::uintptr_t socket) {
    ::close(static_cast<int>(socket));
}
#endif

Socket Native(std::uintptr_t socket) {
    return static_cast<Socket>(socket);
}

// True when `socket` has something to read (or has been closed) within `ms`.
bool Readable(std::uintptr_t socket, int ms) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(Native(socket), &readable);
    // Split because the microseconds must stay below a million: 1500 ms becomes 1 s and 500000 us.
    timeval wait{ms / 1000, (ms % 1000) * 1000};
    return ::select(static_cast<int>(Native(socket)) + 1, &readable, nullptr, nullptr, &wait) == 1;
}

}  // namespace

bool RunsUnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}

LoopbackServer::LoopbackServer() : listener_(kNone), peer_(kNone) {
#ifdef _WIN32
    WSADATA data{};
    if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) {
        return;
    }
#endif
    const Socket listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (listener == Native(kNone)) {
        return;
    }
    // The port stays zero, which lets the system pick a free one; getsockname then writes the
    // chosen port back into this address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener, 1) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        CloseSocket(static_cast<std::uintptr_t>(listener));
        return;
    }
    // Stored only once every step has succeeded, so IsListening is false after any early return.
    listener_ = static_cast<std::uintptr_t>(listener);
    port_ = ntohs(address.sin_port);
}

LoopbackServer::~LoopbackServer() {
    Close();
    StopListening();
#ifdef _WIN32
    ::WSACleanup();
#endif
}

bool LoopbackServer::IsListening() const {
    return listener_ != kNone;
}

std::string LoopbackServer::Url(const std::string& scheme, const std::string& host) const {
    return scheme + "://" + host + ":" + std::to_string(port_);
}

bool LoopbackServer::Accept(int ms) {
    if (listener_ == kNone || !Readable(listener_, ms)) {
        return false;
    }
    const Socket peer = ::accept(Native(listener_), nullptr, nullptr);
    if (peer == Native(kNone)) {
        return false;
    }
    peer_ = static_cast<std::uintptr_t>(peer);
    return true;
}

void LoopbackServer::StopListening() {
    if (listener_ != kNone) {
        CloseSocket(listener_);
        listener_ = kNone;
    }
}

// A partly sent frame counts as a failure.
bool LoopbackServer::Send(const comm::Frame& bytes) {
    return peer_ != kNone &&
           ::send(Native(peer_), reinterpret_cast<const char*>(bytes.data()),
                  static_cast<Length>(bytes.size()), 0) == static_cast<long>(bytes.size());
}

// The wait starts anew for each piece, so the whole call can outlast `ms`. A timeout, close or
// error returns the bytes gathered so far.
comm::Frame LoopbackServer::Receive(std::size_t count, int ms) {
    comm::Frame bytes;
    while (peer_ != kNone && bytes.size() < count && Readable(peer_, ms)) {
        char buffer[64];
        // Never takes more than was asked for: with a count of 100 the reads are capped at 64,
        // then 36, and later bytes stay queued.
        const auto want = static_cast<Length>(std::min(sizeof buffer, count - bytes.size()));
        const auto got = ::recv(Native(peer_), buffer, want, 0);
        if (got <= 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return bytes;
}

void LoopbackServer::Close() {
    if (peer_ != kNone) {
        CloseSocket(peer_);
        peer_ = kNone;
    }
}

void LoopbackServer::Reset() {
    if (peer_ == kNone) {
        return;
    }
    // Closed with nothing left to linger for: the system answers with a reset.
    linger abort{};
    abort.l_onoff = 1;
    abort.l_linger = 0;
    ::setsockopt(Native(peer_), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
                 sizeof abort);
    Close();
}

}  // namespace mzr::test
