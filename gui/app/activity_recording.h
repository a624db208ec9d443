#pragma once

#include <functional>
#include <string>

#include "app/activity_log.h"
#include "files/activity_log_file.h"

namespace mzr::app {
class Session;
}
namespace mzr::store {
class SettingsStore;
}

namespace mzr::gui {

class CRelayView;
class DownloadVerifier;
class PortConnection;

// Where the window's records are made: the port as Connect opened it, the stored slave
// address, the current view's model, the document's title (marked when it has changed since it
// was saved), the firmware the last device check found, the system's clock; nothing is
// recorded while `paused` says so (the production mode).
app::ActivityRecorder::Sources WindowActivitySources(const PortConnection& connection,
                                                     store::SettingsStore& store,
                                                     app::Session& session,
                                                     std::function<const CRelayView*()> view,
                                                     std::function<bool()> paused);

// What the window records in the activity log and where: the log of the run on the file in
// the user's data folder, and a recorder on each page of the current Relay view (the Setting
// page's before its verifier, which it passes each end on to; the Status page's beside the
// page itself, with its device check when it matches), with the verifier's results.
class ActivityRecording {
  public:
    // `sources.relay` gives the firmware version the last device check found; the model it
    // found comes from the Setting page.
    ActivityRecording(std::string filePath, app::ActivityRecorder::Sources sources);
    ActivityRecording(const ActivityRecording&) = delete;
    ActivityRecording& operator=(const ActivityRecording&) = delete;

    app::ActivityLog& log() { return log_; }
    const std::string& filePath() const { return file_.Path(); }

    // The pages of `view` are recorded from now on; `verifier` watches its Setting page.
    void Watch(CRelayView* view, DownloadVerifier& verifier);

  private:
    static app::ActivityRecorder::Sources WithRelayModel(app::ActivityRecorder::Sources sources,
                                                         const std::string& model);

    // The model string the Setting page's last device check matched.
    std::string relayModel_;
    platform::ActivityLogFile file_;
    app::ActivityLog log_;
    app::ActivityRecorder settingRecorder_;
    app::ActivityRecorder statusRecorder_;
};

}  // namespace mzr::gui
