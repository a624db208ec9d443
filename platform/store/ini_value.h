#pragma once

// What a value of the INI file reads as, the way QSettings turns it into a QVariant and the
// settings store then into an integer or a text.

#include <optional>
#include <string>
#include <string_view>

namespace mzr::platform::ini {

struct StoredValue {
    enum class Kind {
        kMissing,  // "@Invalid()": QSettings' own spelling of no value
        kText,     // a text, "@String(...)" or "@ByteArray(...)"
        // A list ("a, b"), a rectangle, size or point, or a value in Qt's binary form
        // ("@Variant(...)"): present, but neither a text nor a number to this store.
        kOther,
    };
    Kind kind = Kind::kMissing;
    std::u16string text;
};

// The value spelled by the bytes after "key=".
StoredValue ReadStoredValue(std::string_view spelled);

// The integer a text holds, as QString::toInt reads it: ASCII blanks around it, an optional
// sign and decimal digits (leading zeros too), within 32 bits; nothing else ("0x10", "5.0",
// "1,000" and "2147483648" are not integers). A NUL ends the text.
std::optional<int> ParseInt(std::u16string_view text);

}  // namespace mzr::platform::ini
