/*
 * Checks the burst's length first, so that `n - 2` cannot wrap, then compares both CRC bytes in
 * wire order.
 */
#include "comm/check_frame.h"

#include "comm/crc16.h"

namespace mzr::comm {

bool CheckFrame(std::span<const std::uint8_t> burst) {
    const std::size_t n = burst.size();
    if (n < kMinFrameBytes || n > kMaxFrameBytes) {
        return false;
    }
    const CrcBytes crc = ModbusCrc(burst.first(n - 2));
    return burst[n - 2] == crc.first && burst[n - 1] == crc.second;
}

}  // namespace mzr::comm
