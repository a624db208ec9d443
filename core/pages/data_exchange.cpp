/*
 * Turns the text of an edit field into an integer, with nullopt for text that is not one, and
 * words the message for a value outside its range.
 */
#include "pages/data_exchange.h"

#include <charconv>

namespace mzr::pages {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string IntegerRangeText(int low, int high) {
    return "Please enter an integer between " + std::to_string(low) + " and " +
           std::to_string(high) + ".";
}

std::optional<int> ParseIntegerText(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    // "+-5" keeps its plus, so from_chars rejects it instead of reading -5.
    if (begin + 1 < end && text[begin] == '+' && text[begin + 1] != '-') {
        ++begin;  // from_chars takes a minus sign only
    }
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    const auto result = std::from_chars(first, last, value);
    // from_chars stops at the first character it cannot use: "12a" gives 12 with ptr at the "a",
    // so ptr must reach last.
    if (first == last || result.ec != std::errc() || result.ptr != last) {
        return std::nullopt;
    }
    return value;
}

}  // namespace mzr::pages
