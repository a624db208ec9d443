#pragma once

#include <optional>
#include <string>

namespace mzr::pages {

// The form framework's own messages for a field that fails its exchange or its range test.
inline constexpr const char* kEnterIntegerText = "Please enter an integer.";
inline constexpr const char* kEnterNumberText = "Please enter a number.";

// "Please enter an integer between 1 and 254."
std::string IntegerRangeText(int low, int high);

// An integer as an edit field holds it: blanks around it, an optional sign, decimal digits;
// anything else (an empty field, "12a", "1.5", a value outside 32 bits) is not an integer.
std::optional<int> ParseIntegerText(const std::string& text);

}  // namespace mzr::pages
