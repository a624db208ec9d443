#include "files/settings_document_file.h"

#include "doc/cp949.h"
#include "files/atomic_file.h"
#include "files/file_name.h"

namespace mzr::platform {

std::optional<doc::SettingsDocument> LoadSettingsDocument(const std::string& path,
                                                          std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileLimited(path, bytes, error)) {
        return std::nullopt;
    }
    auto result = doc::ReadSettingsFile(bytes);
    if (auto* failure = std::get_if<doc::FileError>(&result)) {
        error = path + ": " + failure->what;
        return std::nullopt;
    }
    return std::get<doc::SettingsDocument>(std::move(result));
}

std::optional<doc::SettingsDocument> LoadSettingsDocument(const QString& path, QString& error) {
    std::string reason;
    auto document = LoadSettingsDocument(FileNameToBytes(path), reason);
    if (!document) {
        error = FileNameFromBytes(reason);
    }
    return document;
}

bool SaveSettingsDocumentWithReportBytes(const std::string& path,
                                         const models::ModelDescription& model,
                                         const pages::SettingsRecord& record,
                                         std::span<const std::uint8_t> reportBytes,
                                         std::string& error) {
    const auto bytes = doc::WriteSettingsFileWithReportBytes(model, record, reportBytes);
    return SaveFileAtomically(path, bytes, error);
}

bool SaveSettingsDocument(const std::string& path, const models::ModelDescription& model,
                          const pages::SettingsRecord& record, const std::string& reportTextUtf8,
                          std::string& error) {
    return SaveSettingsDocumentWithReportBytes(path, model, record,
                                               doc::Utf8ToCp949(reportTextUtf8), error);
}

bool SaveSettingsDocument(const QString& path, const models::ModelDescription& model,
                          const pages::SettingsRecord& record, const std::string& reportTextUtf8,
                          QString& error) {
    std::string reason;
    if (!SaveSettingsDocument(FileNameToBytes(path), model, record, reportTextUtf8, reason)) {
        error = FileNameFromBytes(reason);
        return false;
    }
    return true;
}

}  // namespace mzr::platform
