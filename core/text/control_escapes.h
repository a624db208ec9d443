#pragma once

#include <string>
#include <string_view>

namespace mzr::text {

// Whether a text's own line breaks stay line breaks: a report is many lines, a relay's model
// string or a file name is one.
enum class LineBreaks : bool {
    kEscape,
    kKeep,
};

// A text from a relay or a file as it may reach a terminal, a window or a record file: every
// control character shown as an escape, so that nothing in it can move the cursor, retitle the
// window or hide a line of what is printed around it.
//   - C0 and DEL: "\t", "\n", "\r" and "\x1b" (two hex digits, lower case) for the rest;
//     with kKeep, "\n" and "\r\n" stay as they are (a lone "\r", which would let a line
//     overwrite itself, is still escaped).
//   - C1 (U+0080..U+009F) in its UTF-8 form C2 80..C2 9F: "\u009b".
//   - A byte that is not part of valid UTF-8: "\xff", its value, so that a relay's odd byte
//     can still be read off. It is never passed on, since a terminal of an 8-bit code page
//     takes 0x80..0x9F alone as C1 controls.
// Everything else, Korean text included, stays as it is. A backslash is not doubled: the text
// is for reading, not for reading back, and an escaped text escapes to itself.
std::string EscapeControls(std::string_view text, LineBreaks lineBreaks = LineBreaks::kEscape);

}  // namespace mzr::text
