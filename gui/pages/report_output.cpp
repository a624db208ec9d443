/*
 * Sends the text of a report page to a printer, a preview or a PDF file, and edits the header that
 * belongs to it. All three outputs go through JobOf, which collects text, title and time at the
 * moment of the call, and hand the job to the print functions. Each dialog runs through a
 * replaceable function member; an empty one acts like Cancel. Editing the header does not touch
 * the shown text: the new header goes to the session and headerChanged tells the listener to
 * rebuild. The page, model, session and user interface are held by reference and must outlive the
 * bar.
 */
#include "gui/pages/report_output.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include "app/session.h"
#include "app/shell_texts.h"
#include "files/report_header_file.h"
#include "gui/app/file_dialog_start.h"
#include "gui/pages/report_header_dialog.h"
#include "gui/pages/report_page.h"
#include "pages/report_print.h"
#include "print/report_printer.h"
#include "ui/user_interface.h"

namespace mzr::gui {
namespace {

constexpr const char* kPdfFilter = "PDF (*.pdf)";
constexpr const char* kExportFailedText = "Report PDF could not be saved!   ";
constexpr const char* kExportCaption = "Export PDF";
constexpr const char* kPrintFailedText = "Report could not be printed!   ";
constexpr const char* kPrintCaption = "Print";
constexpr const char* kHeaderFailedText = "Report header could not be saved!   ";
constexpr const char* kHeaderCaption = "Report header";

// What the box shows now, headed by the document's title and the time of printing.
print::ReportPrintJob JobOf(const CReportPage& page, const app::Session& session) {
    // The time is local and cut to the minute. It is read at each call, so a preview and a later
    // print of the same text can carry different times.
    return {page.text(), QString::fromStdString(session.document().title()),
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))};
}

}  // namespace

// The working dialogs are installed here as defaults, so the setters are needed only to replace
// them. The file and print runners capture this to make the bar their dialog's parent.
ReportOutputBar::ReportOutputBar(const CReportPage& page, const models::ModelDescription& model,
                                 app::Session& session, ui::UserInterface& ui, QWidget* parent)
    : QWidget(parent),
      page_(page),
      model_(model),
      session_(session),
      ui_(ui),
      choosePdfFile_([this](const QString& suggestedName) {
          QFileDialog dialog(this);
          dialog.setAcceptMode(QFileDialog::AcceptSave);
          dialog.setNameFilter(QString::fromUtf8(kPdfFilter));
          // Added to a name typed without a suffix: "feeder 3" is saved as "feeder 3.pdf".
          dialog.setDefaultSuffix(QStringLiteral("pdf"));
          dialog.selectFile(suggestedName);
          return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                     ? dialog.selectedFiles().front()
                     : QString();
      }),
      runPrintDialog_([this](QPrinter& printer) {
          QPrintDialog dialog(&printer, this);
          return dialog.exec() == QDialog::Accepted;
      }),
      runPreview_([](QPrintPreviewDialog& dialog) { dialog.exec(); }),
      runHeaderDialog_(
          [](ReportHeaderDialog& dialog) { return dialog.exec() == QDialog::Accepted; }) {
    auto* header = new QPushButton(QStringLiteral("Header..."), this);
    header->setObjectName(QStringLiteral("reportHeader"));
    auto* preview = new QPushButton(QStringLiteral("Print Preview..."), this);
    preview->setObjectName(QStringLiteral("reportPreview"));
    auto* print = new QPushButton(QStringLiteral("Print..."), this);
    print->setObjectName(QStringLiteral("reportPrint"));
    auto* exportPdf = new QPushButton(QStringLiteral("Export PDF..."), this);
    exportPdf->setObjectName(QStringLiteral("reportExportPdf"));
    headerProblem_ = new QLabel(this);
    headerProblem_->setObjectName(QStringLiteral("reportHeaderProblem"));
    headerProblem_->setStyleSheet(QStringLiteral("color: #b00000"));
    // Keeps a message with characters such as < from being taken for rich text.
    headerProblem_->setTextFormat(Qt::PlainText);
    headerProblem_->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header);
    // While shown, the label gets the spare width, with stretch 1 against the spacer's 0; while it
    // is hidden the spacer takes that width, so the three output buttons stay at the right.
    layout->addWidget(headerProblem_, 1);
    layout->addStretch();
    layout->addWidget(preview);
    layout->addWidget(print);
    layout->addWidget(exportPdf);
    connect(header, &QPushButton::clicked, this, &ReportOutputBar::OnEditHeader);
    connect(preview, &QPushButton::clicked, this, &ReportOutputBar::OnPrintPreview);
    connect(print, &QPushButton::clicked, this, &ReportOutputBar::OnPrint);
    connect(exportPdf, &QPushButton::clicked, this, &ReportOutputBar::OnExportPdf);
}

