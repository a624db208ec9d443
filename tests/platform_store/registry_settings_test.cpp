// The settings store on an INI file: the registry store's contract (creation, defaults, an
// unopenable key reading 0), the file's layout, and start-up's auto-test switch on top of it.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "app/relay_selection.h"
#include "app/startup.h"
#include "store/registry_keys.h"
#include "store/registry_settings.h"

namespace mzr::platform {
namespace {

class RegistrySettingsTest : public testing::Test {
  protected:
    QString Path() const { return folder_.filePath(QStringLiteral("SetMZRSeries.conf")); }

    QTemporaryDir folder_;
};

TEST_F(RegistrySettingsTest, KeysAreCreatedOnceAndValuesFallBackToTheirDefaults) {
    CRegistrySettings settings(Path());
    EXPECT_EQ(settings.OpenKey(store::kAutoTestKey), std::optional<bool>(true));
    EXPECT_TRUE(settings.WriteValue(store::kAutoTestKey, store::kAutoValue, 0));
    EXPECT_EQ(settings.OpenKey(store::kAutoTestKey), std::optional<bool>(false));

    EXPECT_EQ(settings.ReadValue(store::kCommKey, store::kComPortValue, 1), 1);
    EXPECT_EQ(settings.ReadValue(store::kCommKey, store::kBaudrateValue, 19200), 19200);
    EXPECT_TRUE(settings.WriteValue(store::kCommKey, store::kComPortValue, 3));
    EXPECT_EQ(settings.ReadValue(store::kCommKey, store::kComPortValue, 1), 3);
    // A second store sees the first one's writes at once, as the dialogs' own stores must.
    EXPECT_EQ(CRegistrySettings(Path()).ReadValue(store::kCommKey, store::kComPortValue, 1), 3);

    EXPECT_FALSE(settings.ReadText(store::kCommKey, store::kDeviceValue));
    EXPECT_TRUE(settings.WriteText(store::kCommKey, store::kDeviceValue, "/dev/pts/3"));
    EXPECT_EQ(settings.ReadText(store::kCommKey, store::kDeviceValue), "/dev/pts/3");
    // A text is not an integer value: it reads as missing.
    EXPECT_EQ(settings.ReadValue(store::kCommKey, store::kDeviceValue, 7), 7);
}

TEST_F(RegistrySettingsTest, OneSectionPerKeyBelowTheProgramsKey) {
    {
        CRegistrySettings settings(Path());
        settings.WriteValue(store::kCommKey, store::kSlaveAddressValue, 5);
        settings.WriteValue(store::kRelayKey, store::kTypeValue, 12);
    }
    QSettings file(Path(), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("COMM/Slave Address")).toInt(), 5);
    EXPECT_EQ(file.value(QStringLiteral("Relay/TYPE")).toInt(), 12);
}

TEST_F(RegistrySettingsTest, AStoreThatCannotBeWrittenOpensNoNewKey) {
    // A folder in place of the file: nothing can be created there.
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("SetMZRSeries.conf")));
    CRegistrySettings settings(Path());
    EXPECT_FALSE(settings.OpenKey(store::kAutoTestKey));
    EXPECT_EQ(settings.ReadValue(store::kRelayKey, store::kTypeValue, 10), 0)
        << "an unopenable key reads 0, so the selection dialog marks nothing";
    EXPECT_FALSE(settings.WriteValue(store::kRelayKey, store::kTypeValue, 3));
    EXPECT_EQ(app::ReadAutoTestSwitch(settings), 0);
    EXPECT_FALSE(app::RelaySelection(settings).IsMarked(10));
}

TEST_F(RegistrySettingsTest, StartUpCreatesTheAutoTestSwitchOffAndReadsItLater) {
    CRegistrySettings settings(Path());
    EXPECT_EQ(app::ReadAutoTestSwitch(settings), 0);
    EXPECT_EQ(QSettings(Path(), QSettings::IniFormat).value(QStringLiteral("AutoTest/Auto")),
              QVariant(0));
    settings.WriteValue(store::kAutoTestKey, store::kAutoValue, 1);
    EXPECT_EQ(app::ReadAutoTestSwitch(settings), 1);
    EXPECT_TRUE(app::RelaySelection(settings).IsMarked(10)) << "TYPE missing: MZR-AB01";
}

}  // namespace
}  // namespace mzr::platform
