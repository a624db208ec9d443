#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/channel_core.h"
#include "comm/open_error.h"
#include "net/network_stream.h"
#include "serial/line_settings.h"
#include "serial/posix_terminal.h"

namespace mzr::platform {

// The byte stream under the poll loop's channel: the serial terminal, or, for a path that is
// a link URL, a TCP connection to a device server (NetworkStream). Either way the channel core
// above sees RTU frames and keeps its own framing, timers and re-sends; it is told at open
// whether the stream is a serial line (IsNetwork).
class ChannelStream final : public comm::ByteStream {
  public:
    // Where the MBAP headers and what was dropped at the stream's edge are told (the trace).
    void SetNoteHandler(std::function<void(const std::string&)> handler) {
        network_.SetNoteHandler(std::move(handler));
    }

    // Opens the terminal at `path` with `line`, or connects to the URL `path` spells.
    comm::OpenFailure Open(const std::string& path, const LineSettings& line);
    void Close();
    bool IsOpen() const { return IsNetwork() || terminal_.IsOpen(); }
    int Descriptor() const { return IsNetwork() ? network_.Descriptor() : terminal_.Descriptor(); }
    // True while the open stream is a network link.
    bool IsNetwork() const { return network_.IsOpen(); }

    // As PosixTerminal's, or NetworkStream's.
    std::optional<std::string> ReadAvailable(std::vector<std::uint8_t>& bytes) override;
    bool Write(std::span<const std::uint8_t> bytes, std::string& why) override;
    void DiscardInput() override;

    // The trace's line about the open: the driver's low-latency mode of a terminal, or what a
    // network link keeps and does not keep.
    std::string OpenNote() const;

  private:
    PosixTerminal terminal_;
    NetworkStream network_;
};

}  // namespace mzr::platform
