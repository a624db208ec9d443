#include "sim/shared_line.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "sim/device_link.h"
#include "sim/raw_terminal.h"

namespace mzr::sim {
namespace {

// How often the carrier looks at the stop flag while the line is quiet.
constexpr int kStopPollMs = 25;
// How long one write may wait for room before the rest is lost, as on a line nobody reads.
constexpr int kWriteRoomWaitMs = 100;

void WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(fd, bytes + written, size - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        pollfd room{fd, POLLOUT, 0};
        if (n < 0 && errno == EAGAIN && poll(&room, 1, kWriteRoomWaitMs) > 0) {
            continue;
        }
        return;
    }
}

}  // namespace

SharedLine::~SharedLine() {
    Stop();
    CloseAll();
}

bool SharedLine::Start(const std::vector<const PtyRelay*>& relays, const std::string& linkPath) {
    if (thread_.joinable()) {
        return true;
    }
    auto terminal = OpenRawTerminal(error_);
    if (!terminal) {
        return false;
    }
    masterFd_ = terminal->masterFd;
    slaveFd_ = terminal->slaveFd;
    devicePath_ = std::move(terminal->devicePath);
    for (const PtyRelay* relay : relays) {
        // The relay's terminal is raw already and stays so: the relay keeps its side open.
        const int fd =
            open(relay->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            error_ = "opening " + relay->DevicePath() + ": " + std::strerror(errno);
            CloseAll();
            return false;
        }
        relayFds_.push_back(fd);
    }
    if (!linkPath.empty()) {
        if (!MakeDeviceLink(linkPath, devicePath_, error_)) {
            CloseAll();
            return false;
        }
        linkPath_ = linkPath;
    }
    stopping_ = false;
    thread_ = std::thread([this] { Carry(); });
    return true;
}

void SharedLine::Stop() {
    stopping_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    RemoveDeviceLink(linkPath_, devicePath_);
    linkPath_.clear();
}

void SharedLine::CloseAll() {
    for (const int fd : relayFds_) {
        close(fd);
    }
    relayFds_.clear();
    for (int* fd : {&slaveFd_, &masterFd_}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

void SharedLine::Carry() {
    // Entry 0 is the master's side of the line, the others the relays in order.
    std::vector<pollfd> watched;
    watched.push_back({masterFd_, POLLIN, 0});
    for (const int fd : relayFds_) {
        watched.push_back({fd, POLLIN, 0});
    }
    std::uint8_t buffer[512];
    while (!stopping_) {
        if (poll(watched.data(), watched.size(), kStopPollMs) <= 0) {
            continue;
        }
        for (std::size_t i = 0; i < watched.size(); ++i) {
            if ((watched[i].revents & POLLIN) == 0) {
                continue;
            }
            const ssize_t n = read(watched[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                continue;
            }
            const auto size = static_cast<std::size_t>(n);
            if (i == 0) {
                for (const int fd : relayFds_) {
                    WriteAll(fd, buffer, size);
                }
            } else {
                WriteAll(masterFd_, buffer, size);
            }
        }
    }
}

}  // namespace mzr::sim
