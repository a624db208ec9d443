#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace mzr::sim {

struct Segment;

// How long characters take on a serial line, and the silence that separates its frames. A
// relay that paces its replies by these rules and a benchmark that takes its floor from them
// agree on what the real line would have cost.
struct LineTiming {
    int baud = 19200;
    // 8N1: a start bit, 8 data bits and a stop bit.
    int bitsPerCharacter = 10;

    // The time `characters` take on the line, to the nearest nanosecond: at 19200 baud a
    // character is 10 / 19200 s = 520 833.3 ns, the 45-byte device-check reply 23 437 500 ns.
    std::chrono::nanoseconds CharactersTime(std::size_t characters) const;
    // The silence that must go before a reply: 3.5 character times (Modbus over serial line,
    // 2.5.1.1), 1 822 917 ns at 19200 baud; above 19200 baud the standard fixes it at 1750 us,
    // since a shorter one would ask too much of the receiver's timing.
    std::chrono::nanoseconds InterFrameSilence() const;
    // One request and its reply, from the request's first bit to the reply's last: the
    // request's characters, the silence, the reply's characters. The device check of 8 + 45
    // bytes at 19200 baud: 56.5 x 520 833.3 ns = 29.43 ms.
    std::chrono::nanoseconds ExchangeTime(std::size_t requestBytes, std::size_t replyBytes) const;

    friend bool operator==(const LineTiming&, const LineTiming&) = default;
};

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
