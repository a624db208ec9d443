#include "doc/toml_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace mzr::doc::toml_text {
namespace {

bool IsBareKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
    });
}

// A character of a basic string; `literalNewline` keeps a line break as it stands (inside a
// multi-line string).
void AppendEscaped(std::string& out, char c, bool literalNewline) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += literalNewline ? "\n" : "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
        constexpr const char* kDigits = "0123456789ABCDEF";
        out += "\\u00";
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
        return;
    }
    out += c;
}

}  // namespace

std::string BasicString(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        AppendEscaped(out, c, false);
    }
    return out + "\"";
}

// The report's lines stay lines; the newline after the opening quotes is not part of the text.
std::string MultiLineString(std::string_view text) {
    std::string out = "\"\"\"\n";
    for (const char c : text) {
        AppendEscaped(out, c, true);
    }
    return out + "\"\"\"";
}

std::string Key(std::string_view name) {
    return IsBareKey(name) ? std::string(name) : BasicString(name);
}

// A comment is one line of printable text.
std::string CommentText(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    return out;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    constexpr const char* kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        out += kDigits[byte >> 4];
        out += kDigits[byte & 0xF];
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char* first = text.data() + 2 * i;
        const auto result = std::from_chars(first, first + 2, bytes[i], 16);
        if (result.ptr != first + 2) {
            return std::nullopt;
        }
    }
    return bytes;
}

}  // namespace mzr::doc::toml_text
