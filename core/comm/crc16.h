#pragma once

#include <cstdint>
#include <span>

namespace mzr::comm {

// The two bytes of a Modbus CRC in the order they go on the wire: Modbus RTU sends the CRC
// low byte first, unlike every other field of a frame.
struct CrcBytes {
    std::uint8_t first = 0xFF;
    std::uint8_t second = 0xFF;

    friend bool operator==(const CrcBytes&, const CrcBytes&) = default;
};

// CRC-16/MODBUS (reflected polynomial 0xA001, initial 0xFFFF, no final XOR), computed byte-wise
// with the two 256-entry tables of the Modbus serial line guide.
//
// The length is deliberately taken as one byte: the relay family's frames never exceed
// 255 bytes before the CRC, and a longer burst must not be accepted as a frame by accident.
CrcBytes ModbusCrc(std::span<const std::uint8_t> data);

// The same CRC as a 16-bit value whose low byte is the first byte sent.
std::uint16_t ModbusCrcValue(std::span<const std::uint8_t> data);

}  // namespace mzr::comm
