#pragma once

#include <string>
#include <vector>

namespace mzr::cli {

// `mzr report FILE --pdf OUT`: the report as the printed page shows it, with FILE's name and
// the time of printing in the header. False, with `error`, when OUT cannot be written.
bool WriteReportPdf(const std::string& report, const std::string& settingsPath,
                    const std::string& pdfPath, std::string& error);

// One report of `mzr report A.mzr B.mzr --pdf OUT`: its text and the file it is of.
struct ReportOfFile {
    std::string report;
    std::string settingsPath;
};

// The reports into one PDF, each starting on a new page headed by its file's name.
bool WriteReportsPdf(const std::vector<ReportOfFile>& reports, const std::string& pdfPath,
                     std::string& error);

}  // namespace mzr::cli
