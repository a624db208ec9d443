/*
 * Converts numbers to and from 16-bit registers; scaled values are cut to whole counts and then
 * share EncodeInteger's reduction to 16 bits.
 */
#include "comm/register_encoding.h"

#include <cmath>
#include <limits>

namespace mzr::comm {
namespace {

double Factor(Scale scale) {
    switch (scale) {
        case Scale::kTenths:
            return 0.1;
        case Scale::kHundredths:
            return 0.01;
        case Scale::kThousandths:
            return 0.001;
    }
    return 0.1;
}

}  // namespace

std::uint16_t EncodeScaled(double value, Scale scale) {
    const double scaled = std::trunc((value + 0.0005) * static_cast<double>(scale));
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    // Converting NaN or an out-of-range double to an integer is undefined, so NaN becomes 0 and
    // the rest is clamped first.
    const double bounded =
        std::isnan(scaled) ? 0.0 : std::fmin(std::fmax(scaled, kLowest), kHighest);
    return EncodeInteger(static_cast<std::int32_t>(bounded));
}

double DecodeScaled(std::uint16_t word, Scale scale) {
    return static_cast<double>(word) * Factor(scale);
}

std::uint16_t EncodeInteger(std::int32_t value) {
    // Keeps the low 16 bits: -1 gives 0xFFFF, 65536 gives 0.
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFU);
}

}  // namespace mzr::comm
