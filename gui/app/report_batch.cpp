/*
 * Builds the reports of several settings files and sends them together to one PDF or one printer.
 * ExportPdf and Print both ask for the files first and get their pages from JobsOf, which gives
 * either a job for every file or nothing. Dialogs go through replaceable functions, while failures
 * are shown through ui_. A cancelled dialog ends the run silently.
 */
#include "gui/app/report_batch.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "app/document_texts.h"
#include "files/file_name.h"
#include "files/report_header_file.h"
#include "files/settings_document_file_qt.h"
#include "gui/app/file_dialog_start.h"
#include "pages/settings_report.h"
#include "runtime/local_time.h"
#include "ui/application_title.h"
#include "ui/user_interface.h"

namespace mzr::gui {
namespace {

constexpr const char* kExportFailedText = "Report PDF could not be saved!   ";
constexpr const char* kExportCaption = "Export PDF";
constexpr const char* kPrintFailedText = "Report could not be printed!   ";
constexpr const char* kPrintCaption = "Print";
constexpr const char* kPdfFilter = "PDF (*.pdf)";
constexpr const char* kSuggestedName = "reports.pdf";

}  // namespace

// Keeps references to the session and the user interface, so both must outlive this object. The
// default dialogs open over dialogParent, which as the QObject parent also deletes this object.
ReportBatch::ReportBatch(const app::Session& session, ui::UserInterface& ui, QWidget* dialogParent)
    : QObject(dialogParent),
      session_(session),
      ui_(ui),
      chooseFiles_([dialogParent](const QString& folder) {
          return QFileDialog::getOpenFileNames(dialogParent, QStringLiteral("Reports of files"),
                                               folder, QString::fromUtf8(app::kDocumentFilter));
      }),
      choosePdfFile_([dialogParent](const QString& suggestedPath) {
          // A dialog object rather than the static getSaveFileName, which has no way to set a
          // default suffix: here a typed "summary" comes back as "summary.pdf".
          QFileDialog dialog(dialogParent);
          dialog.setAcceptMode(QFileDialog::AcceptSave);
          dialog.setNameFilter(QString::fromUtf8(kPdfFilter));
          dialog.setDefaultSuffix(QStringLiteral("pdf"));
          dialog.selectFile(suggestedPath);
          return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                     ? dialog.selectedFiles().front()
                     : QString();
      }),
      runPrintDialog_([dialogParent](QPrinter& printer) {
          QPrintDialog dialog(&printer, dialogParent);
          return dialog.exec() == QDialog::Accepted;
      }) {}

// Stops at the first file that fails and drops the jobs already built, so a batch is never
// exported or printed with a report left out. Jobs keep the order of `paths`.
std::optional<std::vector<print::ReportPrintJob>> ReportBatch::JobsOf(const QStringList& paths) {
    // One time of printing on every page, as one print run has.
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    std::vector<print::ReportPrintJob> jobs;
    for (const QString& path : paths) {
        QString error;
        const auto document = platform::LoadSettingsDocument(path, error);
        std::string headerError;
        // The header is looked for only when the settings file itself has read.
        const auto header =
            document ? platform::LoadReportHeader(platform::FileNameToBytes(path), headerError)
                     : std::nullopt;
        if (!document || document->model == nullptr || !header) {
            // The reasons are tried in the order of loading: the read error, then a missing model,
            // then the header's error. Each later test relies on the earlier one having passed, as
            // document->model may be used only when there is a document.
            const std::string why =
                !document ? error.toStdString()
                : document->model == nullptr
                    ? QFileInfo(path).fileName().toStdString() + " holds no model's settings"
                    : headerError;
            ui_.ShowMessage(ui::Message{app::kOpenFailedText, ui::kApplicationTitle,
                                        ui::MessageIcon::kExclamation, why});
            return std::nullopt;
        }
        jobs.push_back({QString::fromStdString(pages::BuildSettingsReport(
                            *document->model, document->record, *header, LocalTimeNow())),
                        QFileInfo(path).fileName(), date});
    }
    return jobs;
}

void ReportBatch::ExportPdf() {
    const QStringList paths = chooseFiles_ ? chooseFiles_(DocumentFolder(session_)) : QStringList();
    if (paths.isEmpty()) {
        return;
    }
    // Suggests a name beside the first chosen file: for /a/b/one.x it is /a/b/reports.pdf,
    // whatever folders the other files are in.
    const QString suggested =
        QFileInfo(paths.front()).dir().filePath(QString::fromLatin1(kSuggestedName));
    const QString pdf = choosePdfFile_ ? choosePdfFile_(suggested) : QString();
    if (pdf.isEmpty()) {
        return;
    }
    // The files are read only after both dialogs, so cancelling either one costs no loading and
    // shows no message about a bad file.
    const auto jobs = JobsOf(paths);
    if (!jobs) {
        return;
    }
    QString error;
    if (!print::ExportReportsPdf(*jobs, pdf, error)) {
        ui_.ShowMessage(ui::Message{kExportFailedText, kExportCaption, ui::MessageIcon::kStop,
                                    error.toStdString()});
    }
}

void ReportBatch::Print() {
    const QStringList paths = chooseFiles_ ? chooseFiles_(DocumentFolder(session_)) : QStringList();
    if (paths.isEmpty()) {
        return;
    }
    // Unlike the export, this reads the files before its second dialog, so the print dialog
    // appears only when every report is ready.
    const auto jobs = JobsOf(paths);
    if (!jobs) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog runs, so that it starts from this layout and what the user changes
    // there is not overwritten.
    print::UseReportPageLayout(printer);
    printer.setDocName(QString::fromLatin1(kSuggestedName));
    // A runner that is not set counts as Cancel, as an unset file chooser does.
    if (!runPrintDialog_ || !runPrintDialog_(printer)) {
        return;
    }
    // A result of 0 is taken as failure, and the message names the printer chosen in the dialog as
    // its detail.
    if (print::PaintReports(printer, *jobs) == 0) {
        ui_.ShowMessage(ui::Message{kPrintFailedText, kPrintCaption, ui::MessageIcon::kStop,
                                    printer.printerName().toStdString()});
    }
}

}  // namespace mzr::gui
