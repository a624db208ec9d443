#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "comm/frame.h"

namespace mzr::comm {

// Modbus TCP at the edge of a stream; the rest of the program speaks RTU frames. The MBAP
// header: transaction id (2 bytes, high first), protocol id 0 (2), length of what follows
// (2: the unit id and the PDU), unit id (1); then the PDU, function code first, and no CRC.
inline constexpr std::size_t kMbapHeaderSize = 7;
// The PDU of a serial frame: 256 bytes less the address and the CRC.
inline constexpr std::size_t kMaxPduSize = 253;

// The ADU that carries the RTU frame `rtu` (address, PDU, CRC): the CRC dropped, the address
// as the unit id. Empty for a frame without a function code or with a PDU over kMaxPduSize.
std::optional<Frame> MbapFromRtu(std::span<const std::uint8_t> rtu, std::uint16_t transactionId);

// The RTU frame of `unit` and `pdu` with its CRC computed here.
Frame RtuFromPdu(std::uint8_t unit, std::span<const std::uint8_t> pdu);

struct MbapAdu {
    std::uint16_t transactionId = 0;
    std::uint8_t unit = 0;
    Frame pdu;
    // The seven header bytes as they came, for the trace.
    Frame header;
};

// Cuts a TCP stream into ADUs by their length fields: a stream has no silence between frames,
// and one read may hold half an ADU or several.
class MbapStreamReader {
  public:
    void Append(std::span<const std::uint8_t> bytes);
    // The next whole ADU; empty while none is complete. A header that is not Modbus TCP
    // (protocol id other than 0, length under 2 or over kMaxPduSize + 1) sets `error`: the
    // stream cannot be followed past it, and the reader gives nothing more until Reset.
    std::optional<MbapAdu> Next(std::string& error);
    // Bytes of an ADU not yet complete.
    std::size_t Pending() const { return buffer_.size(); }
    void Reset();

  private:
    std::vector<std::uint8_t> buffer_;
    bool broken_ = false;
};

// A master's side of a Modbus TCP gateway: a transaction id for each request, and only the
// reply that carries the id of the request sent last (and its unit id) goes on, as the RTU
// frame the relay would have sent on its line, with a CRC computed here. A late reply to an
// earlier request of this connection is dropped; a reply with an id that was never sent is
// the gateway's failure, since no reply of it can be matched to a request any more.
class MbapClient {
  public:
    struct Received {
        // RTU frames of replies to the request sent last, CRC added.
        std::vector<Frame> frames;
        // What went on the stream, and what was dropped and why, for the trace.
        std::vector<std::string> notes;
        // Set when the stream cannot be trusted further: the link is to be closed.
        std::optional<std::string> failure;
    };

    // The ADU for the RTU request `rtu` under the next transaction id, with the note on what
    // goes on the stream; empty for a frame MbapFromRtu refuses.
    std::optional<Frame> Request(std::span<const std::uint8_t> rtu, std::string& note);
    Received OnBytes(std::span<const std::uint8_t> bytes);
    // A new connection: ids start again at 1.
    void Reset();
    // Bytes of a reply not yet complete (a stalled gateway leaves them).
    std::size_t Pending() const { return reader_.Pending(); }

  private:
    bool WasSent(std::uint16_t id) const;

    MbapStreamReader reader_;
    std::uint16_t lastId_ = 0;
    std::uint32_t sentCount_ = 0;
    std::uint8_t unit_ = 0;
    bool answered_ = true;
};

// Hex bytes as the trace writes them: "00 01 00 00 00 06 01".
std::string HexBytes(std::span<const std::uint8_t> bytes);

}  // namespace mzr::comm
