/*
 * Builds JSON fragments for the commands' output: quoted strings and numbers. The string writer
 * walks the UTF-8 text once and decides per character whether to copy, escape or replace it. The
 * number functions share ShortestNumber, and JsonSettingValue picks among them by the type the
 * variant holds.
 */
#include "json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>
#include <variant>

#include "text/utf8.h"

namespace mzr::cli {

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
            const std::size_t length = text::Utf8SequenceLength(text, i);
            if (length == 0) {
                // Only one byte is skipped, so decoding resumes at the very next one and a valid
                // character after a stray byte is kept.
                out += "\\ufffd";
                ++i;
            } else if (text::IsC1ControlAt(text, i)) {
                // A C1 control (U+0080..U+009F) means the same escaped, and cannot reach a
                // terminal that shows the JSON.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x",
                              unsigned{static_cast<unsigned char>(text[i + 1])});
                out += escaped;
                i += length;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            // This branch has already moved i past the sequence; the ++i below would skip a byte
            // of the next character.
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
    // The longest shortest-form double takes 24 characters, such as -2.2250738585072014e-308, so
    // to_chars cannot run out of room.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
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
            // v is taken by value, so decltype(v) is the plain type; for a reference
            // is_floating_point_v would be false. A float stays a float and picks the
            // single-precision overload.
            if constexpr (std::is_floating_point_v<decltype(v)>) {
                return JsonNumber(v);
            } else {
                return std::to_string(v);
            }
        },
        value);
}

}  // namespace mzr::cli
