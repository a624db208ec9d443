#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace mzr::comm {

// The shortest burst that can carry a frame: an exception reply has address, function,
// code and two CRC bytes, but even a bare address and CRC (3 bytes) is worth checking.
inline constexpr std::size_t kMinFrameBytes = 3;

// The CRC routine counts its length in one byte, so 255 bytes before the CRC is the most
// a valid frame can have.
inline constexpr std::size_t kMaxFrameBytes = 257;

// True when the burst is a frame: long enough, not too long, and its last two bytes are the
// Modbus CRC of the rest in wire order.
bool CheckFrame(std::span<const std::uint8_t> burst);

}  // namespace mzr::comm
