/*
 * Wraps the std::string versions of load and save for callers with QString names, converting the
 * path on the way in and the reason on the way out.
 */
#include "files/settings_document_file_qt.h"

#include "files/file_name.h"

namespace mzr::platform {

std::optional<doc::SettingsDocument> LoadSettingsDocument(const QString& path, QString& error,
                                                          std::vector<std::uint8_t>* fileBytes) {
    std::string reason;
    // The std::string arguments select the other overload; QString ones would call this function
    // again. `error` is written only on failure.
    auto document = LoadSettingsDocument(FileNameToBytes(path), reason, fileBytes);
    if (!document) {
        error = FileNameFromBytes(reason);
    }
    return document;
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
