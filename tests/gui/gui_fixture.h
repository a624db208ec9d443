#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "serial/modbus_lxr.h"
#include "store/registry_settings.h"
#include "ui/scripted_user_interface.h"

namespace mzr::gui {

// The program-wide objects of one test: settings in a file of a temporary folder, a user who
// answers from a script, and the communication object.
class GuiFixture : public testing::Test {
  protected:
    QString SettingsPath() const { return folder_.filePath(QStringLiteral("SetMZRSeries.conf")); }

    QTemporaryDir folder_;
    platform::CRegistrySettings settings_{SettingsPath()};
    ui::ScriptedUserInterface ui_;
    platform::CModbusLxr comm_;
};

}  // namespace mzr::gui
