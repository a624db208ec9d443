#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "sim/listen_socket.h"
#include "sim/socket_address.h"

namespace mzr::sim {
namespace {

struct AddressListFree {
    void operator()(addrinfo* list) const { ::freeaddrinfo(list); }
};
using AddressList = std::unique_ptr<addrinfo, AddressListFree>;

// The addresses a listener at `url`'s host and port may bind (stream sockets of any family):
// 0 with `addresses` set, else the resolver's status.
int ResolveToListen(const comm::LinkUrl& url, AddressList& addresses) {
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

}  // namespace

Handle ListenAt(comm::LinkUrl& url, std::string& error) {
    AddressList found;
    if (const int status = ResolveToListen(url, found); status != 0) {
        error = comm::LinkUrlText(url) + ": " + ::gai_strerror(status);
        return kNoHandle;
    }
    int listener = -1;
    for (const addrinfo* address = found.get(); address != nullptr && listener < 0;
         address = address->ai_next) {
        // Non-blocking: a connection that is reset between the poll and the accept must not
        // leave the listener's thread waiting in accept for the next one.
        const int fd =
            ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                     address->ai_protocol);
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
    // The master's socket is non-blocking as well: a send to a master that stops reading waits
    // in bounded steps, and is given up on.
    const int fd =
        ::accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        return kNoHandle;
    }
    const int on = 1;
    (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace mzr::sim
