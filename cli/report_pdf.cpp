#include "report_pdf.h"

#include <QDateTime>
#include <QFileInfo>

#include "files/file_name.h"
#include "print/report_printer.h"

namespace mzr::cli {

bool WriteReportPdf(const std::string& report, const std::string& settingsPath,
                    const std::string& pdfPath, std::string& error) {
    QString reason;
    if (!print::EnsureGuiApplication(reason)) {
        error = reason.toStdString();
        return false;
    }
    const print::ReportPrintJob job{
        QString::fromStdString(report),
        QFileInfo(platform::FileNameFromBytes(settingsPath)).fileName(),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
    };
    if (!print::ExportReportPdf(job, platform::FileNameFromBytes(pdfPath), reason)) {
        error = reason.toStdString();
        return false;
    }
    return true;
}

}  // namespace mzr::cli
