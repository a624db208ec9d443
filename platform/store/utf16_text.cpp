/*
 * Converts text between UTF-16 and the byte forms UTF-8 and Latin-1. UTF-8 decoding runs through
 * AppendUtf8, which looks up what a lead byte allows, gathers the payload bits into a code point
 * and appends that as one or two units; FromUtf8 wraps it for a whole text. ToUtf8 goes the other
 * way and joins surrogate pairs before any bytes are written. Nothing is remembered between calls,
 * so a caller that decodes in pieces must itself put the bytes reported as kept back in front of
 * its next piece.
 */
#include "store/utf16_text.h"

#include <cstdint>

namespace mzr::platform::ini {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence `lead` starts, and the range its second byte must lie in (which
// rules out overlong forms, surrogates and code points past U+10FFFF); 0 for a byte that
// starts no sequence.
struct SequenceRule {
    int length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

SequenceRule RuleFor(unsigned char lead) {
    if (lead < 0x80) {
        return {1, 0, 0};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    // A second byte of 80..9F would encode a point below U+0800, which fits in two bytes.
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    // ED A0 would begin U+D800, the first surrogate, so the range ends at 9F. This test must stay
    // ahead of the E1..EF one, which also covers ED.
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    // F4 90 would begin U+110000, one past the last code point.
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    // Left over are stray continuation bytes (80..BF), C0 and C1, which could only start overlong
    // forms, and F5 upwards, which lies past U+10FFFF.
    return {0, 0, 0};
}

// Points from U+10000 become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits
// 0x3D give D83D and whose low ten bits 0x200 give DE00.
void AppendCodePoint(std::u16string& out, std::uint32_t point) {
    if (point < 0x10000) {
        out += static_cast<char16_t>(point);
        return;
    }
    point -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (point >> 10));
    out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
}

// Expects a point that is no surrogate, which ToUtf8 sees to. U+AC00, for example, comes out as EA
// B0 80.
void AppendUtf8Of(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

std::size_t AppendUtf8(std::u16string& out, std::string_view bytes, CutSequence cut) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const SequenceRule rule = RuleFor(lead);
        if (rule.length == 1) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        if (rule.length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        const auto length = static_cast<std::size_t>(rule.length);
        // Keeps the payload bits of the lead: the mask is 0x1F for two bytes, 0x0F for three and
        // 0x07 for four.
        std::uint32_t point = lead & (0xFFu >> (rule.length + 1));
        std::size_t taken = 1;
        bool malformed = false;
        // Ends on a byte that does not fit or at the end of the input. A bad byte is found first,
        // so E0 80 at the very end counts as malformed and not as cut.
        for (; taken < length && i + taken < bytes.size(); ++taken) {
            const auto next = static_cast<unsigned char>(bytes[i + taken]);
            const bool fits = taken == 1 ? next >= rule.secondLow && next <= rule.secondHigh
                                         : IsContinuation(next);
            if (!fits) {
                malformed = true;
                break;
            }
            point = (point << 6) | (next & 0x3Fu);
        }
        if (malformed) {
            // Only the lead is replaced here; the bytes after it are read again on their own.
            out += kReplacement;
            ++i;
            continue;
        }
        if (taken < length) {
            // From one to three bytes are left here, all fitting so far; `out` already holds the
            // text before them.
            if (cut == CutSequence::kKeep) {
                return bytes.size() - i;
            }
            out.append(bytes.size() - i, kReplacement);
            return 0;
        }
        AppendCodePoint(out, point);
        i += length;
    }
    return 0;
}

std::u16string FromUtf8(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    std::u16string text;
    // Enough for any input, since no sequence yields more units than it has bytes.
    text.reserve(bytes.size());
    AppendUtf8(text, bytes);
    return text;
}

std::string ToUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const std::uint32_t point = 0x10000 +
                                        ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                                        (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
            AppendUtf8Of(bytes, point);
            // The low half was used up with the high one; read again, it would pass for a lone
            // surrogate.
            ++i;
        } else if (high || low) {
            bytes += '?';
        } else {
            AppendUtf8Of(bytes, unit);
        }
    }
    return bytes;
}

std::u16string AsciiLowered(std::u16string_view text) {
    std::u16string lowered(text);
    for (char16_t& c : lowered) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return lowered;
}

std::u16string FromLatin1(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // Goes through unsigned char because plain char may be signed: E9 would otherwise widen to
        // U+FFE9.
        text += static_cast<char16_t>(static_cast<unsigned char>(byte));
    }
    return text;
}

std::string ToLatin1(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t unit : text) {
        // Works unit by unit, so a surrogate pair turns into two question marks.
        bytes += unit <= 0xFF ? static_cast<char>(unit) : '?';
    }
    return bytes;
}

}  // namespace mzr::platform::ini
