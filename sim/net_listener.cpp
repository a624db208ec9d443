#include "sim/net_listener.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "comm/check_frame.h"
#include "comm/mbap.h"

namespace mzr::sim {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPollMs = 25;

std::string SystemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

void SendAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t put = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return;  // the master went; its next read tells it
        }
        sent += static_cast<std::size_t>(put);
    }
}

// The line of a pseudo-terminal: non-blocking, so a write waits for room in small steps.
void WriteLine(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (put > 0) {
            written += static_cast<std::size_t>(put);
        } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd watched{fd, POLLOUT, 0};
            (void)::poll(&watched, 1, kPollMs);
        }
    }
}

}  // namespace

NetListener::NetListener(comm::LinkUrl url, std::string devicePath, comm::LineTiming line)
    : url_(std::move(url)), devicePath_(std::move(devicePath)), line_(line) {}

NetListener::~NetListener() {
    Stop();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
    }
    if (lineFd_ >= 0) {
        ::close(lineFd_);
    }
}

bool NetListener::Start() {
    if (thread_.joinable()) {
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(url_.port);
    if (const int status = ::getaddrinfo(url_.host.c_str(), service.c_str(), &hints, &found);
        status != 0) {
        error_ = comm::LinkUrlText(url_) + ": " + ::gai_strerror(status);
        return false;
    }
    for (const addrinfo* address = found; address != nullptr && listenFd_ < 0;
         address = address->ai_next) {
        const int fd =
            ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0) {
            error_ = SystemError("socket");
            continue;
        }
        const int on = 1;
        (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(fd, address->ai_addr, address->ai_addrlen) != 0 || ::listen(fd, 4) != 0) {
            error_ = SystemError("cannot listen at " + comm::LinkUrlText(url_));
            ::close(fd);
            continue;
        }
        listenFd_ = fd;
    }
    ::freeaddrinfo(found);
    if (listenFd_ < 0) {
        return false;
    }
    sockaddr_storage bound{};
    socklen_t size = sizeof bound;
    if (::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &size) == 0) {
        url_.port = ntohs(bound.ss_family == AF_INET6
                              ? reinterpret_cast<const sockaddr_in6*>(&bound)->sin6_port
                              : reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
    }
    lineFd_ = ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (lineFd_ < 0) {
        error_ = SystemError("cannot open " + devicePath_);
        return false;
    }
    error_.clear();
    stopping_ = false;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

void NetListener::Stop() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
}

void NetListener::Serve() {
    const bool gateway = url_.kind == comm::StreamKind::kModbusTcp;
    int master = -1;
    comm::MbapStreamReader requests;
    // The transaction id of the gateway's request on the line, whose reply it waits for.
    bool asked = false;
    std::uint16_t askedId = 0;
    std::vector<std::uint8_t> reply;
    // When the relay's last byte was read: a request starts no sooner than the line's silence
    // after it. A request's own bytes follow one another at once.
    std::optional<Clock::time_point> lastHeard;
    const auto toLine = [&](std::span<const std::uint8_t> bytes) {
        if (lastHeard) {
            std::this_thread::sleep_until(*lastHeard + line_.InterFrameSilence());
            lastHeard.reset();
        }
        WriteLine(lineFd_, bytes);
    };
    const auto dropMaster = [&] {
        ::close(master);
        master = -1;
        asked = false;
        reply.clear();
    };
    std::uint8_t chunk[4096];
    while (!stopping_) {
        // While a master is connected the next waits in the listen queue, unaccepted: its
        // connect succeeds, and its requests are read once the one before has gone.
        const short listening = master >= 0 ? 0 : POLLIN;
        pollfd fds[3] = {{listenFd_, listening, 0}, {lineFd_, POLLIN, 0}, {master, POLLIN, 0}};
        if (::poll(fds, master >= 0 ? 3 : 2, kPollMs) <= 0) {
            continue;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                master = fd;
                const int on = 1;
                (void)::setsockopt(master, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                requests.Reset();
            }
        }
        if ((fds[1].revents & POLLIN) != 0) {
            const ssize_t got = ::read(lineFd_, chunk, sizeof chunk);
            if (got > 0) {
                lastHeard = Clock::now();
                const std::span<const std::uint8_t> bytes(chunk, static_cast<std::size_t>(got));
                if (master >= 0 && !gateway) {
                    SendAll(master, bytes);
                } else if (master >= 0 && asked) {
                    reply.insert(reply.end(), bytes.begin(), bytes.end());
                    // The reply ends where its bytes first make a CRC-valid frame.
                    if (comm::CheckFrame(reply)) {
                        if (const auto adu = comm::MbapFromRtu(reply, askedId)) {
                            SendAll(master, *adu);
                        }
                        asked = false;
                        reply.clear();
                    }
                }
            }
        }
        if (master >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t got = ::recv(master, chunk, sizeof chunk, 0);
            if (got <= 0) {
                dropMaster();
                continue;
            }
            const std::span<const std::uint8_t> bytes(chunk, static_cast<std::size_t>(got));
            if (!gateway) {
                toLine(bytes);
                continue;
            }
            requests.Append(bytes);
            std::string error;
            while (auto adu = requests.Next(error)) {
                const comm::Frame frame = comm::RtuFromPdu(adu->unit, adu->pdu);
                asked = true;
                askedId = adu->transactionId;
                reply.clear();
                toLine(frame);
            }
            if (!error.empty()) {
                dropMaster();  // a gateway cannot follow such a stream further
            }
        }
    }
    if (master >= 0) {
        ::close(master);
    }
}

}  // namespace mzr::sim
