#pragma once

#include <termios.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/channel_core.h"
#include "comm/open_error.h"
#include "serial/line_settings.h"

namespace mzr::platform {

// A terminal device opened directly, in raw mode and non-blocking, with nothing of an event
// loop: the owner watches Descriptor() for reading in whatever loop it runs and calls
// ReadAvailable then. Reads and writes go straight to the driver.
//
// The port is kept to this program as the other serial programs of the machine keep theirs:
// a UUCP lock file (LCK..name in /var/lock or /run/lock) of a live process means "in use"; an
// advisory whole-file lock (flock) is taken on the open device, which is what two instances of
// this program meet, root or not; and the terminal's exclusive mode (TIOCEXCL) turns away
// every other open but root's while it is ours. No lock file of our own is written: that file,
// written and synced to disk on every open and removed on every close, cost more than the rest
// of an open, and far more on a busy disk.
class PosixTerminal final : public comm::ByteStream {
  public:
    PosixTerminal() = default;
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    // Opens `devicePath` for reading and writing with `line` and no flow control; an open
    // terminal is closed first. On failure it stays closed and the result says why; error is
    // kNone on success.
    comm::OpenFailure Open(const std::string& devicePath, const LineSettings& line);
    // Gives the terminal back as it was found (its modes, not exclusive); harmless when closed.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The open descriptor, to watch for reading and for driver modes of its own (RS-485); -1
    // when closed.
    int Descriptor() const { return fd_; }

    // Appends whatever the driver holds now to `bytes`, without waiting. The read that finds
    // the port gone away (hung up, or failing read after read) returns why, once; the bytes it
    // read before are appended all the same, and later reads read nothing until the next Open.
    std::optional<std::string> ReadAvailable(std::vector<std::uint8_t>& bytes) override;
    // True from the read that found the port gone away until the next Open.
    bool IsLost() const { return lost_; }

    // Hands every byte to the driver, waiting a bounded time for room in its queue. False, with
    // `why`, when the driver refused them or took no more; some may have gone out then.
    bool Write(std::span<const std::uint8_t> bytes, std::string& why) override;
    // Drops what the driver has received and not yet given out.
    void DiscardInput() override;

    // What the open did about the driver's low-latency mode, for the trace: "low latency:
    // on (asked of the driver)", "... already on", "... not offered by the driver (...)".
    // Empty while closed.
    const std::string& LowLatencyNote() const { return lowLatencyNote_; }

  private:
    // On Linux, asks the driver to pass received bytes on at once (ASYNC_LOW_LATENCY): a USB
    // adapter otherwise holds them up to its latency timer, 16 ms by default on a common chip
    // family, which a reply's time-out has to allow for. Pseudo-terminals and many drivers
    // have no such mode and refuse, which is fine.
    void AskLowLatency();
    void RestoreLowLatency();

    int fd_ = -1;
    termios original_{};
    std::string lowLatencyNote_;
    // The mode was off and this open turned it on: Close turns it off again.
    bool lowLatencySet_ = false;
    int failedReadsInARow_ = 0;
    bool lost_ = false;
};

}  // namespace mzr::platform
