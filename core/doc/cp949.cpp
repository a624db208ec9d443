#include "doc/cp949.h"

#include <algorithm>

#include "doc/cp949_system.h"

namespace mzr::doc {
namespace {

// CP949 keeps the 128 ASCII codes as they are, as UTF-8 does: a text of them alone (the empty
// report of a new file, a report written in English) needs no conversion, and the system's
// converter, which iconv loads as a module on first use, is not even opened for it.
template <typename Byte>
bool IsAscii(std::span<const Byte> text) {
    return std::all_of(text.begin(), text.end(),
                       [](Byte c) { return static_cast<unsigned char>(c) < 0x80U; });
}

}  // namespace

std::vector<std::uint8_t> Utf8ToCp949(std::string_view utf8) {
    if (IsAscii(std::span<const char>(utf8.data(), utf8.size()))) {
        return {utf8.begin(), utf8.end()};
    }
    return SystemUtf8ToCp949(utf8);
}

std::string Cp949ToUtf8(std::span<const std::uint8_t> cp949) {
    if (IsAscii(cp949)) {
        return {cp949.begin(), cp949.end()};
    }
    return SystemCp949ToUtf8(cp949);
}

}  // namespace mzr::doc
