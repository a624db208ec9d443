// The settings store's contract on an INI file (creation, defaults, an unopenable key reading
// 0, the file's layout, start-up's auto-test switch on top of it), held by both stores of the
// program: CRegistrySettings on QSettings, which the window program uses, and IniSettingsStore,
// which the command-line tool uses without Qt on the same file.
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <memory>
#include <string>

#include "app/relay_selection.h"
#include "app/startup.h"
#include "settings_folder.h"
#include "store/ini_settings_store.h"
#include "store/registry_keys.h"
#include "store/registry_settings.h"

namespace mzr::platform {
namespace {

struct QtStore {
    static std::unique_ptr<store::SettingsStore> Open(const QString& path) {
        return std::make_unique<CRegistrySettings>(path);
    }
};
struct OwnStore {
    static std::unique_ptr<store::SettingsStore> Open(const QString& path) {
        return std::make_unique<IniSettingsStore>(path.toStdString());
    }
};

struct StoreNames {
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, QtStore> ? "CRegistrySettings" : "IniSettingsStore";
    }
};

template <typename Kind>
class IniFileStoreTest : public testing::Test {
  protected:
    QString Path() const { return folder_.Path(); }
    std::unique_ptr<store::SettingsStore> Open() const { return Kind::Open(Path()); }
    std::unique_ptr<store::SettingsStore> OpenAt(const QString& path) const {
        return Kind::Open(path);
    }

