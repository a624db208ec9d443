#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstdint>
#include <optional>

namespace mzr::sim {

// What both systems' listeners share of their sockets' addresses: the address types are the
// same on both; the resolver (Windows takes a host name in UTF-16) and the sockets themselves
// (a descriptor, a SOCKET) differ and stay in each system's file.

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
