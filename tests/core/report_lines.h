#pragma once

#include <initializer_list>
#include <string>

// Pieces of a built report for comparing one section at a time.
namespace mzr::testing_support {

// The lines, each ended with "\r\n" as the report builder ends them.
inline std::string JoinLines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) {
        text.append(line).append("\r\n");
    }
    return text;
}

// The text from the first `from` up to (not including) the next `to` after it.
inline std::string Between(const std::string& text, const std::string& from,
                           const std::string& to) {
    const auto start = text.find(from);
    const auto end = start == std::string::npos ? start : text.find(to, start + from.size());
    if (start == std::string::npos || end == std::string::npos) {
        return "<no " + from + " ... " + to + ">";
    }
    return text.substr(start, end - start);
}

}  // namespace mzr::testing_support
