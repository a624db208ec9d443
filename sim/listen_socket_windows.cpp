#include <winsock2.h>
#include <ws2tcpip.h>

#include <system_error>

#include "sim/listen_socket.h"
#include "sim/socket_address.h"

namespace mzr::sim {
namespace {

std::string SocketError(const std::string& what) {
    return what + ": " + std::system_category().message(::WSAGetLastError());
}

}  // namespace

Handle ListenAt(comm::LinkUrl& url, std::string& error) {
    if (!StartSockets(error)) {
        return kNoHandle;
    }
    AddressList found;
    if (const int status = ResolveToListen(url, found); status != 0) {
        error = comm::LinkUrlText(url) + ": " + std::system_category().message(status);
        return kNoHandle;
    }
    SOCKET listener = INVALID_SOCKET;
    for (const addrinfo* address = found.get(); address != nullptr && listener == INVALID_SOCKET;
         address = address->ai_next) {
        // Not inherited: a program that this one starts (a browser for the help, a PDF viewer)
        // must not keep the relay's port taken after the relay has stopped.
        const SOCKET socket =
            ::WSASocketW(address->ai_family, address->ai_socktype, address->ai_protocol, nullptr, 0,
                         WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT);
        if (socket == INVALID_SOCKET) {
            error = SocketError("socket");
            continue;
        }
        // Windows lets SO_REUSEADDR take a port that another program listens on; exclusive
        // use is what a POSIX system gives by default.
        const BOOL on = TRUE;
        (void)::setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                           reinterpret_cast<const char*>(&on), sizeof on);
        if (::bind(socket, address->ai_addr, static_cast<int>(address->ai_addrlen)) != 0 ||
            ::listen(socket, 4) != 0) {
            error = SocketError("cannot listen at " + comm::LinkUrlText(url));
            ::closesocket(socket);
            continue;
        }
        listener = socket;
    }
    if (listener == INVALID_SOCKET) {
        return kNoHandle;
    }
    if (const auto port = BoundPort(listener)) {
        url.port = *port;
    }
    error.clear();
    return static_cast<Handle>(listener);
}

Handle AcceptMaster(Handle listener) {
    const SOCKET socket = ::accept(static_cast<SOCKET>(listener), nullptr, nullptr);
    if (socket == INVALID_SOCKET) {
        return kNoHandle;
    }
    // An accepted socket is a handle of its own, whatever the listener was made with.
    if (::SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0) == 0) {
        ::closesocket(socket);
        return kNoHandle;
    }
    const BOOL on = TRUE;
    (void)::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on),
                       sizeof on);
    return static_cast<Handle>(socket);
}

}  // namespace mzr::sim
