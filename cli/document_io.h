#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "doc/settings_file.h"

namespace mzr::cli {

// The file names are the command line's bytes, given to the system as they stand (a name need
// not be valid UTF-8), and printed in messages as they stand.

// A ".mzr" file for a command: read whole and checked, or empty with "mzr COMMAND: reason" on
// `err`.
std::optional<doc::SettingsDocument> LoadForCommand(const std::string& command,
                                                    const std::string& path, std::ostream& err);

// Writes the file atomically; false with "mzr COMMAND: Failed to save document. reason" on
// `err`, the old file then unchanged.
bool SaveForCommand(const std::string& command, const std::string& path,
                    const models::ModelDescription& model, const pages::SettingsRecord& record,
                    const std::string& reportTextUtf8, std::ostream& err);
// The same with the report text as the bytes to store: a file's own, written back unchanged.
bool SaveForCommandWithReportBytes(const std::string& command, const std::string& path,
                                   const models::ModelDescription& model,
                                   const pages::SettingsRecord& record,
                                   std::span<const std::uint8_t> reportBytes, std::ostream& err);

}  // namespace mzr::cli
