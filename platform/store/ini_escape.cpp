#include "store/ini_escape.h"

#include <cstdint>
#include <optional>

#include "store/utf16_text.h"

namespace mzr::platform::ini {
namespace {

constexpr char kHexUpper[] = "0123456789ABCDEF";
constexpr char kHexLower[] = "0123456789abcdef";

bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

std::optional<unsigned> HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return static_cast<unsigned>(c - u'0');
    }
    if (c >= u'a' && c <= u'f') {
        return static_cast<unsigned>(c - u'a' + 10);
    }
    if (c >= u'A' && c <= u'F') {
        return static_cast<unsigned>(c - u'A' + 10);
    }
    return std::nullopt;
}

bool IsOctal(char c) {
    return c >= '0' && c <= '7';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Lower-case hex without leading zeros, as the text escapes spell a character: "\x1f".
std::string LowerHex(unsigned value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), kHexLower[value % 16]);
        value /= 16;
    } while (value != 0);
    return digits;
}

// The named escapes of a text, both ways.
struct NamedEscape {
    char16_t character;
    char letter;
};
constexpr NamedEscape kWrittenEscapes[] = {
    {u'\a', 'a'}, {u'\b', 'b'}, {u'\f', 'f'}, {u'\n', 'n'},  {u'\r', 'r'},
    {u'\t', 't'}, {u'\v', 'v'}, {u'"', '"'},  {u'\\', '\\'},
};
// Read as well, though never written.
constexpr NamedEscape kReadOnlyEscapes[] = {{u'?', '?'}, {u'\'', '\''}};

std::optional<char16_t> ReadEscape(char letter) {
    for (const NamedEscape& escape : kWrittenEscapes) {
        if (escape.letter == letter) {
            return escape.character;
        }
    }
    for (const NamedEscape& escape : kReadOnlyEscapes) {
        if (escape.letter == letter) {
            return escape.character;
        }
    }
    return std::nullopt;
}

std::optional<char> WrittenEscape(char16_t character) {
    for (const NamedEscape& escape : kWrittenEscapes) {
        if (escape.character == character) {
            return escape.letter;
        }
    }
    return std::nullopt;
}

// A text's trailing blanks are no part of it unless they were quoted or escaped: only those
// past `limit` (where the last quote or escape ended) are dropped.
void ChopTrailingBlanks(std::u16string& text, std::size_t limit) {
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t')) {
        text.pop_back();
    }
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::string EscapedKey(std::u16string_view key) {
    std::string spelled;
    spelled.reserve(key.size() * 3 / 2);
    for (const char16_t c : key) {
        if (c == u'/') {
            spelled += '\\';
        } else if (IsAsciiLetterOrDigit(c) || c == u'_' || c == u'-' || c == u'.') {
            spelled += static_cast<char>(c);
        } else if (c <= 0xFF) {
            spelled += '%';
            spelled += kHexUpper[c / 16];
            spelled += kHexUpper[c % 16];
        } else {
            spelled += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) {
                spelled += kHexUpper[(c >> shift) & 0xF];
            }
        }
    }
    return spelled;
}

std::u16string UnescapedKey(std::string_view spelled) {
    const std::u16string decoded = FromUtf8(spelled);
    std::u16string key;
    key.reserve(decoded.size());
    std::size_t i = 0;
    while (i < decoded.size()) {
        const char16_t c = decoded[i];
        if (c == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i + 1 == decoded.size()) {
            key += c;
            ++i;
            continue;
        }
        // "%41" or "%U0041"; a '%' that starts neither stands for itself.
        const bool wide = decoded[i + 1] == u'U';
        const std::size_t first = i + (wide ? 2 : 1);
        const std::size_t digits = wide ? 4 : 2;
        std::optional<unsigned> value = 0;
        if (first + digits > decoded.size()) {
            value = std::nullopt;
        }
        for (std::size_t d = 0; value && d < digits; ++d) {
            const std::optional<unsigned> digit = HexValue(decoded[first + d]);
            value = digit ? std::optional<unsigned>(*value * 16 + *digit) : std::nullopt;
        }
        if (!value) {
            key += u'%';
            ++i;
            continue;
        }
        key += static_cast<char16_t>(*value);
        i = first + digits;
    }
    return key;
}

std::string EscapedText(std::u16string_view text) {
    // The '@' forms stand for values of other types; a text of that shape is told apart.
    std::u16string marked;
    if (text.find(u'\0') != std::u16string_view::npos) {
        marked = u"@String(" + std::u16string(text) + u")";
    } else if (!text.empty() && text.front() == u'@') {
        marked = u"@" + std::u16string(text);
    } else {
        marked = std::u16string(text);
    }

    std::string spelled;
    spelled.reserve(marked.size() * 3 / 2 + 2);
    bool needsQuotes = false;
    // After a numeric escape, a hex digit would extend it ("\x1" then "f" reads as "\x1f"), so
    // such a digit is escaped too.
    bool escapeHexDigit = false;
    for (std::size_t i = 0; i < marked.size(); ++i) {
        const char16_t c = marked[i];
        if (c == u';' || c == u',' || c == u'=') {
            needsQuotes = true;
        }
        if (escapeHexDigit && HexValue(c)) {
            spelled += "\\x" + LowerHex(c);
            continue;
        }
        escapeHexDigit = false;
        if (c == u'\0') {
            spelled += "\\0";
            escapeHexDigit = true;
        } else if (const std::optional<char> letter = WrittenEscape(c)) {
            spelled += '\\';
            spelled += *letter;
        } else if (c <= 0x1F) {
            spelled += "\\x" + LowerHex(c);
            escapeHexDigit = true;
        } else if (c < 0x80) {
            spelled += static_cast<char>(c);
        } else if (IsHighSurrogate(c) && i + 1 < marked.size() && IsLowSurrogate(marked[i + 1])) {
            spelled += ToUtf8(marked.substr(i, 2));
            ++i;
        } else {
            spelled += ToUtf8(marked.substr(i, 1));
        }
    }
    if (needsQuotes || (!spelled.empty() && (spelled.front() == ' ' || spelled.back() == ' '))) {
        spelled = '"' + spelled + '"';
    }
    return spelled;
}

