#pragma once

#include <cstdint>
#include <vector>

namespace mzr::comm {

// One Modbus RTU frame as it goes on the wire: address, function code, data, CRC.
using Frame = std::vector<std::uint8_t>;

// The function codes this master speaks (Modbus Application Protocol, section 6).
enum class FunctionCode : std::uint8_t {
    kReadHoldingRegisters = 3,
    kReadInputRegisters = 4,
    kWriteSingleCoil = 5,
    kWriteMultipleRegisters = 16,
};

// An exception reply echoes the function code with its top bit set.
inline constexpr std::uint8_t kExceptionFlag = 0x80;

// The coil value of a "switch on" write (Modbus Application Protocol, 6.5).
inline constexpr std::uint16_t kCoilOn = 0xFF00;

// Function 16 carries its byte count in one byte and an RTU frame holds at most 256 bytes:
// 9 bytes of header and CRC plus 2 x 123 register bytes is 255, the largest that fits.
inline constexpr std::uint16_t kMaxWriteRegisters = 123;

// Modbus exception codes that a relay may answer with.
inline constexpr std::uint8_t kExceptionSlaveDeviceBusy = 6;

}  // namespace mzr::comm
