/*
 * Turns the C jobs handed in by the caller into print jobs and has them written as one PDF. The
 * entry function compares the ABI number before it reads any job, gets a QGuiApplication because
 * font work needs one, then converts and exports. Failures on this path return through one helper
 * as 0 with a bounded reason.
 */
#include "print/report_pdf_module.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/file_name.h"
#include "print/report_printer.h"

namespace {

// Copies at most errorSize - 1 bytes so that the NUL fits: a size of 8 takes seven. Without a
// buffer the reason is dropped, but the result is still 0.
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

extern "C" MZR_REPORT_PDF_EXPORT int mzr_write_report_pdf(int abi, const MzrReportPdfJob* jobs,
                                                          size_t jobCount, const char* pdfPath,
                                                          char* error, size_t errorSize) {
    if (abi != kMzrReportPdfAbi || jobs == nullptr || jobCount == 0 || pdfPath == nullptr) {
        return Fail(QStringLiteral("the PDF module belongs to another build of mzr"), error,
                    errorSize);
    }
    QString reason;
    if (!mzr::print::EnsureGuiApplication(reason)) {
        return Fail(reason, error, errorSize);
    }
    // One time of printing for every page, as one print run has.
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    std::vector<mzr::print::ReportPrintJob> printJobs;
    for (size_t i = 0; i < jobCount; ++i) {
        // The report is taken by its size and needs no NUL; the path is.
        printJobs.push_back({
            QString::fromUtf8(jobs[i].report, static_cast<qsizetype>(jobs[i].reportSize)),
            QFileInfo(mzr::platform::FileNameFromBytes(jobs[i].settingsPath)).fileName(),
            date,
        });
    }
    if (!mzr::print::ExportReportsPdf(printJobs, mzr::platform::FileNameFromBytes(pdfPath),
                                      reason)) {
        return Fail(reason, error, errorSize);
    }
    return 1;
}
