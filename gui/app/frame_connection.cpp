/*
 * Opens, closes and reopens the relay link for the Connect, Disconnect and port settings commands,
 * and when the model changes. Each opening first makes a plan from the stored settings, and a
 * refused plan opens nothing. What happened goes as a port event to ShowPane, which decides
 * whether the status pane changes. The link's real state is asked of the connection, not kept
 * here.
 */
#include "gui/app/frame_connection.h"

#include "app/connect_plan.h"
#include "app/port_settings.h"
#include "app/session.h"
#include "app/shell_texts.h"
#include "comm/open_error.h"
#include "gui/app/shell_log.h"
#include "gui/comm/port_dlg.h"
#include "gui/comm/serial_device_scan.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/status_page.h"
#include "serial/modbus_lxr.h"
#include "ui/user_interface.h"

namespace mzr::gui {
namespace {

// A stored setting that Connect must not use (a slave address outside 1..254) is said, and
// nothing is opened or sent.
bool ShowRefusal(ui::UserInterface& ui, const app::ConnectPlan& plan) {
    // True means the reason has been shown and the caller must stop; it appears as the detail
    // under the same text as a failed opening.
    if (!plan.refusal) {
        return false;
    }
    ui.ShowMessage(ui::Message{comm::kOpenPortFailedText, app::kComportCaption,
                               ui::MessageIcon::kStop, *plan.refusal});
    return true;
}

}  // namespace

FrameConnection::FrameConnection(Context context)
    : context_(std::move(context)), connection_(context_.comm) {}

FrameConnection::~FrameConnection() {
    connection_.Close();
}

void FrameConnection::ShowPane(app::PortEvent event) {
    // The pane's state takes the event and says whether there is something to show; otherwise the
    // window is not called.
    if (pane_.On(event)) {
        context_.showPane(pane_.text(), connection_.Description());
    }
}

void FrameConnection::ShowOpenFailure() {
    context_.ui.ShowMessage(ui::Message{comm::kOpenPortFailedText, app::kComportCaption,
                                        ui::MessageIcon::kStop,
                                        comm::DescribeOpenFailure(connection_.LastFailure())});
}

void FrameConnection::OpenPort() {
    // The plan is made anew for each attempt, so settings changed since the last one are used.
    const app::ConnectPlan plan = app::PlanConnect(context_.store);
    if (ShowRefusal(context_.ui, plan)) {
        return;
    }
    if (!connection_.Open(plan, app::VirtualRelayType(context_.session.relayType()))) {
        ShowOpenFailure();
        return;
    }
    // What was opened, also where no pane shows it (the production mode).
    qCInfo(lcShell).noquote() << "port open:" << connection_.Description();
}

void FrameConnection::OnConnect() {
    OpenPort();
    // OpenPort returns nothing and has already shown any failure, so the outcome is read from the
    // connection itself.
    ShowPane(connection_.IsOpen() ? app::PortEvent::kConnected : app::PortEvent::kConnectFailed);
    if (!connection_.IsOpen()) {
        return;
    }
    // An active Status page runs its entry logic again, so that its readings come without
    // leaving it.
    CRelayView* view = context_.relayView();
    // There may be no Relay view, and a Status page that is not active is left alone.
    if (view != nullptr && view->activePage() == app::RelayPage::kStatus) {
        view->statusPage()->OnSetActive();
    }
}

void FrameConnection::OnDisconnect() {
    connection_.Close();
    ShowPane(app::PortEvent::kClosed);
}

void FrameConnection::OnPortSettings() {
    CPortDlg dialog(context_.store, context_.ui, ScanSerialDevices(), context_.dialogParent);
    // Cancel ends here, with an open link untouched.
    if (context_.runDialog(dialog) != QDialog::Accepted) {
        return;
    }
    // The link is closed before its channel is given another configuration.
    if (connection_.IsOpen()) {
        connection_.Close();
    }
    // Not reopened: the user connects again.
    context_.comm.channel().Configure(dialog.portConfig());
}

void FrameConnection::FollowModel(int type) {
    // Only a virtual relay that has to change with the model goes further; any other link stays as
    // it is.
    if (!app::VirtualRelayFollowsModel(connection_.virtualRelayType(), type)) {
        return;
    }
    const app::ConnectPlan plan = app::PlanConnect(context_.store);
    if (ShowRefusal(context_.ui, plan)) {
        // The link was opened for the earlier type, so it is closed rather than left in use with
        // the new model.
        connection_.Close();
        ShowPane(app::PortEvent::kClosed);
        return;
    }
    if (!connection_.Open(plan, type)) {
        ShowOpenFailure();
        // Unlike Connect, a failure here is shown as a closed port, not as a failed connection.
        ShowPane(app::PortEvent::kClosed);
        return;
    }
    ShowPane(app::PortEvent::kConnected);
}

void FrameConnection::CloseForAnotherLink() {
    // With nothing open there is no event, so the pane keeps what it last showed, such as a failed
    // connection.
    if (connection_.IsOpen()) {
        connection_.Close();
        ShowPane(app::PortEvent::kClosed);
    }
}

void FrameConnection::FollowPort(bool open) {
    // An open port needs no event here, because the methods that open it raise their own.
    if (!open) {
        ShowPane(app::PortEvent::kSeenClosed);
    }
}

}  // namespace mzr::gui
