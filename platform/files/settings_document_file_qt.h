#pragma once

#include <QString>
#include <optional>
#include <string>

#include "files/settings_document_file.h"

namespace mzr::platform {

// LoadSettingsDocument and SaveSettingsDocument for a name from Qt, converted with
// FileNameToBytes; the reason comes back converted with FileNameFromBytes.
std::optional<doc::SettingsDocument> LoadSettingsDocument(
    const QString& path, QString& error, std::vector<std::uint8_t>* fileBytes = nullptr);
bool SaveSettingsDocument(const QString& path, const models::ModelDescription& model,
                          const pages::SettingsRecord& record, const std::string& reportTextUtf8,
                          QString& error);

}  // namespace mzr::platform
