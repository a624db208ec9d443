#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sim/listen_socket.h"
#include "sim/socket_address.h"

namespace mzr::sim {

Handle ListenAt(comm::LinkUrl& url, std::string& error) {
    AddressList found;
    if (const int status = ResolveToListen(url, found); status != 0) {
        error = comm::LinkUrlText(url) + ": " + ::gai_strerror(status);
        return kNoHandle;
    }
    int listener = -1;
    for (const addrinfo* address = found.get(); address != nullptr && listener < 0;
         address = address->ai_next) {
        const int fd =
            ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0) {
            error = std::string("socket: ") + std::strerror(errno);
            continue;
        }
        const int on = 1;
        (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, address->ai_addr, address->ai_addrlen) != 0 || ::listen(fd, 4) != 0) {
            error = "cannot listen at " + comm::LinkUrlText(url) + ": " + std::strerror(errno);
            ::close(fd);
            continue;
        }
        listener = fd;
    }
    if (listener < 0) {
        return kNoHandle;
    }
    if (const auto port = BoundPort(listener)) {
        url.port = *port;
    }
    error.clear();
    return listener;
}

Handle AcceptMaster(Handle listener) {
    const int fd = ::accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return kNoHandle;
    }
    const int on = 1;
    (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace mzr::sim
