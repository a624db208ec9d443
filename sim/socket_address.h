#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "comm/link_url.h"

namespace mzr::sim {

// What both systems' listeners share of their sockets' addresses: the resolver and the
// address types are the same calls on both; the sockets themselves differ (a descriptor, a
// SOCKET) and stay in each system's file.

struct AddressListFree {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListFree>;

// The addresses a listener at `url`'s host and port may bind (stream sockets of any family):
// 0 with `addresses` set, else the resolver's status, which each system words its own way.
inline int ResolveToListen(const comm::LinkUrl& url, AddressList& addresses) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(url.port);
    const int status = ::getaddrinfo(url.host.c_str(), service.c_str(), &hints, &found);
    addresses.reset(status == 0 ? found : nullptr);
    return status;
}

// The port that a bound socket took (what port 0 became), IPv4 or IPv6; empty when the
// system cannot say. Winsock's socklen_t is its int.
template <typename Socket>
std::optional<std::uint16_t> BoundPort(Socket socket) {
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    if (::getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &size) != 0) {
        return std::nullopt;
    }
    return ntohs(bound.ss_family == AF_INET6
                     ? reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port
                     : reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
}

}  // namespace mzr::sim
