#pragma once

#include <string>
#include <string_view>
#include <vector>

// What a commissioning record puts at the head and the foot of a relay's report: where the
// relay sits, who tested it and when, and the lines to sign. It is filled from beside the
// settings file (its header file) or from a substation project's relay; the report builder
// reads only this.
namespace mzr::pages {

struct ReportHeader {
    std::string substation;
    std::string bay;
    std::string relayName;
    std::string engineer;
    std::string date;  // as the engineer writes it: the day of the test, not of printing
    // The roles that sign, in order: "Tested by", "Witnessed by".
    std::vector<std::string> signatures;

    // True when nothing is set: the report is then exactly the one without a header.
    bool IsEmpty() const;
    bool operator==(const ReportHeader&) const = default;
};

// The lines of the header in section 1 of the report, after the TYPE line: one
// "     Substation   : North 154 kV" for each field that is set, then a blank line; nothing
// for an empty header. Lines end in `lineEnd`; control characters are shown as escapes.
std::string ReportHeaderLines(const ReportHeader& header, std::string_view lineEnd);

// The label of a signature line, padded as the header's labels are: "     Tested by    : ".
std::string SignatureLabel(std::string_view role);

// The line a role signs on: the label, a rule to sign on, and one to date it.
std::string SignatureLine(std::string_view role);

}  // namespace mzr::pages
