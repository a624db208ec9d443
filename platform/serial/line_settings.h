#pragma once

#include <cstdint>

#include "comm/line_timing.h"

namespace mzr::platform {

// The line as the channel keeps it: the baud rate and the low byte of each device-control-block
// code (parity 0 none .. 4 space; stop bits 0 one, 1 one and a half, 2 two).
struct LineSettings {
    std::uint32_t baudRate = 19200;
    std::uint8_t byteSize = 8;
    std::uint8_t parity = 0;
    std::uint8_t stopBits = 0;
};

// How long the line's characters and its silence take.
inline comm::LineTiming TimingOf(const LineSettings& line) {
    return comm::LineTiming::Of(static_cast<int>(line.baudRate), line.byteSize, line.parity,
                                line.stopBits);
}

}  // namespace mzr::platform
