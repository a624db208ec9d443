/*
 * Turns register values into text under a small printf-like format. WalkFormat is the single
 * parser: it converts the values in order and reports literal characters and converted numbers to
 * two callbacks. FormatValueText joins both into one padded string, while FormatValueNumbers drops
 * the literals and keeps the numbers, so the two agree on every digit.
 */
#include "pages/value_text_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace mzr::pages {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the digits at `i` (none: 0), leaving `i` past them.
int ReadNumber(std::string_view format, std::size_t& i) {
    int number = 0;
    // Reading stops once the number reaches 100, so it cannot pass 999 or overflow. Of "1234" it
    // takes 123 and leaves the 4, and the caller then finds no 'd' or 'f' there.
    while (i < format.size() && IsDigit(format[i]) && number < 100) {
        number = number * 10 + (format[i] - '0');
        ++i;
    }
    return number;
}

std::string Fixed(double value, int precision) {
    char text[400];
    // The largest doubles need 309 digits before the point, which the buffer holds with room for a
    // sign and some decimals. If the text still does not fit, to_chars reports an error and the
    // result is empty.
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    return result.ec == std::errc() ? std::string(text, result.ptr) : std::string();
}

std::string Integer(double value) {
    // Converting NaN or an infinity to an integer is undefined, so they are answered before the
    // cast.
    if (!std::isfinite(value)) {
        return "0";
    }
    return std::to_string(static_cast<std::int64_t>(std::trunc(value)));
}

// Walks the format: `literal` gets the text between conversions, `conversion` each converted
// value (empty when no value is left) with its width.
template <typename Literal, typename Conversion>
void WalkFormat(std::string_view format, std::span<const double> values, Literal literal,
                Conversion conversion) {
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            literal(format[i++]);
            continue;
        }
        std::size_t j = i + 1;
        if (j < format.size() && format[j] == '%') {
            literal('%');
            i = j + 1;
            continue;
        }
        const int width = ReadNumber(format, j);
        int precision = 6;
        if (j < format.size() && format[j] == '.') {
            ++j;
            precision = ReadNumber(format, j);
        }
        if (j >= format.size() || (format[j] != 'd' && format[j] != 'f')) {
            // Only the '%' is copied and no value is used up; the scan resumes right behind it, so
            // "%5x" comes out character by character.
            literal(format[i++]);  // not a conversion of ours: copied as it stands
            continue;
        }
        std::string converted;
        if (next < values.size()) {
            converted = format[j] == 'd' ? Integer(values[next]) : Fixed(values[next], precision);
            ++next;
        }
        conversion(converted, width);
        i = j + 1;
    }
}

}  // namespace

std::string FormatValueText(std::string_view format, std::span<const double> values) {
    std::string text;
    WalkFormat(
        format, values, [&](char c) { text += c; },
        [&](const std::string& converted, int width) {
            // The width only pads, never cuts: 30 under "%5.1f" becomes " 30.0", while 12345.6
            // keeps all its characters.
            if (converted.size() < static_cast<std::size_t>(width)) {
                text.append(static_cast<std::size_t>(width) - converted.size(), ' ');
            }
            text += converted;
        });
    return text;
}

std::vector<std::string> FormatValueNumbers(std::string_view format,
                                            std::span<const double> values) {
    std::vector<std::string> numbers;
    WalkFormat(
        format, values, [](char) {},
        [&](const std::string& converted, int) {
            // A conversion that gave no text adds no entry, so the list can be shorter than the
            // format's count of conversions.
            if (!converted.empty()) {
                numbers.push_back(converted);
            }
        });
    return numbers;
}

}  // namespace mzr::pages
