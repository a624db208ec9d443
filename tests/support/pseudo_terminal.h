#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mzr::test {

// A pseudo-terminal on which the test plays the relay: the channel opens the slave side by
// its path, the test writes and reads raw bytes on the master side. The test keeps a slave
// descriptor of its own open, so the master never reads EIO while the channel reopens.
class PseudoTerminal {
  public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool IsValid() const { return master_ >= 0 && slave_ >= 0; }
    const std::string& SlavePath() const { return slavePath_; }

    // Bytes as the relay would send them.
    void Write(std::span<const std::uint8_t> bytes);
    // What the channel sent: up to `count` bytes, waiting at most `timeout` for them.
    std::vector<std::uint8_t> Read(
        std::size_t count, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

    // Waits until the slave side holds at least `count` bytes that nobody has read yet: bytes
    // written on the master reach it a moment later, and a test that needs them there (to be
    // taken in one read, or dropped by a request) waits for them. False after `timeout`.
    bool WaitUntilSlaveHolds(std::size_t count, std::chrono::milliseconds timeout =
                                                    std::chrono::milliseconds(2000)) const;

    // The line's terminal settings as the channel left them; zeroed when they cannot be read.
    termios LineMode() const;

    // Hangs the line up: the slave side sees a hang-up once both are closed.
    void CloseMaster();
    void CloseSlave();

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace mzr::test
