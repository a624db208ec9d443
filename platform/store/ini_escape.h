#pragma once

// How QSettings spells keys and texts in an INI file, both ways. The rules are those Qt 6
// writes and reads (checked against it by the tests), so that either program reads what the
// other wrote:
// - a key keeps letters, digits, '_', '-' and '.'; '/' (a group) is written '\'; any other
//   character is %XX, or %UXXXX past U+00FF: "Slave Address" is "Slave%20Address";
// - a text escapes '"', '\' and control characters C-style (\t, \n, \x1f, \0), writes the rest
//   as UTF-8, and is quoted when it holds ',', ';' or '=' or starts or ends with a blank; one
//   that starts with '@' gets a second '@', one with a NUL in it is written @String(...).

#include <string>
#include <string_view>
#include <vector>

namespace mzr::platform::ini {

std::string EscapedKey(std::u16string_view key);
std::u16string UnescapedKey(std::string_view spelled);

// A text value as QSettings writes a QString: the bytes after "key=".
std::string EscapedText(std::u16string_view text);

// What the bytes after "key=" spell before the '@' forms are looked at: a text, or a list
// when an unquoted ',' splits them ("a, b").
struct SpelledValue {
    bool isList = false;
    std::u16string text;                // not a list
    std::vector<std::u16string> items;  // a list
};
SpelledValue UnescapedValue(std::string_view spelled);

}  // namespace mzr::platform::ini
