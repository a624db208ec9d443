#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The pieces of a TOML text as the settings text writes them; the reading is the library's.
namespace mzr::doc::toml_text {

// A basic string in quotes: quotes, backslashes and control characters escaped; the UTF-8
// bytes as they stand.
std::string BasicString(std::string_view text);

// A multi-line basic string whose line breaks stay lines (a carriage return is escaped), so a
// text of several lines reads, and diffs, line by line.
std::string MultiLineString(std::string_view text);

// A key: bare where TOML allows it ("tocrPickup"), else quoted ("\"tsDelay[1]\"").
std::string Key(std::string_view name);

// A comment's text on one line: control characters become blanks.
std::string CommentText(std::string_view text);

// Bytes as lower-case hex digits, and back; empty for a text that is not an even number of
// hex digits.
std::string Hex(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text);

}  // namespace mzr::doc::toml_text
