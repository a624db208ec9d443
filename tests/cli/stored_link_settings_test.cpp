// The port and the slave address as the store holds them or as --port gives them: a value
// outside its range is refused, naming it, before anything is sent. The address goes on the
// wire as one byte, so a stored 70000 would reach relay 112, and COM0 would open /dev/ttyS-1.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "models/model_catalogue.h"
#include "pages/relay_link_settings.h"
#include "run.h"
#include "run_in_process.h"
#include "sim/pty_relay.h"
#include "user_settings_folder.h"

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;

class StoredLinkSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settingsFolder_.emplace(dir_.path());
        sim::RelayProfile profile;
        profile.model = "MZR-A01";
        profile.modelChars = 7;
        profile.registerCount = 26;
        profile.slaveAddress = 112;
        relay_.emplace(profile);
        ASSERT_TRUE(relay_->Start()) << relay_->Error();
    }

    // What the window program's store holds, written past `mzr config`'s own checks, as a
    // hand-edited file or an old installation may hold it.
    void Store(const char* key, int value) {
        QSettings ini(dir_.filePath("Quenwal Co./SetMZRSeries.conf"), QSettings::IniFormat);
        ini.setValue(key, value);
    }

    QTemporaryDir dir_;
    std::optional<UserSettingsFolder> settingsFolder_;
    std::optional<sim::PtyRelay> relay_;
};

TEST_F(StoredLinkSettingsTest, AStoredSlaveAddressOutsideItsRangeIsRefusedAndNothingSent) {
    for (const int stored : {0, 256, -1, 70000, 368}) {
        Store("COMM/Slave Address", stored);
        const std::string value = std::to_string(stored);
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"identify", "--port", relay_->DevicePath()},
              {"reset", "MZR-A01", "--port", relay_->DevicePath()},
              {"upload", "MZR-A01", "-o", dir_.filePath("u.mzr").toStdString(), "--port",
               relay_->DevicePath()}}) {
            const Result result = RunMzr(command);
            EXPECT_EQ(result.code, kExitUsage) << value << " " << command[0];
            EXPECT_TRUE(
                Contains(result.err, "the stored slave address is " + value +
                                         " (COMM/Slave Address); a slave address is 1..254"))
                << result.err;
        }
    }
    EXPECT_EQ(relay_->RequestsReceived(), 0U)
        << "relay 112 (70000 and 368 modulo 256) was never asked";

    // --address overrides what is stored; a stored address in its range is used as it is.
    EXPECT_EQ(RunMzr({"identify", "--port", relay_->DevicePath(), "--address", "112"}).code,
              kExitOk);
    Store("COMM/Slave Address", 112);
    EXPECT_EQ(RunMzr({"identify", "--port", relay_->DevicePath()}).code, kExitOk);
}

TEST_F(StoredLinkSettingsTest, ANumberedPortOutsideCom1ToCom15IsAUsageError) {
    for (const char* port : {"COM0", "com16", "COM99999999999", "COM4294967297", "COM-1"}) {
        const Result result = RunMzr({"identify", "--port", port});
        if (std::string(port) == "COM-1") {
            // Not COMn: a device path, which does not exist.
            EXPECT_EQ(result.code, kExitNoReply) << result.err;
            continue;
        }
        EXPECT_EQ(result.code, kExitUsage) << port << ": " << result.err;
        EXPECT_TRUE(
            Contains(result.err, "--port COMn takes COM1..COM15, not '" + std::string(port) + "'"))
            << result.err;
    }
    for (const int stored : {0, 16, -1}) {
        Store("COMM/ComPort", stored);
        const Result result = RunMzr({"identify"});
        EXPECT_EQ(result.code, kExitUsage) << stored;
        EXPECT_TRUE(Contains(result.err, "the stored port number is " + std::to_string(stored) +
                                             " (COMM/ComPort); a port number is 1..15"))
            << result.err;
    }
    EXPECT_EQ(relay_->RequestsReceived(), 0U);
}

}  // namespace
}  // namespace mzr::cli
