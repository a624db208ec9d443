#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace mzr::pages {

// A setting value on its way into a report field: an integer (list indexes and integer
// settings), a real, or a text (a list entry, a fault value already shown on the Status page).
using ReportValue = std::variant<std::int64_t, double, std::string_view>;

// The conversion that copies a list text unchanged.
inline constexpr std::string_view kListTextFormat = "%s";

// The text of a value under a printf-like format: "%.1f A", "%.2f sec", "%d : 5", "%sV".
// Conversions: %d and %i (integer), %f with an optional precision (real, 6 decimals without
// one), %s (text), %% (a '%'). Every conversion in the format prints the one value:
//   - a real under %d prints its integer part (cut toward zero);
//   - an integer under %f prints as a real, as "%.1f V" of an integer 120 gives "120.0 V";
//   - a number under %s prints as %d would an integer and as the shortest text of a real;
//   - a text under %d or %f prints as it stands.
// Anything else after a '%' (a width, a flag, another letter, the end of the format, as in
// the power factor's "%s %") is copied as it stands. The decimal point is always '.', whatever
// the locale; reals are rounded to the nearest decimal of the precision.
std::string FormatReportValue(std::string_view format, const ReportValue& value);

}  // namespace mzr::pages
