#pragma once

#include <string>
#include <string_view>

namespace mzr::cli {

// `text` as a JSON string literal, quotes included; control characters and bytes a relay may
// send in its identity are escaped so the output stays valid JSON.
std::string JsonString(std::string_view text);

}  // namespace mzr::cli
