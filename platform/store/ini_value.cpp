#include "store/ini_value.h"

#include <cstdint>
#include <limits>

#include "store/ini_escape.h"
#include "store/utf16_text.h"

namespace mzr::platform::ini {
namespace {

using Kind = StoredValue::Kind;

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The number of arguments "@Rect(1 2 3 4)" holds, counted as QSettings splits them: each
// blank and each ')' ends one.
std::size_t ArgumentCount(std::u16string_view text, std::size_t openParen) {
    std::size_t count = 0;
    for (std::size_t i = openParen + 1; i < text.size(); ++i) {
        if (text[i] == u')' || text[i] == u' ') {
            ++count;
        }
    }
    return count;
}

// The geometry forms, with where their '(' is and how many numbers they take.
struct GeometryForm {
    std::u16string_view prefix;
    std::size_t arguments;
};
constexpr GeometryForm kGeometryForms[] = {
    {u"@Rect(", 4},
    {u"@Size(", 2},
    {u"@Point(", 2},
};

// A text that is not a list, with the '@' forms of other types told apart.
StoredValue ReadText(std::u16string text) {
    if (!StartsWith(text, u"@")) {
        return {Kind::kText, std::move(text)};
    }
    if (text.back() == u')') {
        if (StartsWith(text, u"@ByteArray(")) {
            // Bytes, which a text reads as UTF-8; a character past U+00FF was never a byte.
            const std::u16string_view inside = std::u16string_view(text).substr(11);
            return {Kind::kText, FromUtf8(ToLatin1(inside.substr(0, inside.size() - 1)))};
        }
        if (StartsWith(text, u"@String(")) {
            return {Kind::kText, text.substr(8, text.size() - 9)};
        }
        if (StartsWith(text, u"@Variant(") || StartsWith(text, u"@DateTime(")) {
            return {Kind::kOther, {}};
        }
        for (const GeometryForm& form : kGeometryForms) {
            if (StartsWith(text, form.prefix) &&
                ArgumentCount(text, form.prefix.size() - 1) == form.arguments) {
                return {Kind::kOther, {}};
            }
        }
        if (text == u"@Invalid()") {
            return {Kind::kMissing, {}};
        }
    }
    if (StartsWith(text, u"@@")) {
        return {Kind::kText, text.substr(1)};
    }
    return {Kind::kText, std::move(text)};
}

bool IsAsciiBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

}  // namespace

StoredValue ReadStoredValue(std::string_view spelled) {
    SpelledValue value = UnescapedValue(spelled);
    if (value.isList) {
        return {Kind::kOther, {}};
    }
    return ReadText(std::move(value.text));
}

std::optional<int> ParseInt(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    while (!text.empty() && IsAsciiBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsAsciiBlank(text.back())) {
        text.remove_suffix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude, checked against the limit of its sign: -2147483648 fits, 2147483648 not.
    const std::int64_t limit = negative
                                   ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                   : static_cast<std::int64_t>(std::numeric_limits<int>::max());
    std::int64_t magnitude = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace mzr::platform::ini
