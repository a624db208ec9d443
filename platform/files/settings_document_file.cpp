/*
 * Joins the whole-file reads and writes to the settings format of the doc namespace. Loading reads
 * the bytes and then parses them, with the path put before a parse fault. Both saves end in one
 * function, which builds the complete file in memory before the atomic write begins.
 */
#include "files/settings_document_file.h"

#include "doc/cp949.h"
#include "files/whole_file.h"

namespace mzr::platform {

std::optional<doc::SettingsDocument> LoadSettingsDocument(const std::string& path,
                                                          std::string& error,
                                                          std::vector<std::uint8_t>* fileBytes) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFileLimited(path, bytes, error)) {
        return std::nullopt;
    }
    auto result = doc::ReadSettingsFile(bytes);
    if (auto* failure = std::get_if<doc::FileError>(&result)) {
        error = path + ": " + failure->what;
        return std::nullopt;
    }
    // The bytes are handed over only after the parse has used them and succeeded, so a failed load
    // leaves the caller's vector as it was.
    if (fileBytes != nullptr) {
        *fileBytes = std::move(bytes);
    }
    return std::get<doc::SettingsDocument>(std::move(result));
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
    // The text is UTF-8 in memory and CP949 in the file, so it is converted here; report bytes
    // that come from a file go straight to the function above and skip this conversion.
    return SaveSettingsDocumentWithReportBytes(path, model, record,
                                               doc::Utf8ToCp949(reportTextUtf8), error);
}

}  // namespace mzr::platform
