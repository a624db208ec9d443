/*
 * Once a download has succeeded, this reads the relay back and compares its settings with the
 * record held by the Setting page. OnTransactionEnd drops the outcomes that need no verify and
 * queues Verify, which plans the link, reads, compares and reports through Tell. An as-left record
 * is written only when nothing differs and a folder is chosen. The switch and the folder live in
 * the settings store and are read again at each use, so a change counts from the next check on.
 * RecordFolderReady belongs before the download, since it can still stop it.
 */
#include "gui/app/download_verifier.h"

#include <QTimer>
#include <ctime>

#include "app/as_left_record.h"
#include "app/verify_plan.h"
#include "files/as_left_record_file.h"
#include "gui/comm/relay_read_back.h"
#include "gui/pages/setting_page.h"
#include "pages/relay_link_settings.h"
#include "pages/settings_compare.h"
#include "pages/slave_address_source.h"
#include "runtime/local_time.h"
#include "store/registry_keys.h"

namespace mzr::gui {
namespace {

constexpr const char* kVerifyCaption = "Verify";

// Every entry starts with a newline, so the text can follow directly on a heading. Group "G",
// label "L", ours 5 and theirs 6 give "\nG / L: 5 -> 6"; with an empty group the line starts at
// the label.
std::string DifferenceLines(const std::vector<pages::SettingDifference>& differences) {
    std::string lines;
    for (const pages::SettingDifference& difference : differences) {
        lines += "\n";
        if (!difference.group.empty()) {
            lines += std::string(difference.group) + " / ";
        }
        lines +=
            std::string(difference.label) + ": " + difference.ours + " -> " + difference.theirs;
    }
    return lines;
}

}  // namespace

DownloadVerifier::DownloadVerifier(Context context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {}

// A null page only clears the pointer, which Verify tests before it uses a page.
void DownloadVerifier::Watch(CSettingPage* page) {
    page_ = page;
    if (page_ != nullptr) {
        page_->transaction().SetObserver(this);
    }
}

bool DownloadVerifier::Enabled() const {
    // A value never stored reads as 0, so the verify is off until it is turned on, and no number
    // but 1 counts as on.
    return context_.store.ReadValue(store::kVerifyKey, store::kVerifyAfterDownloadValue, 0) == 1;
}

void DownloadVerifier::SetEnabled(bool enabled) {
    context_.store.WriteValue(store::kVerifyKey, store::kVerifyAfterDownloadValue, enabled ? 1 : 0);
}

std::string DownloadVerifier::RecordFolder() const {
    // A missing value and an empty one mean the same here: no record is kept.
    return context_.store.ReadText(store::kVerifyKey, store::kRecordFolderValue).value_or("");
}

void DownloadVerifier::SetRecordFolder(const std::string& folder) {
    context_.store.WriteText(store::kVerifyKey, store::kRecordFolderValue, folder);
}

bool DownloadVerifier::RecordFolderReady() {
    // The callback is tested before it is called because an empty std::function throws. With no
    // verify to follow there will be no record, so the folder does not matter.
    if (!Enabled() || (context_.autoDownloadStarted && context_.autoDownloadStarted())) {
        return true;
    }
    const std::string folder = RecordFolder();
    std::string error;
    // An empty folder ends the test before CheckRecordFolder runs; otherwise that call supplies
    // the reason shown below.
    if (folder.empty() || platform::CheckRecordFolder(folder, error)) {
        return true;
    }
    context_.ui.ShowMessage("Nothing was sent: " + error + ".", kVerifyCaption,
                            ui::MessageIcon::kStop);
    return false;
}

void DownloadVerifier::OnTransactionEnd(const pages::TransactionOutcome& outcome) {
    // The switch is read when the download ends, so turning it on while one is running still gets
    // that download verified.
    if (outcome.kind != pages::OutcomeKind::kSuccess ||
        outcome.step != pages::TransactionStep::kDownload || !Enabled() ||
        (context_.autoDownloadStarted && context_.autoDownloadStarted())) {
        return;
    }
    // After the transaction has finished with its own message, not inside it.
    QTimer::singleShot(0, this, &DownloadVerifier::Verify);
}

void DownloadVerifier::Verify() {
    // Verify runs from the event loop, and Watch may have been given null since the download
    // ended.
    if (page_ == nullptr) {
        return;
    }
    // This ending goes to the listener alone, without a message.
    if (!context_.link.IsOpen()) {
        Tell(false, "not done: the port closed after the download");
        return;
    }
    pages::SettingPageModel& page = page_->pageModel();
    const models::ModelDescription& model = page.Model();
    // What went to the relay: the download read the page back, snapped to the steps.
    const pages::SettingsRecord sent = page.Record();
    const int address = context_.store.ReadValue(store::kCommKey, store::kSlaveAddressValue,
                                                 store::kDefaultSlaveAddress);
    const int baud =
        context_.store.ReadValue(store::kCommKey, store::kBaudrateValue, store::kDefaultBaudrate);
    // The plan is made from the link settings in the record sent as well as the stored address and
    // baud, because the download may have changed how the relay is reached.
    const app::VerifyPlan plan =
        app::PlanVerify(pages::LinkSettingsOf(model, sent), address, baud, false);
    if (plan.kind == app::VerifyPlan::Kind::kSkip) {
        Tell(false, "skipped: " + plan.skipReason);
        context_.ui.ShowMessage("Verify skipped: " + plan.skipReason + ".", kVerifyCaption,
                                ui::MessageIcon::kExclamation);
        return;
    }
    // The read-back goes to the relay's new address without changing the stored one.
    pages::FixedSlaveAddress readBackAddress(plan.address);
    const auto relay = ReadRelaySettings(
        model, context_.link, {context_.session, readBackAddress, context_.ui, context_.inputLock});
    // This comes before the result is tested, so it happens after a failed read-back too.
    page_->ReceiveReplies();
    if (!relay) {
        Tell(false, "the relay's settings could not be read back");
        return;  // the upload's own message has been shown
    }
    // `sent` is a copy taken before the read-back, so nothing the read does to the page can alter
    // this side. Each record goes through its own conversion first, ToSend for ours and
    // HeldByRelay for the relay's.
    const auto differences =
        pages::CompareSettings(model, pages::ToSend(sent), pages::HeldByRelay(relay->record));
    if (!differences.empty()) {
        // The listener gets everything on one line, while the message below puts each difference
        // on its own line.
        std::string found = std::to_string(differences.size()) + " setting(s) differ:";
        for (const pages::SettingDifference& difference : differences) {
            found += " " + std::string(difference.label) + " " + difference.ours + " -> " +
                     difference.theirs + ";";
        }
        // At least one difference was added, so the last character is its semicolon: " A 1 -> 2; B
        // 3 -> 4;" loses only the final one.
        found.pop_back();
        Tell(false, found);
        context_.ui.ShowMessage("The relay reads back " + std::to_string(differences.size()) +
                                    " setting(s) other than written (written -> read back):" +
                                    DifferenceLines(differences),
                                kVerifyCaption, ui::MessageIcon::kStop);
        return;
    }
    std::string text = "Verified: the relay reads back the settings written.";
    std::string result = "ok";
    if (const std::string folder = RecordFolder(); !folder.empty()) {
        app::AsLeftRecord record;
        record.localTime = LocalTimeNow();
        record.port = context_.portName ? context_.portName() : std::string();
        // Both addresses are recorded: the stored one, and the one the read-back used, which
        // differs when the download moved the relay.
        record.address = address;
        record.readBackAddress = plan.address;
        record.baud = plan.baud;
        record.model = relay->model;
        record.firmware = relay->firmware;
        // Model and firmware above are as the relay reported them; this name comes from the
        // description the page works with.
        record.catalogueModel = std::string(model.modelName);
        // The window downloads what its Setting page shows, which a saved file need not hold.
        record.settingsFile = (context_.documentTitle ? context_.documentTitle() : "") +
                              (context_.documentModified && context_.documentModified()
                                   ? " (changed since it was saved)"
                                   : "");
        if (context_.documentFileSha256) {
            record.settingsSha256 = context_.documentFileSha256();
        }
        record.reportText = relay->reportText;
        std::string error;
        const auto written = platform::WriteAsLeftRecord(folder, record, error);
        // `written` holds the record's location on success; when it is empty, `error` has the
        // reason.
        text +=
            written ? "\nAs-left record: " + *written : "\nThe record was not written: " + error;
        result +=
            written ? "; as-left record: " + *written : "; the record was not written: " + error;
    }
    // A record that could not be written does not change the verdict, because the settings were
    // compared and found equal. The failure is only added to the text.
    Tell(true, result);
    context_.ui.ShowMessage(text, kVerifyCaption, ui::MessageIcon::kInformation);
}

}  // namespace mzr::gui
