/*
 * Exports one C function that turns a report job into a PDF file. It checks the ABI number, makes
 * sure a GUI application exists, converts the job's raw bytes to Qt strings and hands them to the
 * report printer; a failure at any step leaves through Fail.
 */
#include "print/report_pdf_module.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstring>
#include <string>

#include "files/file_name.h"
#include "print/report_printer.h"

namespace {

// Returns 0 so that a caller can return its result directly. The text is cut to leave room for the
// terminator: an errorSize of 8 keeps 7 bytes.
int Fail(const QString& reason, char* error, size_t errorSize) {
    if (error != nullptr && errorSize > 0) {
        const std::string text = reason.toStdString();
        const size_t length = std::min(text.size(), errorSize - 1);
        std::memcpy(error, text.data(), length);
        error[length] = '\0';
    }
    return 0;
}

}  // namespace

extern "C" MZR_REPORT_PDF_EXPORT int mzr_write_report_pdf(int abi, const MzrReportPdfJob* job,
                                                          char* error, size_t errorSize) {
    // Comes before any field of the job is read, as another ABI may lay the struct out
    // differently.
    if (abi != kMzrReportPdfAbi || job == nullptr) {
        return Fail(QStringLiteral("the PDF module belongs to another build of mzr"), error,
                    errorSize);
    }
    QString reason;
    if (!mzr::print::EnsureGuiApplication(reason)) {
        return Fail(reason, error, errorSize);
    }
    const mzr::print::ReportPrintJob printJob{
        QString::fromUtf8(job->report, static_cast<qsizetype>(job->reportSize)),
        QFileInfo(mzr::platform::FileNameFromBytes(job->settingsPath)).fileName(),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
    };
    if (!mzr::print::ExportReportPdf(printJob, mzr::platform::FileNameFromBytes(job->pdfPath),
                                     reason)) {
        return Fail(reason, error, errorSize);
    }
    return 1;
}
