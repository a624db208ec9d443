/*
 * Connects the activity log to the window: it supplies callbacks that describe the current state,
 * and hooks two recorders into the pages of a relay view. The callbacks read connection, store,
 * session and view when they are called, not when they are built. ActivityRecording owns the file,
 * the log and both recorders, and Watch attaches them to a view and its verifier.
 */
#include "gui/app/activity_recording.h"

#include "app/session.h"
#include "gui/app/download_verifier.h"
#include "gui/comm/port_connection.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_page.h"
#include "runtime/local_time.h"
#include "store/registry_keys.h"
#include "store/settings_store.h"

namespace mzr::gui {

// The callbacks capture connection, store and session by reference, so these must outlive every
// copy of the returned sources.
app::ActivityRecorder::Sources WindowActivitySources(const PortConnection& connection,
                                                     store::SettingsStore& store,
                                                     app::Session& session,
                                                     std::function<const CRelayView*()> view,
                                                     std::function<bool()> paused) {
    app::ActivityRecorder::Sources sources;
    sources.place = [&connection, &store, &session, view = std::move(view)] {
        app::ActivityPlace place;
        place.port = connection.PortName();
        place.address = store.ReadValue(store::kCommKey, store::kSlaveAddressValue,
                                        store::kDefaultSlaveAddress);
        // Both an empty `view` function and a null view are allowed; the place then keeps its
        // default model.
        if (const CRelayView* shown = view ? view() : nullptr) {
            place.model = std::string(shown->model().modelName);
        }
        // As the as-left record names it.
        const app::DocumentCommands* document = session.documentCommands();
        place.file = session.document().title();
        // Marked when modified, or when it has a saved file but no hash of an unchanged file is
        // available. An unmodified document that was never saved keeps its plain title.
        if (session.document().IsModified() ||
            (session.document().HasSavedFile() &&
             (document == nullptr || document->UnchangedFileSha256().empty()))) {
            place.file += " (changed since it was saved)";
        }
        return place;
    };
    sources.relay = [&session] { return session.reportFields().firmwareVersion; };
    sources.unixMs = [] { return UnixMsNow(); };
    sources.paused = std::move(paused);
    return sources;
}

app::ActivityRecorder::Sources ActivityRecording::WithRelayModel(
    app::ActivityRecorder::Sources sources, const std::string& model) {
    // The old callback is copied into the lambda before being replaced. The model is captured by
    // reference because it is learned later: "ABC" with version "1.2" gives "ABC firmware 1.2",
    // and an empty model gives an empty text.
    sources.relay = [firmware = sources.relay, &model] {
        const std::string version = firmware ? firmware() : std::string();
        return model.empty() ? std::string() : model + " firmware " + version;
    };
    return sources;
}

// Members are initialized in declaration order, so relayModel_, file_ and log_ exist before the
// recorders that use them. Only the Setting page's recorder gets the wrapped relay source.
ActivityRecording::ActivityRecording(std::string filePath, app::ActivityRecorder::Sources sources)
    : file_(std::move(filePath)),
      log_(&file_),
      settingRecorder_(log_, WithRelayModel(sources, relayModel_)),
      statusRecorder_(log_, sources) {}

// Call once per view: a second call would connect the signals again and record each matched device
// check twice. The verifier is hooked up even when the view is null.
void ActivityRecording::Watch(CRelayView* view, DownloadVerifier& verifier) {
    settingRecorder_.SetNext(&verifier);
    verifier.SetVerifyListener([this](bool verified, const std::string& result) {
        settingRecorder_.RecordVerify(verified, result);
    });
    if (view == nullptr) {
        return;
    }
    // A model identified in the previous view must not be named in records of this one.
    relayModel_.clear();
    if (CSettingPage* setting = view->settingPage()) {
        setting->transaction().SetObserver(&settingRecorder_);
        // The page is the context object, so the connection ends with the page; this object must
        // outlive it.
        QObject::connect(setting, &CSettingPage::deviceIdentified, setting,
                         [this](const QString& model) { relayModel_ = model.toStdString(); });
    }
    if (CStatusPage* status = view->statusPage()) {
        status->AlsoTellOutcomes(&statusRecorder_);
        // A device check that matches is no end of the page's transactions (its polls
        // follow), but it is a check done.
        QObject::connect(status, &CStatusPage::deviceMatched, status, [this] {
            statusRecorder_.OnTransactionEnd(
                pages::TransactionOutcome::Success(pages::TransactionStep::kStatusCheck));
        });
    }
}

}  // namespace mzr::gui
