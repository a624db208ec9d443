#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "pages/report_header.h"

// The report header kept beside a settings file, in "feeder3.mzr.header": the ".mzr" file is
// the relay program's own format, byte for byte, and has no room for it. The text is UTF-8,
// one "key = value" a line, so that it can be written by hand, read in a text editor and kept
// under version control beside its file:
//
//   # Report header of feeder3.mzr
//   substation = North 154 kV
//   bay = Feeder 1
//   name = F1
//   engineer = J. Kim
//   date = 2027-01-02
//   signature = Tested by
//   signature = Witnessed by
//
// The keys are those of a substation project's relay ("substation", "bay", "name"), so that a
// header moves between the two unchanged. Blanks around a key and a value are not part of
// them; an empty line and a line starting with "#" are skipped; "signature" may repeat, one
// role a line, in the order they sign.
namespace mzr::pages {

// The name of the header file of the settings file at `settingsPath`.
std::string ReportHeaderPath(std::string_view settingsPath);

struct ReportHeaderError {
    std::size_t line = 0;  // 1 is the first
    std::string what;
};

// The header in `text`; the first fault, at its line, for a line without "=", an unknown key, a
// key given twice (but "signature"), or a line that is not UTF-8. A UTF-8 byte-order mark at
// the start (as some editors write it) is skipped.
std::variant<ReportHeader, ReportHeaderError> ParseReportHeader(std::string_view text);

// The header as that text, with "\n" line ends; a line break in a value becomes a blank, so
// that what is written reads back as it is.
std::string FormatReportHeader(const ReportHeader& header, std::string_view settingsName);

}  // namespace mzr::pages
