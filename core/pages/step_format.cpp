/*
 * Turns numbers into display text by cutting them to whole multiples of a step, doing the
 * real-valued case in integer units of the last decimal.
 */
#include "pages/step_format.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace mzr::pages {
namespace {

// Truncation to int with the out-of-range cases defined (they only arise from nonsense input).
std::int64_t IntegerPart(double x) {
    // Tested first because fmax and fmin drop a NaN, which would otherwise come out as -kLimit.
    if (std::isnan(x)) {
        return 0;
    }
    constexpr double kLimit = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int64_t>(std::trunc(std::fmin(std::fmax(x, -kLimit), kLimit)));
}

}  // namespace

std::string FormatStepValue(double value, double step, int decimals) {
    double scale = 0;
    switch (decimals) {
        case 1:
            scale = 10;
            break;
        case 2:
            scale = 100;
            break;
        case 3:
            scale = 1000;
            break;
        default:
            return {};
    }
    const std::int64_t n = IntegerPart(scale * step);
    if (n <= 0) {
        return {};
    }
    const std::int64_t q = IntegerPart((scale * value + 0.0005) / static_cast<double>(n));
    // Both factors are clamped to 32-bit size, so the 64-bit product cannot overflow. For 2.37
    // with step 0.05 and 2 decimals, n = 5, q = 47 and 235 / 100 gives "2.35".
    const double snapped = static_cast<double>(q * n) / scale;
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, snapped, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

std::string FormatStepInt(std::int32_t value, std::int32_t step) {
    if (step <= 0) {
        return {};
    }
    // Negative values move toward zero: -7 with step 5 gives "-5".
    return std::to_string(value / step * step);
}

}  // namespace mzr::pages
