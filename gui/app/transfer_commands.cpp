/*
 * Gates and starts the commands, leaving the work itself to the session, the pages, the compare
 * functions, the verifier and the report batch. The transfer, fault, compare and report save
 * commands first pass MayStart, which puts a fresh picture of the port and view to the core's
 * rule. Download and upload then take the mouse capture before the session starts, and give it
 * back here only when the start is refused. The record folder and the reports of several files
 * skip that rule.
 */
#include "gui/app/transfer_commands.h"

#include <QFile>
#include <QFileDialog>
#include <QPushButton>

#include "app/document_texts.h"
#include "app/session.h"
#include "app/shell_texts.h"
#include "app/stored_address_source.h"
#include "gui/app/compare_commands.h"
#include "gui/app/download_verifier.h"
#include "gui/app/file_dialog_start.h"
#include "gui/app/report_batch.h"
#include "gui/app/shell_log.h"
#include "gui/app/translation.h"
#include "gui/pages/mouse_capture.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/report_page.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_page.h"
#include "pages/report_file.h"
#include "pages/report_print.h"
#include "serial/modbus_lxr.h"
#include "ui/user_interface.h"

namespace mzr::gui {

using T = app::TransferCommand;

// The parameter is moved from at once, so the body reads context_ only. The lambdas capture the
// session and the comm object themselves, not the local names, and stay valid after the
// constructor as long as those objects live.
TransferCommands::TransferCommands(Context context) : context_(std::move(context)) {
    app::Session& session = context_.session;
    platform::CModbusLxr& comm = context_.comm;
    reportBatch_ = new ReportBatch(session, context_.ui, context_.parent);
    verifier_ = new DownloadVerifier(
        {comm.channel(), comm.session(), context_.store, context_.ui, context_.capture,
         [&comm] { return comm.channel().PortName(); },
         [&session] { return session.document().title(); },
         [&session] {
             const app::DocumentCommands* document = session.documentCommands();
             // Two ways to differ from the file: marked modified, or a saved file exists but no
             // hash comes back for it. The second catches edits that never set the mark. An
             // unmodified document without a saved file gives false.
             return session.document().IsModified() ||
                    (session.document().HasSavedFile() &&
                     (document == nullptr || document->UnchangedFileSha256().empty()));
         },
         [&session] {
             const app::DocumentCommands* document = session.documentCommands();
             return document != nullptr ? document->UnchangedFileSha256() : std::string();
         },
         context_.productionMode},
        context_.parent);
}

// The state is gathered anew on each call, as the port, view and page can change between commands.
// Without a view the page fields keep their defaults.
bool TransferCommands::MayStart(app::TransferCommand command) const {
    app::TransferState state;
    state.portOpen = context_.portOpen();
    if (const CRelayView* view = context_.relayView()) {
        state.hasRelayView = true;
        state.hasSettingPage = view->settingPage() != nullptr;
        state.activePage = view->activePage();
    }
    return app::MayStart(command, state);
}

void TransferCommands::OnDownload() {
    // The record folder is asked only then: asking says what is wrong with it.
    if (!MayStart(T::kDownload) || !verifier_->RecordFolderReady()) {
        return;
    }
    // The capture is released by the transaction when it ends.
    context_.capture.Acquire();
    // False means no transaction began, so nothing else would release the capture taken above.
    if (!context_.session.StartDownload()) {
        context_.capture.Release();
        qCInfo(lcShell) << "PC -> Relay: no Setting page in the view of type"
                        << context_.session.relayType();
    }
}

void TransferCommands::OnUpload() {
    if (!MayStart(T::kUpload)) {
        return;
    }
    context_.capture.Acquire();
    // The capture changes hands as in OnDownload, but no record folder is needed here.
    if (!context_.session.StartUpload()) {
        context_.capture.Release();
        qCInfo(lcShell) << "Relay -> PC: no Setting page in the view of type"
                        << context_.session.relayType();
    }
}

void TransferCommands::OnReadFault() {
    // The view is used below without a null check, so the rule must refuse this command when there
    // is none.
    if (!MayStart(T::kReadFault)) {
        return;
    }
    // As the button's click: nothing while the button is disabled (a transaction runs).
    context_.relayView()->statusPage()->readButton()->click();
}

void TransferCommands::OnCompareWithFile() {
    if (!MayStart(T::kCompareWithFile)) {
        return;
    }
    // The file is chosen before the compare is entered, so a Cancel reaches it as an empty path.
    CompareWithFile(
        *context_.relayView()->settingPage(),
        context_.chooseCompareFile(Tr(app::kDocumentFilter), DocumentFolder(context_.session)),
        context_.ui, context_.runDialog, context_.parent);
}

void TransferCommands::OnCompareWithRelay() {
    if (!MayStart(T::kCompareWithRelay)) {
        return;
    }
    // The capture is handed over without being acquired here, unlike in a download or upload.
    CompareWithRelay(*context_.relayView()->settingPage(), context_.comm.channel(),
                     {context_.comm.session(), context_.address, context_.ui, context_.capture},
                     context_.runDialog, context_.parent);
}

void TransferCommands::OnRecordFolder() {
    // Cancel keeps the folder as it was.
    const QString folder =
        QFileDialog::getExistingDirectory(context_.parent, QStringLiteral("As-left record folder"),
                                          QString::fromStdString(verifier_->RecordFolder()));
    if (!folder.isEmpty()) {
        verifier_->SetRecordFolder(QFile::encodeName(folder).toStdString());
    }
}

void TransferCommands::OnReportSave() {
    if (!MayStart(T::kReportSave)) {
        return;
    }
    CRelayView* view = context_.relayView();
    // "MZR-A01 plant.txt" beside plant.mzr, named as the PDF export names its file.
    const QString suggested = InDocumentFolder(
        context_.session, QString::fromStdString(pages::SuggestedReportFileName(
                              view->model().modelName, context_.session.document().title(),
                              app::kUntitledTitle, ".txt")));
    const QString path = context_.chooseSaveFile(Tr(pages::kReportFileFilter),
                                                 Tr(pages::kReportDefaultSuffix), suggested);
    // Cancel ends the command before anything is written.
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!view->reportPage()->SaveTo(path, error)) {
        const pages::MessageText& failed = pages::kReportSaveFailed;
        // The reason names the file already: "cannot write PATH: No space left on device".
        context_.ui.ShowMessage(ui::Message{std::string(failed.text), std::string(failed.caption),
                                            failed.icon, error.toStdString()});
    }
}

// No MayStart: the reports come from chosen files, not from the current view or the port.
void TransferCommands::OnExportReportsPdf() {
    reportBatch_->ExportPdf();
}

void TransferCommands::OnPrintReports() {
    reportBatch_->Print();
}

}  // namespace mzr::gui
