#include "comm/line_timing.h"

namespace mzr::comm {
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
    const std::int64_t denominator = 2 * static_cast<std::int64_t>(baud > 0 ? baud : 1);
    return nanoseconds((halfBits * kNanosecondsPerSecond + denominator / 2) / denominator);
}

}  // namespace

LineTiming LineTiming::Of(int baud, int dataBits, int parityCode, int stopBitsCode) {
    const int parityBits = parityCode == 0 ? 0 : 1;
    const int stopBits = stopBitsCode == 0 ? 1 : 2;
    return {.baud = baud, .bitsPerCharacter = 1 + dataBits + parityBits + stopBits};
}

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

}  // namespace mzr::comm
