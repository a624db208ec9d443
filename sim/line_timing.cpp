#include "sim/line_timing.h"

#include "sim/fault_plan.h"

namespace mzr::sim {
namespace {

using std::chrono::nanoseconds;

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// Above this rate the silence no longer scales with the character time.
constexpr int kFixedSilenceAboveBaud = 19200;
constexpr nanoseconds kFixedSilence = std::chrono::microseconds(1750);

// bits / baud seconds, rounded to the nearest nanosecond once, so that a long run of
// characters never adds up rounding errors: `halfBits` counts half bits, which makes the 3.5
// characters of the silence a whole number.
nanoseconds HalfBitsTime(std::int64_t halfBits, int baud) {
    const std::int64_t denominator = 2 * static_cast<std::int64_t>(baud);
    return nanoseconds((halfBits * kNanosecondsPerSecond + denominator / 2) / denominator);
}

}  // namespace

nanoseconds LineTiming::CharactersTime(std::size_t characters) const {
    return HalfBitsTime(2 * static_cast<std::int64_t>(characters) * bitsPerCharacter, baud);
}

nanoseconds LineTiming::InterFrameSilence() const {
    if (baud > kFixedSilenceAboveBaud) {
        return kFixedSilence;
    }
    return HalfBitsTime(7 * static_cast<std::int64_t>(bitsPerCharacter), baud);
}

nanoseconds LineTiming::ExchangeTime(std::size_t requestBytes, std::size_t replyBytes) const {
    return CharactersTime(requestBytes) + InterFrameSilence() + CharactersTime(replyBytes);
}

std::vector<TimedWrite> ScheduleReply(std::span<const Segment> segments, std::size_t requestBytes,
                                      const std::optional<LineTiming>& line) {
    std::vector<TimedWrite> writes;
    nanoseconds previousEnd{0};
    if (line) {
        previousEnd = line->CharactersTime(requestBytes) + line->InterFrameSilence();
    }
    for (const Segment& segment : segments) {
        const nanoseconds start = previousEnd + std::chrono::milliseconds(segment.waitMs);
        if (!line) {
            writes.push_back({start, segment.bytes});
            previousEnd = start;
            continue;
        }
        // Byte k is there when k + 1 characters have crossed since the segment began.
        for (std::size_t k = 0; k < segment.bytes.size(); ++k) {
            writes.push_back({start + line->CharactersTime(k + 1), {segment.bytes[k]}});
        }
        previousEnd = start + line->CharactersTime(segment.bytes.size());
    }
    return writes;
}

}  // namespace mzr::sim
