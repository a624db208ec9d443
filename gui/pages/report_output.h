#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "models/model_description.h"

class QPrinter;

namespace mzr::app {
class Session;
}
namespace mzr::ui {
class UserInterface;
}

namespace mzr::gui {

class CReportPage;

// The Report page's "Print..." and "Export PDF..." buttons: the shown text, the user's edits
// included, on paper through the print dialog or into a PDF file, laid out as
// `mzr report --pdf` lays it out. The dialogs are seams, so that offscreen tests answer them.
class ReportOutputBar : public QWidget {
    Q_OBJECT

  public:
    // The PDF's path for a suggested one (the suggested name in the document's folder, or the
    // name alone while the document has no file); empty on Cancel.
    using PdfFileChooser = std::function<QString(const QString& suggestedPath)>;
    // Shows the print dialog for `printer`; true when the user chose to print.
    using PrintDialogRunner = std::function<bool(QPrinter& printer)>;

    ReportOutputBar(const CReportPage& page, const models::ModelDescription& model,
                    const app::Session& session, ui::UserInterface& ui, QWidget* parent = nullptr);

    void SetPdfFileChooser(PdfFileChooser chooser) { choosePdfFile_ = std::move(chooser); }
    void SetPrintDialogRunner(PrintDialogRunner runner) { runPrintDialog_ = std::move(runner); }

    void OnPrint();
    void OnExportPdf();

    // "MZR-AB01 feeder 3.pdf" for the document "feeder 3.mzr".
    QString SuggestedPdfName() const;

  private:
    const CReportPage& page_;
    const models::ModelDescription& model_;
    const app::Session& session_;
    ui::UserInterface& ui_;
    PdfFileChooser choosePdfFile_;
    PrintDialogRunner runPrintDialog_;
};

}  // namespace mzr::gui