SpelledValue UnescapedValue(std::string_view spelled) {
    SpelledValue value;
    std::u16string& text = value.text;
    std::string pending;  // the start of a UTF-8 sequence that the next piece completes
    bool inQuotes = false;
    bool quoted = false;  // the current item had a quote: its trailing blanks are its own
    std::size_t chopLimit = 0;
    std::size_t i = 0;

    const auto skipBlanks = [&] {
        while (i < spelled.size() && IsBlank(spelled[i])) {
            ++i;
        }
        chopLimit = text.size();
    };
    // The text's pieces between quotes and escapes pass through one decoder, which drops a
    // byte order mark that starts the first of them.
    bool firstPiece = true;
    const auto appendPiece = [&](std::string_view piece) {
        // QSettings' decoder, holding the start of a sequence that the piece before ended in,
        // makes one replacement character of the whole sequence when this piece breaks it off;
        // when the very first byte breaks it, that byte is lost with it.
        if (!firstPiece && !pending.empty()) {
            const auto lead = static_cast<unsigned char>(pending.front());
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            const auto continues = [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
            };
            std::size_t taken = 0;
            while (pending.size() + taken < length && taken < piece.size() &&
                   continues(piece[taken])) {
                ++taken;
            }
            if (pending.size() + taken < length && taken < piece.size()) {
                text += u'\uFFFD';
                pending.clear();
                piece.remove_prefix(taken == 0 ? 1 : taken);
            }
        }
        pending += piece;
        if (firstPiece) {
            if (pending.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(pending)) {
                return;
            }
            if (std::string_view(pending).starts_with(kByteOrderMark)) {
                pending.erase(0, kByteOrderMark.size());
            }
            firstPiece = false;
        }
        const std::size_t kept = AppendUtf8(text, pending, CutSequence::kKeep);
        pending.erase(0, pending.size() - kept);
    };

    skipBlanks();
    while (i < spelled.size()) {
        const char c = spelled[i];
        if (c == '\\') {
            ++i;
            if (i >= spelled.size()) {
                chopLimit = text.size();  // a backslash at the very end keeps the blanks before it
                break;
            }
            const char letter = spelled[i++];
            if (const std::optional<char16_t> named = ReadEscape(letter)) {
                text += *named;
            } else if (letter == 'x') {
                // Any number of hex digits, kept to one UTF-16 unit; "\x" alone is nothing.
                std::uint32_t unit = 0;
                bool any = false;
                while (i < spelled.size()) {
                    const std::optional<unsigned> digit =
                        HexValue(static_cast<char16_t>(static_cast<unsigned char>(spelled[i])));
                    if (!digit) {
                        break;
                    }
                    unit = ((unit << 4) + *digit) & 0xFFFF;
                    any = true;
                    ++i;
                }
                if (any) {
                    text += static_cast<char16_t>(unit);
                }
            } else if (IsOctal(letter)) {
                std::uint32_t unit = static_cast<std::uint32_t>(letter - '0');
                while (i < spelled.size() && IsOctal(spelled[i])) {
                    unit = ((unit << 3) + static_cast<std::uint32_t>(spelled[i] - '0')) & 0xFFFF;
                    ++i;
                }
                text += static_cast<char16_t>(unit);
            } else if (letter == '\n' || letter == '\r') {
                // A line continued on the next: its line break, of either kind, is dropped.
                if (i < spelled.size() && (spelled[i] == '\n' || spelled[i] == '\r') &&
                    spelled[i] != letter) {
                    ++i;
                }
            }
            // Any other escaped character is dropped with its backslash.
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
            }
        } else if (c == ',' && !inQuotes) {
            if (!quoted) {
                ChopTrailingBlanks(text, chopLimit);
            }
            value.isList = true;
            value.items.push_back(std::move(text));
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            std::size_t end = i + 1;
            while (end < spelled.size() && spelled[end] != '\\' && spelled[end] != '"' &&
                   spelled[end] != ',') {
                ++end;
            }
            appendPiece(spelled.substr(i, end - i));
            i = end;
        }
    }
    if (!quoted) {
        ChopTrailingBlanks(text, chopLimit);
    }
    if (value.isList) {
        value.items.push_back(std::move(text));
        text.clear();
    }
    return value;
}

}  // namespace mzr::platform::ini
