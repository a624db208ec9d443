#pragma once

#include <cstdint>
#include <string>

namespace mzr::pages {

// The text of a real value snapped down to its step, with 1, 2 or 3 decimals:
//   S = 10, 100 or 1000;  n = int(S x step);  q = int((S x value + 0.0005) / n);
//   text = q x n / S with that many decimals.
// The 0.0005 comes after scaling, so 2.3 held as 2.2999999999999998 still lands on 2.3;
// values between steps are cut down, never rounded up (2.35 with step 0.1 is "2.3").
// Any other number of decimals, or a step below one unit of the last decimal, gives "".
// The decimal point is always '.', whatever the locale.
std::string FormatStepValue(double value, double step, int decimals);

// The text of an integer snapped down to its step: (value / step, toward zero) x step.
// A step of 0 or less gives "".
std::string FormatStepInt(std::int32_t value, std::int32_t step);

}  // namespace mzr::pages
