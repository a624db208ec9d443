#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/session.h"
#include "app/shell_texts.h"
#include "gui/app/recent_file_list.h"
#include "serial/modbus_lxr.h"
#include "store/ini_settings_store.h"
#include "ui/scripted_user_interface.h"

namespace mzr::gui {

// The program-wide objects of one test: settings in a file of a temporary folder, kept as the
// window program keeps them on this system, a user who answers from a script, the
// communication object and the session the window and the document share.
class GuiFixture : public testing::Test {
  protected:
    // The recent files live in the framework's profile, one for the whole run: each test
    // starts without those of the tests before it, whose files are gone with their folders
    // (a start without arguments would reopen the newest).
    GuiFixture() {
        RecentFileList recent;
        for (const QString& path : QStringList(recent.paths())) {
            recent.Remove(path);
        }
    }

    QString SettingsPath() const { return folder_.filePath(QStringLiteral("SetMZRSeries.conf")); }

    QTemporaryDir folder_;
    platform::IniSettingsStore settings_{SettingsPath().toStdString()};
    ui::ScriptedUserInterface ui_;
    platform::CModbusLxr comm_;
    app::Session session_{app::kUntitledTitle};
};

}  // namespace mzr::gui
