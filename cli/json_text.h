#pragma once

#include <string>
#include <string_view>

#include "pages/settings_record.h"

namespace mzr::cli {

// Every JSON object the tool prints carries `"format": 1`, last: a script can tell the shape
// it was written for from a later one. It goes up when a key changes its meaning or goes;
// added keys leave it as it is.
inline constexpr std::string_view kJsonFormatField = "\"format\": 1";

// UTF-8 text as a JSON string literal, quotes included: characters beyond ASCII stay as they
// are (a report's Korean texts remain readable), quotes, backslashes and control characters
// (C0, DEL and C1) are escaped, and a byte that is not part of valid UTF-8 becomes \ufffd.
std::string JsonUtf8String(std::string_view text);

// A setting's number as JSON: the shortest text that reads back as the same value ("0.04",
// "5"); null for a value JSON cannot hold (infinity, NaN).
std::string JsonNumber(double value);
std::string JsonNumber(float value);
// A setting as `show --json` gives it: a list as its index, every number as a number.
std::string JsonSettingValue(const pages::SettingValue& value);

}  // namespace mzr::cli
