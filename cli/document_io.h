#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "doc/settings_file.h"

namespace mzr::cli {

// A ".mzr" file for a command: read whole and checked, or empty with "mzr COMMAND: reason" on
// `err`.
std::optional<doc::SettingsDocument> LoadForCommand(const std::string& command,
                                                    const std::string& path, std::ostream& err);

// Writes the file atomically; false with "mzr COMMAND: Failed to save document. reason" on
// `err`, the old file then unchanged.
bool SaveForCommand(const std::string& command, const std::string& path,
                    const models::ModelDescription& model, const pages::SettingsRecord& record,
                    const std::string& reportTextUtf8, std::ostream& err);

}  // namespace mzr::cli
