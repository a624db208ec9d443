#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <memory>

#include "app/session.h"
#include "app/shell_commands.h"
#include "gui/app/dlg_relay_sel.h"
#include "gui/app/main_frame.h"
#include "serial/modbus_lxr.h"
#include "sim/pty_relay.h"
#include "store/registry_keys.h"
#include "store/settings_store.h"
#include "ui/user_interface.h"

namespace mzr::gui {

// The main window on MZR-A01 connected to `relay`, as a user gets there: the relay started
// and its device stored as the port, "Relay Selecting..." answered with the first model, then
// Connect. A failure ends the caller's set-up: call it through ASSERT_NO_FATAL_FAILURE.
inline void OpenFrameConnectedToA01(std::unique_ptr<CMainFrame>& frame, sim::PtyRelay& relay,
                                    app::Session& session, store::SettingsStore& settings,
                                    ui::UserInterface& ui, platform::CModbusLxr& comm) {
    ASSERT_TRUE(relay.Start()) << relay.Error();
    settings.WriteText(store::kCommKey, store::kDeviceValue, relay.DevicePath());
    frame = std::make_unique<CMainFrame>(session, settings, ui, comm);
    frame->SetDialogRunner([](QDialog& dialog) {
        auto& selection = dynamic_cast<CDlgRelaySel&>(dialog);
        selection.radioButton(1)->click();
        selection.accept();
        return selection.result();
    });
    ASSERT_TRUE(frame->session().SelectRelay());
    frame->action(app::CommandId::kConnect)->trigger();
    ASSERT_TRUE(comm.channel().IsOpen());
}

}  // namespace mzr::gui
