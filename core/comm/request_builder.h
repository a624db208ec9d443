#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "comm/frame.h"

namespace mzr::comm {

// The four requests of the relay protocol, each a complete frame with its CRC appended.
// All fields are big-endian on the wire; only the CRC goes low byte first.

// 01 03 | start hi, lo | count hi, lo | CRC: 8 bytes.
Frame BuildReadHoldingRegisters(std::uint8_t slave, std::uint16_t start, std::uint16_t count);

// 01 04 | start hi, lo | count hi, lo | CRC: 8 bytes.
Frame BuildReadInputRegisters(std::uint8_t slave, std::uint16_t start, std::uint16_t count);

// 01 05 | coil hi, lo | value hi, lo | CRC: 8 bytes.
Frame BuildWriteSingleCoil(std::uint8_t slave, std::uint16_t coil, std::uint16_t value);

// 01 10 | start hi, lo | count hi, lo | byte count | words, each high byte first | CRC:
// 2 x count + 9 bytes. More than kMaxWriteRegisters words cannot be framed and are refused
// rather than cut short, so a caller never sends a partial settings block.
std::optional<Frame> BuildWriteMultipleRegisters(std::uint8_t slave, std::uint16_t start,
                                                 std::span<const std::uint16_t> words);

// Appends the CRC of everything in the frame so far.
void AppendCrc(Frame& frame);

}  // namespace mzr::comm
