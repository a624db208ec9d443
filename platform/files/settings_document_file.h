#pragma once

#include <QString>
#include <optional>
#include <string>

#include "doc/settings_file.h"

namespace mzr::platform {

// A ".mzr" file read whole (up to the size limit) and checked; empty, with the reason
// ("settings.mzr: the file ends after 96 of 140 payload bytes of MZR-A01"), when it cannot be
// read or is not sound.
std::optional<doc::SettingsDocument> LoadSettingsDocument(const QString& path, QString& error);

// A model's settings and report text written as a ".mzr" file at `path`, atomically; false,
// with the reason, when it cannot be written (the old file is then unchanged).
bool SaveSettingsDocument(const QString& path, const models::ModelDescription& model,
                          const pages::SettingsRecord& record, const std::string& reportTextUtf8,
                          QString& error);

}  // namespace mzr::platform
