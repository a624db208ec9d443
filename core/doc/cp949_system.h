#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mzr::doc {

// The system's conversion behind cp949.h, with its replacements: the C library's iconv
// (cp949_iconv.cpp), or the Windows code-page conversion (cp949_windows.cpp).
std::vector<std::uint8_t> SystemUtf8ToCp949(std::string_view utf8);
std::string SystemCp949ToUtf8(std::span<const std::uint8_t> cp949);

}  // namespace mzr::doc
