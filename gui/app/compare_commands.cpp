/*
 * Compares the Setting page's settings with those of a file or of the relay and shows the
 * differences in a dialog. Both commands first read the controls into the page model and stop if
 * that fails, then fetch the other side and hand both records to ShowDifferences. The dialog is
 * run by a function the caller passes in.
 */
#include "gui/app/compare_commands.h"

#include <QFileInfo>

#include "files/settings_document_file_qt.h"
#include "gui/app/compare_dialog.h"
#include "gui/comm/relay_read_back.h"
#include "gui/pages/setting_page.h"
#include "pages/settings_compare.h"
#include "ui/application_title.h"

namespace mzr::gui {
namespace {

// The dialog lives on the stack, so `runDialog` must not keep the reference after it returns. The
// dialog is shown even when no differences are found.
void ShowDifferences(pages::ComparedRecord ours, pages::ComparedRecord theirs,
                     const models::ModelDescription& model, const QString& otherTitle,
                     const DialogRun& runDialog, QWidget* parent) {
    const auto differences = pages::CompareSettings(model, ours, theirs);
    CCompareDialog dialog(differences, otherTitle, parent);
    runDialog(dialog);
}

}  // namespace

void CompareWithFile(CSettingPage& page, const QString& path, ui::UserInterface& ui,
                     const DialogRun& runDialog, QWidget* parent) {
    pages::SettingPageModel& model = page.pageModel();
    // The path is tested first, so an empty one ends the command before the controls are read.
    if (path.isEmpty() || !model.ReadControls()) {
        return;
    }
    QString error;
    const auto document = platform::LoadSettingsDocument(path, error);
    if (!document) {
        ui.ShowMessage(error.toStdString(), ui::kApplicationTitle, ui::MessageIcon::kExclamation);
        return;
    }
    // Models are compared by address, so the file's model must be the same description object as
    // the page's. A document without a model is refused here too, before its record is used.
    if (document->model != &model.Model()) {
        const std::string other =
            document->model != nullptr ? std::string(document->model->modelName) : "no model";
        ui.ShowMessage(QFileInfo(path).fileName().toStdString() + " holds " + other +
                           " settings; only settings of " + std::string(model.Model().modelName) +
                           " can be compared with this document.",
                       ui::kApplicationTitle, ui::MessageIcon::kExclamation);
        return;
    }
    ShowDifferences(pages::ToSend(model.Record()), pages::ToSend(document->record), model.Model(),
                    QFileInfo(path).fileName(), runDialog, parent);
}

void CompareWithRelay(CSettingPage& page, comm::Link& link,
                      const pages::TransactionContext& context, const DialogRun& runDialog,
                      QWidget* parent) {
    pages::SettingPageModel& model = page.pageModel();
    // Read before the link is used, so a value that is refused costs no exchange with the relay.
    if (!model.ReadControls()) {
        return;
    }
    const auto relay = ReadRelaySettings(model.Model(), link, context);
    // Called before the result is checked, so it also runs after a failed read.
    page.ReceiveReplies();
    if (!relay) {
        return;  // the transaction's own message has been shown
    }
    ShowDifferences(pages::ToSend(model.Record()), pages::HeldByRelay(relay->record), model.Model(),
                    QStringLiteral("Relay"), runDialog, parent);
}

}  // namespace mzr::gui
