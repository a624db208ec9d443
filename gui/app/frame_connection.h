#pragma once

#include <QDialog>
#include <QString>
#include <functional>

#include "app/port_pane.h"
#include "gui/comm/port_connection.h"

namespace mzr::ui {
class UserInterface;
}
namespace mzr::platform {
class CModbusLxr;
}
namespace mzr::store {
class SettingsStore;
}
namespace mzr::app {
class Session;
}

namespace mzr::gui {

class CRelayView;

// The main window's link: Connect, Disconnect and the port dialog's OK, the virtual relay that
// plays the model being edited, and pane 2, whose text the core decides.
class FrameConnection {
  public:
    struct Context {
        store::SettingsStore& store;
        ui::UserInterface& ui;
        platform::CModbusLxr& comm;
        app::Session& session;
        // Runs a modal dialog and returns its result (tests give one that answers at once).
        const std::function<int(QDialog&)>& runDialog;
        // Pane 2: the text as the core words it, and the link it names.
        std::function<void(const char* text, const QString& tip)> showPane;
        std::function<CRelayView*()> relayView;
        QWidget* dialogParent;
    };

    explicit FrameConnection(Context context);
    // Closes the port (and stops a virtual relay).
    ~FrameConnection();
    FrameConnection(const FrameConnection&) = delete;
    FrameConnection& operator=(const FrameConnection&) = delete;

    // Opens what the stored settings name; a refusal or a failure is said in a message box.
    // The pane is left to the caller (the production mode's start opens without Connect).
    void OpenPort();
    void OnConnect();
    void OnDisconnect();
    void OnPortSettings();
    // A view of `type` is shown: a running virtual relay restarts as that model.
    void FollowModel(int type);
    // The port is closed for a link of another relay; the user connects to it again.
    void CloseForAnotherLink();
    // The window's update found the port open or closed.
    void FollowPort(bool open);

    bool IsOpen() const { return connection_.IsOpen(); }
    PortConnection& portConnection() { return connection_; }
    const char* paneText() const { return pane_.text(); }

  private:
    void ShowPane(app::PortEvent event);
    void ShowOpenFailure();

    Context context_;
    PortConnection connection_;
    app::PortPane pane_;
};

}  // namespace mzr::gui
