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

namespace mzr::platform {

// A link URL's stream to a device server: tcp:// carries the RTU frames as they are, mbtcp://
// puts each request in an MBAP header and gives back only the reply to the request sent last,
// as the RTU frame with a CRC computed here. Either way the channel core above sees RTU frames
// and keeps its own framing, timers and re-sends. No event loop of its own: the owner watches
// Descriptor() for reading in whatever loop it runs and calls ReadAvailable when it is readable.
class NetworkStream final : public comm::ByteStream {
  public:
    // Where the MBAP headers and what was dropped at the stream's edge are told (the trace).
    void SetNoteHandler(std::function<void(const std::string&)> handler) {
        note_ = std::move(handler);
    }

    // Connects to the URL `url` spells; a text that does not parse is kBadLinkUrl.
    comm::OpenFailure Open(const std::string& url);
    void Close();
    bool IsOpen() const { return socket_.IsOpen(); }
    NativeSocket Descriptor() const { return socket_.Descriptor(); }

    // As SocketStream's: a loss (closed, reset) is told once. A Modbus TCP gateway that can no
    // longer be trusted (an id never sent, a header that is not Modbus TCP) is a loss too, and
    // a loss in the middle of a reply says how much of it came.
    std::optional<std::string> ReadAvailable(std::vector<std::uint8_t>& bytes) override;
    bool Write(std::span<const std::uint8_t> bytes, std::string& why) override;
    // On a Modbus TCP stream nothing is discarded: the bytes of a reply may be half read, and
    // the transaction ids drop the late ones.
    void DiscardInput() override;

    // The trace's line about what the open link keeps and does not keep; empty when closed.
    std::string OpenNote() const;

  private:
    void Note(const std::string& text) const {
        if (note_) {
            note_(text);
        }
    }

    SocketStream socket_;
    comm::MbapClient mbap_;
    std::optional<comm::LinkUrl> url_;
    // The gateway answered with an id never sent: nothing more is taken from it.
    bool distrusted_ = false;
    std::function<void(const std::string&)> note_;
    std::vector<std::uint8_t> raw_;
};

}  // namespace mzr::platform
