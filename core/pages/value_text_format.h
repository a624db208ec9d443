#pragma once

#include <span>
#include <string>
#include <string_view>

namespace mzr::pages {

// The text of register values under a status format: "%.3f", "%d", or a phasor's
// "%.2f ∠ %3.1f˚" that takes two values. Each conversion takes the next value: %d prints the
// integer part, %[width][.precision]f a fixed-point number (6 decimals without a precision)
// right-aligned in the width, %% a '%'; a conversion without a value left prints nothing, and
// anything else is copied as it stands. The decimal point is '.', whatever the locale.
// (The report's own FormatReportValue takes one value and no widths; phasors need both.)
std::string FormatValueText(std::string_view format, std::span<const double> values);

}  // namespace mzr::pages
