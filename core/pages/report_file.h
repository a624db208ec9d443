#pragma once

#include <string>
#include <string_view>

#include "pages/transaction_texts.h"

namespace mzr::pages {

// "Report save...(&R)": the save dialog's one file type, shown as it has always been, and the
// extension a name typed without one gets.
inline constexpr std::string_view kReportFileFilter = "TEXT문서(*.txt)";
inline constexpr std::string_view kReportDefaultSuffix = "txt";

// A file that cannot be created or written: the path and the system's reason go below it.
inline constexpr MessageText kReportSaveFailed{"Report file could not be saved!   ", "Report save",
                                               MessageIcon::kStop};

// The text of a report file: every line ends in "\r\n", as the builder writes them, whether the
// text box handed its lines back with "\n", "\r" or already with "\r\n". Nothing else changes;
// in particular no line end is added after the last line.
std::string WithCrlfLineEnds(std::string_view text);

}  // namespace mzr::pages
