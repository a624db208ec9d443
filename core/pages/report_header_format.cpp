/*
 * Reads and writes the small "key = value" text that holds a report header beside its settings
 * file. Parsing takes the text line by line, checks each line's encoding before anything else, and
 * either fills a header or stops at the first fault with its line number. Writing goes through the
 * same key table, so both directions agree on the names and on which member each belongs to.
 * Signature lines are handled apart from that table because they may repeat.
 */
#include "pages/report_header_format.h"

#include <array>
#include <set>

#include "text/utf8.h"

namespace mzr::pages {
namespace {

constexpr std::string_view kSuffix = ".header";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSignature = "signature";

std::string_view Trimmed(std::string_view text) {
    // '\r' counts as blank because lines are split at '\n' alone; without it a file with "\r\n"
    // ends would keep a '\r' at the end of each value.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {
            ++at;
            continue;
        }
        // Just bytes from 0x80 up get here. A length of 0 is taken as a malformed sequence and
        // ends the check; otherwise the whole sequence is skipped.
        const std::size_t length = text::Utf8SequenceLength(text, at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// The single-valued keys and where each goes.
constexpr std::array<std::pair<std::string_view, std::string ReportHeader::*>, 5> kFields = {{
    {"substation", &ReportHeader::substation},
    {"bay", &ReportHeader::bay},
    {"name", &ReportHeader::relayName},
    {"engineer", &ReportHeader::engineer},
    {"date", &ReportHeader::date},
}};

// Trims twice: the first pass does not remove '\n', so a break at either end becomes a space that
// the second pass takes off. "\nBay 1\n" turns into " Bay 1 " and then "Bay 1".
std::string OneLine(std::string_view value) {
    std::string line(Trimmed(value));
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return std::string(Trimmed(line));
}

}  // namespace

std::string ReportHeaderPath(std::string_view settingsPath) {
    return std::string(settingsPath).append(kSuffix);
}

std::variant<ReportHeader, ReportHeaderError> ParseReportHeader(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    ReportHeader header;
    // Holds views of the names in kFields, which are literals, so they stay valid while the input
    // view is consumed.
    std::set<std::string_view> seen;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The last line may lack a '\n'; then the rest of the text is taken as the line and the
        // loop ends.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Comes before the comment test, so a "#" line must be UTF-8 as well.
        if (!IsUtf8(raw)) {
            return ReportHeaderError{lineNumber, "the line is not UTF-8 text"};
        }
        const std::string_view line = Trimmed(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The first '=' divides the line, so a value may contain more of them: "name = A=B" gives
        // the value "A=B".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return ReportHeaderError{lineNumber, "a line is \"key = value\""};
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string value(Trimmed(line.substr(equals + 1)));
        if (key == kSignature) {
            // "signature =" alone would print a line to sign with no one named on it.
            if (!value.empty()) {
                header.signatures.push_back(value);
            }
            continue;
        }
        bool known = false;
        for (const auto& [name, member] : kFields) {
            if (key == name) {
                // The key counts as given even when its value is empty, so "bay =" followed by
                // "bay = 1" is refused.
                if (!seen.insert(name).second) {
                    return ReportHeaderError{lineNumber,
                                             "\"" + std::string(key) + "\" is given twice"};
                }
                header.*member = value;
                known = true;
            }
        }
        if (!known) {
            return ReportHeaderError{lineNumber, "unknown key \"" + std::string(key) +
                                                     "\" (substation, bay, name, engineer, date, "
                                                     "signature)"};
        }
    }
    return header;
}

std::string FormatReportHeader(const ReportHeader& header, std::string_view settingsName) {
    std::string text = "# Report header of " + OneLine(settingsName) + "\n";
    // Unset fields are written too, as a key with nothing after the "=", and parse back to empty
    // strings.
    for (const auto& [name, member] : kFields) {
        text.append(name).append(" = ").append(OneLine(header.*member)).append("\n");
    }
    for (const std::string& role : header.signatures) {
        text.append(kSignature).append(" = ").append(OneLine(role)).append("\n");
    }
    return text;
}

}  // namespace mzr::pages