// The same name serves as the suggested file, the print job's document name and part of the
// preview's title.
QString ReportOutputBar::SuggestedPdfName() const {
    return QString::fromStdString(pages::SuggestedReportFileName(
        model_.modelName, session_.document().title(), app::kUntitledTitle, ".pdf"));
}

void ReportOutputBar::OnPrint() {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that what the user picks there comes last and is kept.
    print::UseReportPageLayout(printer);
    printer.setDocName(SuggestedPdfName());
    if (!runPrintDialog_ || !runPrintDialog_(printer)) {
        return;
    }
    // The job is built only after the dialog was accepted, so its time is that of printing. A
    // result of 0 is treated as failure and reported with the printer's name.
    if (print::PaintReport(printer, JobOf(page_, session_)) == 0) {
        ui_.ShowMessage(ui::Message{kPrintFailedText, kPrintCaption, ui::MessageIcon::kStop,
                                    printer.printerName().toStdString()});
    }
}

void ReportOutputBar::OnPrintPreview() {
    QPrinter printer(QPrinter::HighResolution);
    print::UseReportPageLayout(printer);
    printer.setDocName(SuggestedPdfName());
    // The text and the time of printing as the preview opened; printing from it prints them.
    const print::ReportPrintJob job = JobOf(page_, session_);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("reportPreviewDialog"));
    dialog.setWindowTitle(QStringLiteral("Print Preview - %1").arg(SuggestedPdfName()));
    // The signal comes again whenever the preview must be laid out anew, for example after a
    // change of paper, and each time the same job is painted. The lambda holds the job by
    // reference, which works because job is declared before the dialog and so outlives it.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&job](QPrinter* target) { print::PaintReport(*target, job); });
    if (runPreview_) {
        runPreview_(dialog);
    }
}

void ReportOutputBar::OnEditHeader() {
    ReportHeaderDialog dialog(session_.reportHeader(), this);
    if (!runHeaderDialog_ || !runHeaderDialog_(dialog)) {
        return;
    }
    const pages::ReportHeader header = dialog.Header();
    // The session gets the header before the file is written: if the save fails, the user sees the
    // message but the report can still be built with the new header.
    session_.SetReportHeader(header);
    // An empty path covers both a session without document commands and a document without a file;
    // nothing is written then and no message appears.
    const std::string path =
        session_.documentCommands() != nullptr ? session_.documentCommands()->PathName() : "";
    std::string error;
    if (!path.empty() && !platform::SaveReportHeader(path, header, error)) {
        ui_.ShowMessage(
            ui::Message{kHeaderFailedText, kHeaderCaption, ui::MessageIcon::kStop, error});
    }
    ShowHeaderProblem();
    // Emitted after every OK, also when no field was changed or the save failed.
    emit headerChanged();
}

// The label only mirrors the session's problem text at the time of the call, so this must be
// called again whenever that text may have changed.
void ReportOutputBar::ShowHeaderProblem() {
    const QString problem = QString::fromStdString(session_.reportHeaderProblem());
    headerProblem_->setText(problem);
    headerProblem_->setToolTip(problem);
    headerProblem_->setVisible(!problem.isEmpty());
}

void ReportOutputBar::OnExportPdf() {
    // The chooser gets the suggestion already placed in the document's folder. A missing chooser
    // and Cancel both give an empty path, which ends the export without a message.
    const QString path =
        choosePdfFile_ ? choosePdfFile_(InDocumentFolder(session_, SuggestedPdfName())) : QString();
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!print::ExportReportPdf(JobOf(page_, session_), path, error)) {
        ui_.ShowMessage(ui::Message{kExportFailedText, kExportCaption, ui::MessageIcon::kStop,
                                    error.toStdString()});
    }
}

}  // namespace mzr::gui
