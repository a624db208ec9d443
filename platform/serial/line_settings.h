#pragma once

#include <cstdint>

namespace mzr::platform {

// The line as the channel keeps it: the baud rate and the low byte of each device-control-block
// code (parity 0 none .. 4 space; stop bits 0 one, 1 one and a half, 2 two).
struct LineSettings {
    std::uint32_t baudRate = 19200;
    std::uint8_t byteSize = 8;
    std::uint8_t parity = 0;
    std::uint8_t stopBits = 0;
};

}  // namespace mzr::platform
