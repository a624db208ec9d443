#pragma once

#include <cstddef>
#include <string_view>

namespace mzr::text {

// The length of the valid UTF-8 sequence at `at`, or 0 where none starts (a byte below 0x80 is
// not a sequence of its own here; overlong forms, surrogates and code points past U+10FFFF are
// not valid).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// True when a C1 control character (U+0080..U+009F) starts at `at` in its UTF-8 form, C2 80
// to C2 9F: a terminal acts on it as on its escape-sequence form (C2 9B is ESC [).
inline bool IsC1ControlAt(std::string_view text, std::size_t at) {
    return at + 1 < text.size() && static_cast<unsigned char>(text[at]) == 0xC2 &&
           static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[at + 1]) <= 0x9F;
}

}  // namespace mzr::text
