/*
 * Translates between RTU frames and Modbus TCP ADUs and pairs replies with requests. A request
 * goes through MbapClient::Request, which numbers it and remembers its id and unit; received bytes
 * go through OnBytes, where the stream reader cuts out whole ADUs and only the first one that
 * matches that id and unit becomes an RTU frame again. After a bad header the reader stays silent
 * until Reset, which also restarts the ids.
 */
#include "comm/mbap.h"

#include "comm/crc16.h"

namespace mzr::comm {
namespace {

constexpr std::size_t kRtuOverhead = 3;  // address and CRC

// Reads a word with its high byte first; the caller must make sure that at + 1 lies inside the
// span.
std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}

std::string IdText(std::uint16_t id) {
    return std::to_string(id);
}

}  // namespace

std::optional<Frame> MbapFromRtu(std::span<const std::uint8_t> rtu, std::uint16_t transactionId) {
    // The first test comes first because the sizes are unsigned: a frame under three bytes would
    // wrap in the subtraction. Accepted frames have 4 to 256 bytes.
    if (rtu.size() < kRtuOverhead + 1 || rtu.size() - kRtuOverhead > kMaxPduSize) {
        return std::nullopt;
    }
    const std::size_t pduSize = rtu.size() - kRtuOverhead;
    // The length field counts the unit id as well as the PDU: an 8-byte RTU request has a PDU of 5
    // bytes, a length of 6 and an ADU of 12 bytes.
    const std::size_t length = pduSize + 1;
    Frame adu;
    adu.reserve(kMbapHeaderSize + pduSize);
    adu.push_back(static_cast<std::uint8_t>(transactionId >> 8));
    adu.push_back(static_cast<std::uint8_t>(transactionId & 0xFF));
    adu.push_back(0);
    adu.push_back(0);
    adu.push_back(static_cast<std::uint8_t>(length >> 8));
    adu.push_back(static_cast<std::uint8_t>(length & 0xFF));
    adu.push_back(rtu[0]);
    adu.insert(adu.end(), rtu.begin() + 1, rtu.begin() + 1 + static_cast<std::ptrdiff_t>(pduSize));
    return adu;
}

Frame RtuFromPdu(std::uint8_t unit, std::span<const std::uint8_t> pdu) {
    Frame rtu;
    rtu.reserve(pdu.size() + kRtuOverhead);
    rtu.push_back(unit);
    rtu.insert(rtu.end(), pdu.begin(), pdu.end());
    // The CRC covers the unit and the PDU, so it is taken before its own two bytes are appended.
    const CrcBytes crc = ModbusCrc(rtu);
    rtu.push_back(crc.first);
    rtu.push_back(crc.second);
    return rtu;
}

