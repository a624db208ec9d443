#pragma once

#include <string>

namespace mzr::cli {

// `mzr report FILE --pdf OUT`: the report as the printed page shows it, with FILE's name and
// the time of printing in the header. False, with `error`, when OUT cannot be written.
bool WriteReportPdf(const std::string& report, const std::string& settingsPath,
                    const std::string& pdfPath, std::string& error);

}  // namespace mzr::cli
