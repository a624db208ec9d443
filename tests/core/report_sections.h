#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace mzr::testing_support {

// A time to build a report at, for tests that look at the report's other lines: 1 January 2025.
inline std::tm SomeTime() {
    std::tm time{};
    time.tm_year = 2025 - 1900;
    time.tm_mday = 1;
    return time;
}

// The lines of one numbered section of a built report ("2. Setting Data"): those between the
// rule under its heading and the rule that opens the next section (or the end). The report's
// lines end in "\r\n".
inline std::vector<std::string> ReportSection(const std::string& report, std::string_view title) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        lines.push_back(report.substr(start, end - start));
    }
    const std::string rule(66, '=');
    std::vector<std::string> section;
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i] != rule || lines[i + 1].find(title) == std::string::npos ||
            lines[i + 2] != rule) {
            continue;
        }
        for (std::size_t j = i + 3; j < lines.size() && lines[j] != rule; ++j) {
            section.push_back(lines[j]);
        }
        break;
    }
    return section;
}

}  // namespace mzr::testing_support
