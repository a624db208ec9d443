#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/channel_core.h"
#include "comm/link_url.h"
#include "comm/mbap.h"
#include "comm/open_error.h"
#include "net/socket_stream.h"
#include "serial/line_settings.h"
#include "serial/posix_terminal.h"

namespace mzr::platform {

// The byte stream under the poll loop's channel: the serial terminal, or, for a path that is
// a link URL, a TCP connection to a device server: tcp:// carries the RTU frames as they are,
// mbtcp:// puts each request in an MBAP header and gives back only the reply to the request
// sent last, as the RTU frame with a CRC computed here. Either way the channel core above sees
// RTU frames and keeps its own framing, timers and re-sends; it is told at open whether the
// stream is a serial line (IsNetwork).
class ChannelStream final : public comm::ByteStream {
  public:
    // Where the MBAP headers and what was dropped at the stream's edge are told (the trace).
    void SetNoteHandler(std::function<void(const std::string&)> handler) {
        note_ = std::move(handler);
    }

    // Opens the terminal at `path` with `line`, or connects to the URL `path` spells.
    comm::OpenFailure Open(const std::string& path, const LineSettings& line);
    void Close();
    bool IsOpen() const { return IsNetwork() ? socket_.IsOpen() : terminal_.IsOpen(); }
    int Descriptor() const { return IsNetwork() ? socket_.Descriptor() : terminal_.Descriptor(); }
    // True while the open stream is a network link.
    bool IsNetwork() const { return url_.has_value(); }

    // As PosixTerminal's; a Modbus TCP gateway that can no longer be trusted (an id never
    // sent, a header that is not Modbus TCP) is a loss too.
    std::optional<std::string> ReadAvailable(std::vector<std::uint8_t>& bytes) override;
    bool Write(std::span<const std::uint8_t> bytes, std::string& why) override;
    // On a Modbus TCP stream nothing is discarded: the bytes of a reply may be half read, and
    // the transaction ids drop the late ones.
    void DiscardInput() override;

    // The trace's line about the open: the driver's low-latency mode of a terminal, or what a
    // network link keeps and does not keep.
    std::string OpenNote() const;

  private:
    void Note(const std::string& text) const {
        if (note_) {
            note_(text);
        }
    }

    PosixTerminal terminal_;
    SocketStream socket_;
    comm::MbapClient mbap_;
    std::optional<comm::LinkUrl> url_;
    // The gateway answered with an id never sent: nothing more is taken from it.
    bool distrusted_ = false;
    std::function<void(const std::string&)> note_;
    std::vector<std::uint8_t> raw_;
};

}  // namespace mzr::platform
