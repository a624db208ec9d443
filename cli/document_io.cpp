/*
 * Loads and saves settings documents for the commands and reports a failure on err under the
 * command's name, so that callers only test the result. SaveForCommand converts its report text to
 * CP949 and passes on to SaveForCommandWithReportBytes, which makes the one call that writes the
 * file.
 */
#include "document_io.h"

#include "doc/cp949.h"
#include "files/settings_document_file.h"
#include "files/whole_file.h"

namespace mzr::cli {

std::optional<doc::SettingsDocument> LoadForCommand(const std::string& command,
                                                    const std::string& path, std::ostream& err) {
    std::string error;
    auto document = platform::LoadSettingsDocument(path, error);
    // The command name comes without "mzr": "diff" gives "mzr diff: " and then the reason.
    if (!document) {
        err << "mzr " << command << ": " << error << "\n";
    }
    return document;
}

bool SaveForCommand(const std::string& command, const std::string& path,
                    const models::ModelDescription& model, const pages::SettingsRecord& record,
                    const std::string& reportTextUtf8, std::ostream& err) {
    // The converted bytes are a temporary that lives until this whole call has returned, so the
    // span over them stays valid while the file is written.
    return SaveForCommandWithReportBytes(command, path, model, record,
                                         doc::Utf8ToCp949(reportTextUtf8), err);
}

bool SaveForCommandWithReportBytes(const std::string& command, const std::string& path,
                                   const models::ModelDescription& model,
                                   const pages::SettingsRecord& record,
                                   std::span<const std::uint8_t> reportBytes, std::ostream& err) {
    std::string error;
    if (!platform::SaveSettingsDocumentWithReportBytes(path, model, record, reportBytes, error)) {
        err << "mzr " << command << ": " << platform::kSaveFailedText << " " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace mzr::cli
