#include "files/settings_document_file.h"

#include "files/atomic_file.h"

namespace mzr::platform {

std::optional<doc::SettingsDocument> LoadSettingsDocument(const QString& path, QString& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileLimited(path, bytes, error)) {
        return std::nullopt;
    }
    auto result = doc::ReadSettingsFile(bytes);
    if (auto* failure = std::get_if<doc::FileError>(&result)) {
        error = QStringLiteral("%1: %2").arg(path, QString::fromStdString(failure->what));
        return std::nullopt;
    }
    return std::get<doc::SettingsDocument>(std::move(result));
}

bool SaveSettingsDocument(const QString& path, const models::ModelDescription& model,
                          const pages::SettingsRecord& record, const std::string& reportTextUtf8,
                          QString& error) {
    const auto bytes = doc::WriteSettingsFile(model, record, reportTextUtf8);
    return SaveFileAtomically(path, bytes, error);
}

}  // namespace mzr::platform
