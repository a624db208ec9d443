#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "comm/line_timing.h"

namespace mzr::sim {

struct Segment;

// The line's arithmetic is the master's too: one rule for both ends.
using LineTiming = comm::LineTiming;

// One write of the relay to its pseudo-terminal, `at` after the relay has the whole request.
struct TimedWrite {
    std::chrono::nanoseconds at{0};
    std::vector<std::uint8_t> bytes;

    friend bool operator==(const TimedWrite&, const TimedWrite&) = default;
};

// When the reply's segments go on the line. On a pseudo-terminal the request arrives at once,
// so without a line each segment is written whole after its own pause. On a line the request
// first takes its wire time, then the line is silent for 3.5 characters and the first
// segment's pause, and every byte is written when its last bit has crossed the line, as a
// UART hands it on: the master sees the bytes arrive one by one and the frame end at the real
// line's moment. A later segment follows the last byte of the one before after its own pause.
std::vector<TimedWrite> ScheduleReply(std::span<const Segment> segments, std::size_t requestBytes,
                                      const std::optional<LineTiming>& line);

}  // namespace mzr::sim
