#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace mzr::text {

// A decimal integer in [low, high] that fills the whole text ("12"; not " 12", "12a", "");
// for command-line values and fault options, where nothing is padded.
inline std::optional<int> ParseBoundedInt(std::string_view text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc() || result.ptr != end || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace mzr::text
