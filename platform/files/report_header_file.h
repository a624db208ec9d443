#pragma once

#include <optional>
#include <string>

#include "pages/report_header.h"

namespace mzr::platform {

// The report header kept beside the settings file at `settingsPath` (its ".header" file):
// an empty header when there is none, the header when it reads, and empty with the reason
// ("feeder3.mzr.header:4: unknown key \"bays\" ...") when one is there but cannot be read or
// is not sound, so that a header typed wrong is said rather than left out of a report.
std::optional<pages::ReportHeader> LoadReportHeader(const std::string& settingsPath,
                                                    std::string& error);

// Writes the header beside the settings file, atomically; an empty header where no header
// file is, writes none. False, with the reason, when it cannot be written.
bool SaveReportHeader(const std::string& settingsPath, const pages::ReportHeader& header,
                      std::string& error);

}  // namespace mzr::platform