    test::SettingsFolder folder_;
};

using Stores = testing::Types<QtStore, OwnStore>;
TYPED_TEST_SUITE(IniFileStoreTest, Stores, StoreNames);

TYPED_TEST(IniFileStoreTest, KeysAreCreatedOnceAndValuesFallBackToTheirDefaults) {
    const auto settings = this->Open();
    EXPECT_EQ(settings->OpenKey(store::kAutoTestKey), std::optional<bool>(true));
    EXPECT_TRUE(settings->WriteValue(store::kAutoTestKey, store::kAutoValue, 0));
    EXPECT_EQ(settings->OpenKey(store::kAutoTestKey), std::optional<bool>(false));

    EXPECT_EQ(settings->ReadValue(store::kCommKey, store::kComPortValue, 1), 1);
    EXPECT_EQ(settings->ReadValue(store::kCommKey, store::kBaudrateValue, 19200), 19200);
    EXPECT_TRUE(settings->WriteValue(store::kCommKey, store::kComPortValue, 3));
    EXPECT_EQ(settings->ReadValue(store::kCommKey, store::kComPortValue, 1), 3);
    // A second store sees the first one's writes at once, as the dialogs' own stores must.
    EXPECT_EQ(this->Open()->ReadValue(store::kCommKey, store::kComPortValue, 1), 3);

    EXPECT_FALSE(settings->ReadText(store::kCommKey, store::kDeviceValue));
    EXPECT_TRUE(settings->WriteText(store::kCommKey, store::kDeviceValue, "/dev/pts/3"));
    EXPECT_EQ(settings->ReadText(store::kCommKey, store::kDeviceValue), "/dev/pts/3");
    // A text is not an integer value: it reads as missing.
    EXPECT_EQ(settings->ReadValue(store::kCommKey, store::kDeviceValue, 7), 7);
}

TYPED_TEST(IniFileStoreTest, OneSectionPerKeyBelowTheProgramsKey) {
    {
        const auto settings = this->Open();
        settings->WriteValue(store::kCommKey, store::kSlaveAddressValue, 5);
        settings->WriteValue(store::kRelayKey, store::kTypeValue, 12);
    }
    const auto file = this->folder_.FreshQSettings();
    EXPECT_EQ(file->value(QStringLiteral("COMM/Slave Address")).toInt(), 5);
    EXPECT_EQ(file->value(QStringLiteral("Relay/TYPE")).toInt(), 12);
    EXPECT_EQ(this->folder_.Bytes(), "[COMM]\nSlave%20Address=5\n\n[Relay]\nTYPE=12\n");
}

TYPED_TEST(IniFileStoreTest, AStoreThatCannotBeWrittenOpensNoNewKey) {
    // A folder in place of the file: nothing can be created there.
    ASSERT_TRUE(QDir(this->folder_.FolderPath()).mkdir(QStringLiteral("SetMZRSeries.conf")));
    const auto settings = this->Open();
    EXPECT_FALSE(settings->OpenKey(store::kAutoTestKey));
    EXPECT_EQ(settings->ReadValue(store::kRelayKey, store::kTypeValue, 10), 0)
        << "an unopenable key reads 0, so the selection dialog marks nothing";
    EXPECT_FALSE(settings->WriteValue(store::kRelayKey, store::kTypeValue, 3));
    EXPECT_EQ(app::ReadAutoTestSwitch(*settings), 0);
    EXPECT_FALSE(app::RelaySelection(*settings).IsMarked(10));
}

TYPED_TEST(IniFileStoreTest, StartUpCreatesTheAutoTestSwitchOffAndReadsItLater) {
    const auto settings = this->Open();
    EXPECT_EQ(app::ReadAutoTestSwitch(*settings), 0);
    EXPECT_EQ(this->folder_.FreshQSettings()->value(QStringLiteral("AutoTest/Auto")).toString(),
              QStringLiteral("0"));
    settings->WriteValue(store::kAutoTestKey, store::kAutoValue, 1);
    EXPECT_EQ(app::ReadAutoTestSwitch(*settings), 1);
    EXPECT_TRUE(app::RelaySelection(*settings).IsMarked(10)) << "TYPE missing: MZR-AB01";
}

TYPED_TEST(IniFileStoreTest, AFreshAccountGetsItsSettingsFolderMadeOnTheFirstKey) {
    const QString path =
        this->folder_.FolderPath() + QStringLiteral("/Quenwal Co./SetMZRSeries.conf");
    const auto settings = this->OpenAt(path);
    EXPECT_EQ(settings->OpenKey(store::kAutoTestKey), std::optional<bool>(true));
    EXPECT_TRUE(settings->WriteValue(store::kAutoTestKey, store::kAutoValue, 0));
    EXPECT_EQ(this->OpenAt(path)->OpenKey(store::kAutoTestKey), std::optional<bool>(false));

    // Where no folder can be made (a file stands in the way), no key can be opened.
    ASSERT_TRUE(this->folder_.Write("not a folder"));
    const auto blocked = this->OpenAt(this->Path() + QStringLiteral("/sub/SetMZRSeries.conf"));
    EXPECT_FALSE(blocked->OpenKey(store::kAutoTestKey));
    EXPECT_EQ(blocked->ReadValue(store::kRelayKey, store::kTypeValue, 10), 0);
    EXPECT_FALSE(blocked->WriteValue(store::kRelayKey, store::kTypeValue, 3));
}

TYPED_TEST(IniFileStoreTest, EveryCallSeesWhatAnotherProgramWroteMeanwhile) {
    const auto settings = this->Open();
    ASSERT_TRUE(this->folder_.Write("[COMM]\nComPort=1\n"));
    EXPECT_EQ(settings->ReadValue(store::kCommKey, store::kComPortValue, 9), 1);
    ASSERT_TRUE(this->folder_.Write("[COMM]\nComPort=12\nDevice=/dev/ttyUSB0\n"));
    EXPECT_EQ(settings->ReadValue(store::kCommKey, store::kComPortValue, 9), 12);
    EXPECT_EQ(settings->ReadText(store::kCommKey, store::kDeviceValue), "/dev/ttyUSB0");
    // A write starts from the file as it is now, not as this store last saw it.
    ASSERT_TRUE(this->folder_.Write("[COMM]\nComPort=12\nBaudrate=9600\n"));
    EXPECT_TRUE(settings->WriteValue(store::kCommKey, store::kSlaveAddressValue, 4));
    EXPECT_EQ(settings->ReadValue(store::kCommKey, store::kBaudrateValue, 19200), 9600);
    EXPECT_EQ(settings->ReadValue(store::kCommKey, store::kSlaveAddressValue, 1), 4);
}

TYPED_TEST(IniFileStoreTest, ALineQSettingsDoesNotUnderstandDoesNotFailAWrite) {
    ASSERT_TRUE(this->folder_.Write("[COMM]\nthis line is no value\nComPort=1\n"));
    const auto settings = this->Open();
    EXPECT_TRUE(settings->WriteValue(store::kCommKey, store::kComPortValue, 2));
    EXPECT_EQ(settings->ReadValue(store::kCommKey, store::kComPortValue, 9), 2);
}

// How a stored text reads as an integer: as QString::toInt reads it, within 32 bits. The
// values are spelled as they stand in the file, some as a person editing it might leave them.
struct IntegerCase {
    const char* spelled;
    int expected;  // kFallback: not an integer
};
constexpr int kFallback = 99;
constexpr IntegerCase kIntegerCases[] = {
    {"3", 3},
    {"  3  ", 3},
    {"+3", 3},
    {"007", 7},
    {"-0", 0},
    {"\"\\t3\\n\"", 3},  // blanks of any ASCII kind around the digits
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"2147483648", kFallback},
    {"-2147483649", kFallback},
    {"4294967297", kFallback},  // not 1: the number does not fit, it is not cut to fit
    {"0x10", kFallback},
    {"5.0", kFallback},
    {"1e3", kFallback},
    {"1 000", kFallback},
    {"1,000", kFallback},  // a list of two texts
    {"\"1,000\"", kFallback},
    {"+-3", kFallback},
    {"3a", kFallback},
    {"", kFallback},
    {"\"\"", kFallback},
    {"\xEF\xBC\x93", kFallback},  // a full-width digit three
    {"\xC2\xA0"
     "3",
     kFallback},  // a no-break space is no ASCII blank
    {"@Invalid()", kFallback},
    {"@ByteArray(4)", 4},
    {"@@4", kFallback},  // the text "@4"
    {"@String(4)", 4},
};

TYPED_TEST(IniFileStoreTest, ATextReadsAsAnIntegerOnlyWhenItIsOneOf32Bits) {
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE(c.spelled);
        ASSERT_TRUE(this->folder_.Write(QByteArray("[COMM]\nComPort=") + c.spelled + "\n"));
        const auto settings = this->OpenAt(this->folder_.FreshPath());
        EXPECT_EQ(settings->ReadValue(store::kCommKey, store::kComPortValue, kFallback),
                  c.expected);
    }
}

}  // namespace
}  // namespace mzr::platform
