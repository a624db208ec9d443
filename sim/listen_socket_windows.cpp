#include <winsock2.h>
#include <ws2tcpip.h>

#include <memory>
#include <optional>
#include <system_error>

#include "sim/listen_socket.h"
#include "sim/socket_address.h"

namespace mzr::sim {
namespace {

std::string SocketError(const std::string& what) {
    return what + ": " + std::system_category().message(::WSAGetLastError());
}

struct AddressListFree {
    void operator()(ADDRINFOW* list) const { ::FreeAddrInfoW(list); }
};
using AddressList = std::unique_ptr<ADDRINFOW, AddressListFree>;

// `text`, UTF-8, in the UTF-16 that Windows' wide calls take; empty when it is not UTF-8.
std::optional<std::wstring> Wide(const std::string& text) {
    if (text.empty()) {
        return std::wstring();
    }
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                           static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                              static_cast<int>(text.size()), wide.data(), size) != size) {
        return std::nullopt;
    }
    return wide;
}

// The addresses a listener at `url`'s host and port may bind (stream sockets of any family):
// 0 with `addresses` set, else the resolver's error. The host is kept as UTF-8; the ANSI
// resolver would read it in the machine's code page, so the wide one is asked.
int ResolveToListen(const comm::LinkUrl& url, AddressList& addresses) {
    const std::optional<std::wstring> host = Wide(url.host);
    if (!host) {
        return WSAHOST_NOT_FOUND;
    }
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    ADDRINFOW* found = nullptr;
    const std::wstring service = std::to_wstring(url.port);
    const int status = ::GetAddrInfoW(host->c_str(), service.c_str(), &hints, &found);
    addresses.reset(status == 0 ? found : nullptr);
    return status;
}

bool SetNonBlocking(SOCKET socket) {
    u_long on = 1;
    // FIONBIO is an unsigned command code that the call takes as a long.
    return ::ioctlsocket(socket, static_cast<long>(FIONBIO), &on) == 0;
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
    for (const ADDRINFOW* address = found.get(); address != nullptr && listener == INVALID_SOCKET;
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
        // Non-blocking: a connection that is reset between the poll and the accept must not
        // leave the listener's thread waiting in accept for the next one.
        if (::bind(socket, address->ai_addr, static_cast<int>(address->ai_addrlen)) != 0 ||
            ::listen(socket, 4) != 0 || !SetNonBlocking(socket)) {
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
    // An accepted socket is a handle of its own, whatever the listener was made with; and it
    // is made non-blocking here too, so that a send to a master that stops reading waits in
    // bounded steps.
    if (::SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0) == 0 ||
        !SetNonBlocking(socket)) {
        ::closesocket(socket);
        return kNoHandle;
    }
    const BOOL on = TRUE;
    (void)::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on),
                       sizeof on);
    return static_cast<Handle>(socket);
}

}  // namespace mzr::sim
