/*
 * Turns text and numbers into JSON tokens for callers to splice into their own output. A string is
 * walked once from left to right, and Utf8SequenceLength decides how many bytes beyond ASCII may
 * be copied as they are. Numbers of both precisions meet in one template, and a setting goes there
 * or to plain integer text by the type its variant holds. No state is kept between calls.
 */
#include "json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

namespace mzr::cli {
namespace {

// The length of the valid UTF-8 sequence at `at`, or 0 (overlong forms, surrogates and code
// points past U+10FFFF are not valid).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    // Read as unsigned, since a plain char may be signed and 0xC2 would then compare as a negative
    // number.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // Only the second byte's range depends on the lead, so these start as the range of a
    // continuation byte and are narrowed below.
    unsigned int low = 0x80;
    unsigned int high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would encode less than U+0800, which fits in two
        // bytes; after 0xED one above 0x9F would reach the surrogates at U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of the text is refused before
    // its bytes are read.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string JsonUtf8String(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned{byte});
            out += escaped;
        } else if (byte >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        } else {
            out += c;
        }
        ++i;
    }
    return out + "\"";
}

namespace {

template <typename Real>
std::string ShortestNumber(Real value) {
    if (!std::isfinite(value)) {
        return "null";
    }
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating null, so the end of the number comes from result.ptr.
    return std::string(text, result.ptr);
}

}  // namespace

std::string JsonNumber(double value) {
    return ShortestNumber(value);
}

// In single precision, so that 0.04f is "0.04" rather than "0.03999999910593033".
std::string JsonNumber(float value) {
    return ShortestNumber(value);
}

std::string JsonSettingValue(const pages::SettingValue& value) {
    return std::visit(
        [](auto v) -> std::string {
            // v is taken by value, so decltype(v) is a bare type; for a reference the trait would
            // be false and 0.04 would go to to_string.
            if constexpr (std::is_floating_point_v<decltype(v)>) {
                return JsonNumber(v);
            } else {
                return std::to_string(v);
            }
        },
        value);
}

}  // namespace mzr::cli
