#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "models/model_description.h"

class QLabel;
class QPrintPreviewDialog;
class QPrinter;

namespace mzr::app {
class Session;
}
namespace mzr::ui {
class UserInterface;
}

namespace mzr::gui {

class CReportPage;
class ReportHeaderDialog;

// The Report page's "Header...", "Print Preview...", "Print..." and "Export PDF..." buttons:
// the document's report header, and the shown text, the user's edits included, previewed, on
// paper through the print dialog or into a PDF file, laid out as `mzr report --pdf` lays it
// out. The dialogs are seams, so that offscreen tests answer them.
class ReportOutputBar : public QWidget {
    Q_OBJECT

  public:
    // The PDF's path for a suggested one (the suggested name in the document's folder, or the
    // name alone while the document has no file); empty on Cancel.
    using PdfFileChooser = std::function<QString(const QString& suggestedPath)>;
    // Shows the print dialog for `printer`; true when the user chose to print.
    using PrintDialogRunner = std::function<bool(QPrinter& printer)>;
    // Shows the preview (modal, as its exec does); it paints through its paintRequested.
    using PreviewRunner = std::function<void(QPrintPreviewDialog& dialog)>;
    // Shows the header dialog; true when the user took it with OK.
    using HeaderDialogRunner = std::function<bool(ReportHeaderDialog& dialog)>;

    ReportOutputBar(const CReportPage& page, const models::ModelDescription& model,
                    app::Session& session, ui::UserInterface& ui, QWidget* parent = nullptr);

    void SetPdfFileChooser(PdfFileChooser chooser) { choosePdfFile_ = std::move(chooser); }
    void SetPrintDialogRunner(PrintDialogRunner runner) { runPrintDialog_ = std::move(runner); }
    void SetPreviewRunner(PreviewRunner runner) { runPreview_ = std::move(runner); }
    void SetHeaderDialogRunner(HeaderDialogRunner runner) { runHeaderDialog_ = std::move(runner); }

    void OnPrint();
    void OnPrintPreview();
    void OnExportPdf();
    // The header into the session and, while the document has a file, beside that file at
    // once; an untitled document's header goes beside the file it is first saved as.
    void OnEditHeader();
    // Why the header beside the document's file was not read, under the buttons; hidden when
    // it was (or there is none).
    void ShowHeaderProblem();
    QLabel* headerProblemLabel() const { return headerProblem_; }

    // "MZR-AB01 feeder 3.pdf" for the document "feeder 3.mzr".
    QString SuggestedPdfName() const;

  signals:
    // A new header was taken: the report is to be built again with it.
    void headerChanged();

  private:
    const CReportPage& page_;
    const models::ModelDescription& model_;
    app::Session& session_;
    ui::UserInterface& ui_;
    QLabel* headerProblem_ = nullptr;
    PdfFileChooser choosePdfFile_;
    PrintDialogRunner runPrintDialog_;
    PreviewRunner runPreview_;
    HeaderDialogRunner runHeaderDialog_;
};

}  // namespace mzr::gui
