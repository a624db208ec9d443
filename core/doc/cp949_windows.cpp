// CP949 through the Windows code-page conversion (code page 949, the Korean ANSI code page),
// which a Windows build has in place of iconv. Character by character, so that a bad one is
// replaced alone, with what the iconv build writes for it.
#include <windows.h>

#include <cstdint>

#include "doc/cp949_system.h"

namespace mzr::doc {
namespace {

constexpr UINT kCp949 = 949;

// The length of the UTF-8 character led by `lead`, 0 for a byte that cannot lead one.
std::size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80U) {
        return 1;
    }
    if ((lead & 0xE0U) == 0xC0U) {
        return 2;
    }
    if ((lead & 0xF0U) == 0xE0U) {
        return 3;
    }
    if ((lead & 0xF8U) == 0xF0U) {
        return 4;
    }
    return 0;
}

}  // namespace

std::vector<std::uint8_t> SystemUtf8ToCp949(std::string_view utf8) {
    std::vector<std::uint8_t> output;
    output.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80U) {
            output.push_back(lead);
            ++at;
            continue;
        }
        std::size_t length = Utf8Length(lead);
        if (length == 0 || at + length > utf8.size()) {
            length = 1;
        }
        // MB_ERR_INVALID_CHARS: a malformed or overlong sequence fails instead of becoming
        // U+FFFD, and is replaced here with the lead byte and its continuation bytes.
        wchar_t wide[2];
        const int wideLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data() + at,
                                                   static_cast<int>(length), wide, 2);
        char bytes[4];
        BOOL usedDefault = FALSE;
        const int byteLength =
            wideLength > 0 ? WideCharToMultiByte(kCp949, WC_NO_BEST_FIT_CHARS, wide, wideLength,
                                                 bytes, sizeof bytes, "?", &usedDefault)
                           : 0;
        if (byteLength > 0 && !usedDefault) {
            output.insert(output.end(), bytes, bytes + byteLength);
            at += length;
            continue;
        }
        output.push_back('?');
        ++at;
        if (wideLength > 0) {
            at += length - 1;
        } else {
            while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0U) == 0x80U) {
                ++at;
            }
        }
    }
    return output;
}

std::string SystemCp949ToUtf8(std::span<const std::uint8_t> cp949) {
    std::string output;
    output.reserve(cp949.size() * 2);
    std::size_t at = 0;
    while (at < cp949.size()) {
        const std::uint8_t lead = cp949[at];
        if (lead < 0x80U) {
            output += static_cast<char>(lead);
            ++at;
            continue;
        }
        // A two-byte character, or nothing: a byte that starts none, or a pair that the code
        // page does not map, is one U+FFFD and the next byte is tried afresh.
        wchar_t wide[2];
        int wideLength = 0;
        if (at + 1 < cp949.size()) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(cp949[at + 1])};
            wideLength = MultiByteToWideChar(kCp949, MB_ERR_INVALID_CHARS, pair, 2, wide, 2);
        }
        if (wideLength <= 0) {
            output += "\xEF\xBF\xBD";
            ++at;
            continue;
        }
        char bytes[8];
        const int byteLength = WideCharToMultiByte(CP_UTF8, 0, wide, wideLength, bytes,
                                                   sizeof bytes, nullptr, nullptr);
        output.append(bytes, static_cast<std::size_t>(byteLength));
        at += 2;
    }
    return output;
}

}  // namespace mzr::doc
