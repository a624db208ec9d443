/*
 * Opens a master and slave pair, then moves raw bytes through the master while the slave
 * descriptor serves to set and inspect the line. Construction stops at the first failing step,
 * leaving a descriptor at -1 that the validity check reports. Reads and waits are bounded by a
 * steady-clock deadline, so a silent peer ends them with what has arrived or with false. Both
 * descriptors go back to -1 on closing, which lets a test hang up early and the destructor still
 * run.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace mzr::test {

PseudoTerminal::PseudoTerminal() {
    // O_NOCTTY keeps the terminal from becoming the process's controlling terminal, whose hang-up
    // could signal the test. The slave can be opened only after grantpt and unlockpt.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        return;
    }
    const char* name = ::ptsname(master_);
    if (name == nullptr) {
        return;
    }
    slavePath_ = name;
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) {
        return;
    }
    // Raw from the start: bytes written before the channel sets the line up must not be
    // edited by the line discipline (no echo, no CR/LF translation, no erase characters).
    termios raw{};
    if (::tcgetattr(slave_, &raw) == 0) {
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
}

PseudoTerminal::~PseudoTerminal() {
    CloseSlave();
    CloseMaster();
}

void PseudoTerminal::Write(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop resumes at `done`; an error ends it
        // silently.
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

std::vector<std::uint8_t> PseudoTerminal::Read(std::size_t count,
                                               std::chrono::milliseconds timeout) {
    std::vector<std::uint8_t> bytes;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is cut to whole milliseconds, so under 1 ms counts as expired.
        if (left.count() <= 0) {
            break;
        }
        pollfd entry{master_, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(left.count())) != 1) {
            break;
        }
        std::uint8_t chunk[512];
        // Never asks for more than is still missing: for a count of 600, at most 512 and then 88,
        // so later bytes stay queued for the next call.
        const std::size_t wanted = std::min(sizeof chunk, count - bytes.size());
        const ssize_t n = ::read(master_, chunk, wanted);
        if (n <= 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

bool PseudoTerminal::WaitUntilSlaveHolds(std::size_t count,
                                         std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // FIONREAD counts the waiting bytes without taking them, so the channel can still read
        // them.
        int held = 0;
        if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &held) != 0) {
            return false;
        }
        if (static_cast<std::size_t>(held) >= count) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

termios PseudoTerminal::LineMode() const {
    termios mode{};
    if (slave_ < 0 || ::tcgetattr(slave_, &mode) != 0) {
        return termios{};
    }
    return mode;
}

void PseudoTerminal::CloseMaster() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}

void PseudoTerminal::CloseSlave() {
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
}

}  // namespace mzr::test
