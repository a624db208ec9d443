#pragma once

// Windows only. A name is kept as UTF-8 bytes, the system's wide calls take UTF-16.

#include <optional>
#include <string>

namespace mzr::platform {

// The UTF-16 form of a UTF-8 name; empty when the bytes are not valid UTF-8 (a byte that
// FileNameToBytes kept from a name that was not valid UTF-16), which names no file here.
std::optional<std::wstring> WideName(const std::string& utf8);

// The UTF-8 form of a UTF-16 text (a system message, a resolved path).
std::string Utf8Of(const std::wstring& wide);

}  // namespace mzr::platform
