#pragma once

#include <cstdint>
#include <vector>

namespace mzr::testing_support {

// A function 4 reply carrying `words`, high byte first, with two placeholder CRC bytes (the
// pages read replies whose CRC the channel has already checked).
inline std::vector<std::uint8_t> RegisterReply(const std::vector<std::uint16_t>& words) {
    std::vector<std::uint8_t> frame = {0x01, 0x04, static_cast<std::uint8_t>(2 * words.size())};
    for (const std::uint16_t word : words) {
        frame.push_back(static_cast<std::uint8_t>(word >> 8));
        frame.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    frame.push_back(0x00);
    frame.push_back(0x00);
    return frame;
}

}  // namespace mzr::testing_support
