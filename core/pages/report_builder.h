#pragma once

#include <ctime>
#include <string>

#include "pages/report_fields.h"
#include "pages/report_header.h"

namespace mzr::pages {

// "2024.03.05 (Tue) 09:07:03": year, month, day, day name, hour, minute, second of a local
// time. A weekday outside 0..6 gives an empty day name.
std::string FormatReportDate(const std::tm& localTime);

// Builds the report of the record for its reportRelayType: relay information, setting data,
// system configuration and fault record. Stores `now` as reportDate and the text as
// reportText, and returns a copy of the text. Lines end in "\r\n".
std::string BuildReport(ReportFields& fields, const std::tm& now);

// The same with a commissioning header: its fields after the TYPE line of section 1 and, when
// roles sign, a section " 5. Signatures  " after the fault record. An empty header gives the
// report above, byte for byte.
std::string BuildReport(ReportFields& fields, const std::tm& now, const ReportHeader& header);

}  // namespace mzr::pages
