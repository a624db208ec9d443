#pragma once

// Text as QSettings holds it: UTF-16 code units, turned from and into the file's UTF-8 by Qt's
// own rules, so that a malformed byte reads as the same replacement character in both
// programs and a text read back is the same text.

#include <cstddef>
#include <string>
#include <string_view>

namespace mzr::platform::ini {

// What becomes of a sequence that the bytes end in the middle of.
enum class CutSequence {
    kReplace,  // as a whole text is decoded: one U+FFFD per byte
    kKeep,     // as a value is decoded piece by piece: left for the next piece
};

// Appends the UTF-8 `bytes` to `out`. Every byte of a malformed sequence (a stray continuation
// byte, an overlong form, an encoded surrogate, a code point past U+10FFFF) becomes one U+FFFD,
// as QString::fromUtf8 makes it. Returns how many bytes at the end were kept back (kKeep).
std::size_t AppendUtf8(std::u16string& out, std::string_view bytes,
                       CutSequence cut = CutSequence::kReplace);

// A byte order mark that starts UTF-8 is no part of its text, to Qt.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text of the UTF-8 `bytes`, without a byte order mark at their start.
std::u16string FromUtf8(std::string_view bytes);

// The UTF-8 of `text`; a lone surrogate becomes '?', as QString::toUtf8 writes it.
std::string ToUtf8(std::u16string_view text);

// `text` with A-Z as a-z: QSettings compares a few ASCII names without their case.
std::u16string AsciiLowered(std::u16string_view text);

// The text of single bytes (QString::fromLatin1), and back, where a unit past U+00FF becomes
// '?' (QString::toLatin1).
std::u16string FromLatin1(std::string_view bytes);
std::string ToLatin1(std::u16string_view text);

}  // namespace mzr::platform::ini
