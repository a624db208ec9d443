#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "comm/reply_view.h"
#include "pages/transaction_hooks.h"

namespace mzr::pages {

// The address goes on the wire as one byte: its low byte.
std::uint8_t SlaveByte(int slaveAddress);

// The accepted model string that a device-check reply carries, or empty when the reply
// carries none of them (or is not a 20-register reply to function 3).
std::string MatchedModel(const comm::ReplyView& reply, const DeviceIdentitySpec& identity);

// A write request's normal reply echoes its first fields: function 16 with the start register
// and the register count (8 bytes with the CRC); function 5 with the coil and the value.
bool IsWriteRegistersEcho(std::span<const std::uint8_t> frame, std::uint16_t start,
                          std::size_t count);
bool IsWriteCoilEcho(std::span<const std::uint8_t> frame, std::uint16_t coil, std::uint16_t value);

// An exception reply to `function`: the function code with its top bit set and the exception
// code (5 bytes with the CRC).
bool IsExceptionTo(const comm::ReplyView& reply, std::uint8_t function);

}  // namespace mzr::pages
