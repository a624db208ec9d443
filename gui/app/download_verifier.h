#pragma once

#include <QObject>
#include <functional>

#include "comm/link.h"
#include "pages/input_lock.h"
#include "pages/transaction_outcome.h"
#include "store/settings_store.h"
#include "ui/user_interface.h"

namespace mzr::comm {
struct CommSession;
}

namespace mzr::gui {

class CSettingPage;

// "Verify after download": when the user has turned it on, a download the relay echoed is read
// back (at the address the download gave the relay) and compared with what was written; the
// result is a message, and with a record folder chosen an as-left record is written. Never in
// the production mode, whose exit code 18 keeps its meaning.
class DownloadVerifier final : public QObject, public pages::TransactionObserver {
    Q_OBJECT

  public:
    struct Context {
        comm::Link& link;
        comm::CommSession& session;
        store::SettingsStore& store;
        ui::UserInterface& ui;
        pages::InputLock& inputLock;
        // The port as the user sees it ("COM3", a device path), for the record.
        std::function<std::string()> portName;
        // The document's title and whether it has changed since it was saved, for the record,
        // and the SHA-256 of its saved file while the document holds exactly what it holds
        // (empty otherwise).
        std::function<std::string()> documentTitle;
        std::function<bool()> documentModified;
        std::function<std::string()> documentFileSha256;
        // Whether the production mode's download is running.
        std::function<bool()> autoDownloadStarted;
    };

    DownloadVerifier(Context context, QObject* parent = nullptr);

    // Told how each verify ended: whether the relay holds what was written, and in a few words
    // what was found ("ok; as-left record: /r/x.txt", "2 settings differ: ...", "skipped: ...").
    using VerifyListener = std::function<void(bool verified, const std::string& result)>;
    void SetVerifyListener(VerifyListener listener) { verifyListener_ = std::move(listener); }

    // The Setting page whose downloads are verified; none while no model's view is shown.
    void Watch(CSettingPage* page);

    bool Enabled() const;
    void SetEnabled(bool enabled);
    // Empty: no record.
    std::string RecordFolder() const;
    void SetRecordFolder(const std::string& folder);

    // Before a download is started: false, with the reason shown, when a verified download's
    // record would have nowhere to go (the folder missing, not a folder, read-only or full),
    // so that the relay is not written only to find its record cannot be kept.
    bool RecordFolderReady();

    void OnTransactionEnd(const pages::TransactionOutcome& outcome) override;
    // The read-back and the compare, after the download's own message.
    void Verify();

  private:
    void Tell(bool verified, const std::string& result) const {
        if (verifyListener_) {
            verifyListener_(verified, result);
        }
    }

    Context context_;
    CSettingPage* page_ = nullptr;
    VerifyListener verifyListener_;
};

}  // namespace mzr::gui
