#pragma once

// A master's side of the listener's sockets for the tests, on either system: a connection to a
// loopback port, and a bound on calls that must not hang.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <utility>

#include "sim/line_io.h"

namespace mzr::sim::test {

// A blocking connection to 127.0.0.1:`port` (kNoHandle when refused). `receiveBuffer`, when
// not 0, is asked for before connecting, so that a master that never reads holds back the
// sender soon.
inline Handle ConnectToLoopback(std::uint16_t port, int receiveBuffer = 0) {
    std::string error;
    if (!StartSockets(error)) {
        return kNoHandle;
    }
#ifdef _WIN32
    const SOCKET fd = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    const auto close = [](SOCKET socket) { ::closesocket(socket); };
    const bool failed = fd == INVALID_SOCKET;
#else
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const auto close = [](int socket) { ::close(socket); };
    const bool failed = fd < 0;
#endif
    if (failed) {
        return kNoHandle;
    }
    if (receiveBuffer != 0) {
        (void)::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer),
                           sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return kNoHandle;
    }
    return static_cast<Handle>(fd);
}

// What `call` returns, run on a thread of its own. A call that has not returned within `bound`
// hangs: nothing can end it from outside, so the whole test program is given up, saying so,
// rather than left waiting for it.
template <typename Call>
auto ReturnsWithin(std::chrono::seconds bound, const char* what, Call call) {
    auto done = std::async(std::launch::async, std::move(call));
    if (done.wait_for(bound) != std::future_status::ready) {
        std::fprintf(stderr, "%s has not returned in %lld s: it hangs\n", what,
                     static_cast<long long>(bound.count()));
        std::fflush(stderr);
        std::abort();
    }
    return done.get();
}

}  // namespace mzr::sim::test
