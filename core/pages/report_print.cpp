/*
 * Cuts report text into lines and builds the suggested file names and the page footer, with no
 * state kept between calls. Both name builders cut a ".mzr" ending first, then choose a fallback
 * title, and replace characters last, so the title is compared as it was given.
 */
#include "pages/report_print.h"

namespace mzr::pages {
namespace {

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    // The subtraction below is unsigned and would wrap around for a text shorter than the ending.
    if (text.size() < end.size()) {
        return false;
    }
    const std::string_view tail = text.substr(text.size() - end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(tail[i]) != lower(end[i])) {
            return false;
        }
    }
    return true;
}

bool AllowedInFileName(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would count as controls; unsigned,
    // they pass, so UTF-8 letters survive.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
        return false;
    }
    return std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos;
}

}  // namespace

std::vector<std::string> ReportLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        // Without a final '\n' this is one past the size, which ends the loop; "a\n\nb" gives "a",
        // "" and "b".
        start = end + 1;
    }
    return lines;
}

std::string SuggestedReportFileName(std::string_view modelName, std::string_view documentTitle,
                                    std::string_view untitledTitle, std::string_view suffix) {
    std::string_view title = documentTitle;
    if (EndsWithIgnoringCase(title, ".mzr")) {
        title.remove_suffix(4);
    }
    // A new document is titled by its model: "MZR-AB01 report", not "MZR-AB01 MZR-AB01".
    if (title.empty() || title == untitledTitle || title == modelName) {
        title = "report";
    }
    std::string name = std::string(modelName) + " " + std::string(title);
    for (char& c : name) {
        if (!AllowedInFileName(c)) {
            c = '_';
        }
    }
    // The suffix is added after the replacement, so its characters are not checked.
    return name + std::string(suffix);
}

std::string SuggestedSettingsFileName(std::string_view modelName, std::string_view documentTitle,
                                      std::string_view untitledTitle) {
    std::string_view title = documentTitle;
    if (EndsWithIgnoringCase(title, ".mzr")) {
        title.remove_suffix(4);
    }
    if (title.empty() || title == untitledTitle) {
        title = modelName.empty() ? std::string_view("settings") : modelName;
    }
    std::string name(title);
    for (char& c : name) {
        if (!AllowedInFileName(c)) {
            c = '_';
        }
    }
    // The ending was cut above, so "feeder.MZR" becomes "feeder.mzr", not "feeder.MZR.mzr".
    return name + ".mzr";
}

std::string PageNumberText(int page, int pageCount) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pageCount);
}

}  // namespace mzr::pages
