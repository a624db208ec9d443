#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mzr::pages {

// The text of register values under a status format: "%.3f", "%d", or a phasor's
// "%.2f ∠ %3.1f˚" that takes two values. Each conversion takes the next value: %d prints the
// integer part, %[width][.precision]f a fixed-point number (6 decimals without a precision)
// right-aligned in the width, %% a '%'; a conversion without a value left prints nothing, and
// anything else is copied as it stands. The decimal point is '.', whatever the locale.
// (The report's own FormatReportValue takes one value and no widths; phasors need both.)
std::string FormatValueText(std::string_view format, std::span<const double> values);

// The same conversions one by one, each without its width and without the text between them:
// "%.2f ∠ %3.1f˚" of 1.5 and 30 gives "1.50" and "30.0", each a number as the text shows it.
std::vector<std::string> FormatValueNumbers(std::string_view format,
                                            std::span<const double> values);

}  // namespace mzr::pages
