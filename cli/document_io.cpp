#include "document_io.h"

#include "files/atomic_file.h"
#include "files/settings_document_file.h"

namespace mzr::cli {

std::optional<doc::SettingsDocument> LoadForCommand(const std::string& command,
                                                    const std::string& path, std::ostream& err) {
    QString error;
    auto document = platform::LoadSettingsDocument(QString::fromLocal8Bit(path), error);
    if (!document) {
        err << "mzr " << command << ": " << error.toLocal8Bit().toStdString() << "\n";
    }
    return document;
}

bool SaveForCommand(const std::string& command, const std::string& path,
                    const models::ModelDescription& model, const pages::SettingsRecord& record,
                    const std::string& reportTextUtf8, std::ostream& err) {
    QString error;
    if (!platform::SaveSettingsDocument(QString::fromLocal8Bit(path), model, record, reportTextUtf8,
                                        error)) {
        err << "mzr " << command << ": " << platform::kSaveFailedText << " "
            << error.toLocal8Bit().toStdString() << "\n";
        return false;
    }
    return true;
}

}  // namespace mzr::cli
