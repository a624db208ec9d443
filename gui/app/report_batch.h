#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "print/report_printer.h"

class QPrinter;
class QWidget;

namespace mzr::app {
class Session;
}
namespace mzr::ui {
class UserInterface;
}

namespace mzr::gui {

// File > "Export PDF of several files..." and "Print several files...": the reports of the
// chosen settings files as their files hold them (each with the header kept beside it), one
// after the other, each from a new page, into one PDF or one print run. The dialogs are seams,
// so that offscreen tests answer them.
class ReportBatch : public QObject {
    Q_OBJECT

  public:
    // The settings files to report on, starting in `folder`; none on Cancel.
    using FilesChooser = std::function<QStringList(const QString& folder)>;
    // The PDF's path for a suggested one; empty on Cancel.
    using PdfFileChooser = std::function<QString(const QString& suggestedPath)>;
    // Shows the print dialog for `printer`; true when the user chose to print.
    using PrintDialogRunner = std::function<bool(QPrinter& printer)>;

    ReportBatch(const app::Session& session, ui::UserInterface& ui, QWidget* dialogParent);

    void SetFilesChooser(FilesChooser chooser) { chooseFiles_ = std::move(chooser); }
    void SetPdfFileChooser(PdfFileChooser chooser) { choosePdfFile_ = std::move(chooser); }
    void SetPrintDialogRunner(PrintDialogRunner runner) { runPrintDialog_ = std::move(runner); }

    void ExportPdf();
    void Print();

    // The reports of `paths`, headed by each file's name; none, with a message naming the file
    // that did not read (its header file included), when one of them cannot be reported.
    std::optional<std::vector<print::ReportPrintJob>> JobsOf(const QStringList& paths);

  private:
    const app::Session& session_;
    ui::UserInterface& ui_;
    FilesChooser chooseFiles_;
    PdfFileChooser choosePdfFile_;
    PrintDialogRunner runPrintDialog_;
};

}  // namespace mzr::gui