void MbapStreamReader::Append(std::span<const std::uint8_t> bytes) {
    if (!broken_) {
        buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
}

std::optional<MbapAdu> MbapStreamReader::Next(std::string& error) {
    if (broken_ || buffer_.size() < kMbapHeaderSize) {
        return std::nullopt;
    }
    const std::uint16_t protocol = Word(buffer_, 2);
    const std::uint16_t length = Word(buffer_, 4);
    // The shortest valid length is 2, a unit id and a function code; the longest is 254.
    if (protocol != 0 || length < 2 || length > kMaxPduSize + 1) {
        error = "not a Modbus TCP header (" + HexBytes(std::span(buffer_).first(kMbapHeaderSize)) +
                ": protocol id " + std::to_string(protocol) + ", length " + std::to_string(length) +
                ")";
        // Without a valid length the start of the next ADU is unknown, so the buffer is discarded
        // and later bytes are ignored.
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    // The unit id is in both the 7 header bytes and the length, so one is taken off: a length of 6
    // makes 12 bytes in all.
    const std::size_t total = kMbapHeaderSize - 1 + length;
    if (buffer_.size() < total) {
        return std::nullopt;
    }
    MbapAdu adu;
    adu.transactionId = Word(buffer_, 0);
    adu.unit = buffer_[6];
    adu.header.assign(buffer_.begin(), buffer_.begin() + kMbapHeaderSize);
    adu.pdu.assign(buffer_.begin() + kMbapHeaderSize,
                   buffer_.begin() + static_cast<std::ptrdiff_t>(total));
    // Only this ADU is removed; bytes of the next one stay for the following call.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(total));
    return adu;
}

void MbapStreamReader::Reset() {
    buffer_.clear();
    broken_ = false;
}

std::optional<Frame> MbapClient::Request(std::span<const std::uint8_t> rtu, std::string& note) {
    const std::uint16_t id = static_cast<std::uint16_t>(lastId_ + 1);
    auto adu = MbapFromRtu(rtu, id);
    if (!adu) {
        return std::nullopt;
    }
    // The id is taken only once the frame is accepted, so a refused request leaves the one before
    // it still awaiting its reply. After 65535 the id wraps to 0.
    lastId_ = id;
    // The count stops at 65536, when all ids have been used and WasSent holds for any of them.
    if (sentCount_ < 0x10000U) {
        ++sentCount_;
    }
    unit_ = rtu[0];
    answered_ = false;
    note = "stream TX MBAP " + HexBytes(std::span(*adu).first(kMbapHeaderSize)) + " (transaction " +
           IdText(id) + ", unit " + std::to_string(unit_) +
           "; the frame's CRC stays off the stream)";
    return adu;
}

bool MbapClient::WasSent(std::uint16_t id) const {
    // The cast makes the distance wrap with the ids: with lastId_ 2 after 5 sent requests, id
    // 65534 is 4 back and was sent, while id 65533 is 5 back and was not.
    const std::uint32_t back = static_cast<std::uint16_t>(lastId_ - id);
    return back < sentCount_;
}

MbapClient::Received MbapClient::OnBytes(std::span<const std::uint8_t> bytes) {
    Received received;
    reader_.Append(bytes);
    std::string error;
    while (auto adu = reader_.Next(error)) {
        const std::string header = HexBytes(adu->header);
        if (!WasSent(adu->transactionId)) {
            received.notes.push_back("stream RX MBAP " + header + ": transaction " +
                                     IdText(adu->transactionId) + " was never asked, dropped");
            received.failure = "the gateway answered transaction " + IdText(lastId_) +
                               " with transaction " + IdText(adu->transactionId) +
                               ", which was never asked: its replies cannot be matched to "
                               "requests";
            // Frames accepted earlier in this call are still returned along with the failure.
            return received;
        }
        if (adu->transactionId != lastId_ || answered_) {
            received.notes.push_back(
                "stream RX MBAP " + header + ": dropped, a reply to transaction " +
                IdText(adu->transactionId) + " while transaction " + IdText(lastId_) +
                (answered_ ? " was already answered" : " awaits its reply"));
            continue;
        }
        if (adu->unit != unit_) {
            received.notes.push_back("stream RX MBAP " + header + ": dropped, unit " +
                                     std::to_string(adu->unit) + " answered for unit " +
                                     std::to_string(unit_));
            // answered_ stays false here, so the addressed unit's reply can still be taken.
            continue;
        }
        answered_ = true;
        received.notes.push_back("stream RX MBAP " + header + " (transaction " +
                                 IdText(adu->transactionId) + "; the CRC below is ours)");
        received.frames.push_back(RtuFromPdu(adu->unit, adu->pdu));
    }
    if (!error.empty()) {
        received.failure = "the gateway sent " + error;
    }
    return received;
}

void MbapClient::Reset() {
    reader_.Reset();
    lastId_ = 0;
    sentCount_ = 0;
    unit_ = 0;
    // With no request outstanding there is nothing to accept until Request clears this.
    answered_ = true;
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

}  // namespace mzr::comm
