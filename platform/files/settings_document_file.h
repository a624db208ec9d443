#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "doc/settings_file.h"

namespace mzr::platform {

// A ".mzr" file read whole (up to the size limit) and checked; empty, with the reason
// ("settings.mzr: the file ends after 96 of 140 payload bytes of MZR-A01"), when it cannot be
// read or is not sound. `path` is the system's bytes of the name. `fileBytes`, when given,
// receives the bytes read.
std::optional<doc::SettingsDocument> LoadSettingsDocument(
    const std::string& path, std::string& error, std::vector<std::uint8_t>* fileBytes = nullptr);

// A model's settings and report text written as a ".mzr" file at `path`, atomically; false,
// with the reason, when it cannot be written (the old file is then unchanged).
// The same with the report text as the bytes to store (a file's own, kept as they are).
bool SaveSettingsDocumentWithReportBytes(const std::string& path,
                                         const models::ModelDescription& model,
                                         const pages::SettingsRecord& record,
                                         std::span<const std::uint8_t> reportBytes,
                                         std::string& error);
bool SaveSettingsDocument(const std::string& path, const models::ModelDescription& model,
                          const pages::SettingsRecord& record, const std::string& reportTextUtf8,
                          std::string& error);

}  // namespace mzr::platform
