/*
 * Assembles outgoing frames byte by byte in wire order. The fixed-size requests go through
 * BuildTwoWordRequest, while the register write lays out its own variable-length body. Both append
 * the CRC as the last step, since it has to cover all bytes before it.
 */
#include "comm/request_builder.h"

#include "comm/crc16.h"

namespace mzr::comm {
namespace {

void AppendWord(Frame& frame, std::uint16_t word) {
    frame.push_back(static_cast<std::uint8_t>(word >> 8));
    frame.push_back(static_cast<std::uint8_t>(word & 0xFFU));
}

// The three fixed-size requests share one shape: address, function, two words, CRC.
Frame BuildTwoWordRequest(std::uint8_t slave, FunctionCode function, std::uint16_t first,
                          std::uint16_t second) {
    Frame frame;
    // Address 1, function 1, two words 4 and CRC 2 make 8 bytes.
    frame.reserve(8);
    frame.push_back(slave);
    frame.push_back(static_cast<std::uint8_t>(function));
    AppendWord(frame, first);
    AppendWord(frame, second);
    AppendCrc(frame);
    return frame;
}

}  // namespace

void AppendCrc(Frame& frame) {
    // Computed before either push, so the CRC covers just the bytes already present and not its
    // own first half.
    const CrcBytes crc = ModbusCrc(frame);
    frame.push_back(crc.first);
    frame.push_back(crc.second);
}

Frame BuildReadHoldingRegisters(std::uint8_t slave, std::uint16_t start, std::uint16_t count) {
    return BuildTwoWordRequest(slave, FunctionCode::kReadHoldingRegisters, start, count);
}

Frame BuildReadInputRegisters(std::uint8_t slave, std::uint16_t start, std::uint16_t count) {
    return BuildTwoWordRequest(slave, FunctionCode::kReadInputRegisters, start, count);
}

Frame BuildWriteSingleCoil(std::uint8_t slave, std::uint16_t coil, std::uint16_t value) {
    return BuildTwoWordRequest(slave, FunctionCode::kWriteSingleCoil, coil, value);
}

std::optional<Frame> BuildWriteMultipleRegisters(std::uint8_t slave, std::uint16_t start,
                                                 std::span<const std::uint16_t> words) {
    // Tested before the narrowing casts below: the byte count field is a single byte, so 2 x count
    // fits only up to 127 words.
    if (words.size() > kMaxWriteRegisters) {
        return std::nullopt;
    }
    const auto count = static_cast<std::uint16_t>(words.size());
    Frame frame;
    // Seven bytes stand before the words and two CRC bytes after them; 3 words take 15 bytes.
    frame.reserve(2U * count + 9U);
    frame.push_back(slave);
    frame.push_back(static_cast<std::uint8_t>(FunctionCode::kWriteMultipleRegisters));
    AppendWord(frame, start);
    AppendWord(frame, count);
    frame.push_back(static_cast<std::uint8_t>(2U * count));
    for (const std::uint16_t word : words) {
        AppendWord(frame, word);
    }
    AppendCrc(frame);
    return frame;
}

}  // namespace mzr::comm
