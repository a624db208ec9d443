#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mzr::doc {

// The report text is UTF-8 inside the program and CP949 (the Korean ANSI code page) in the
// settings file and in saved report files, so that files stay byte-compatible with the ones
// written on Korean Windows workstations. Conversion goes through the C library's iconv, and
// on Windows through the system's code-page conversion (cp949_windows.cpp).

// A character that CP949 cannot hold becomes '?', as the Windows conversion does.
std::vector<std::uint8_t> Utf8ToCp949(std::string_view utf8);

// A byte sequence that is not CP949 becomes U+FFFD, so a damaged text never stops a file
// from opening; the settings beside it are what matters.
std::string Cp949ToUtf8(std::span<const std::uint8_t> cp949);

}  // namespace mzr::doc
