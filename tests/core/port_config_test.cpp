#include "comm/port_config.h"

#include <gtest/gtest.h>

namespace mzr::comm {
namespace {

TEST(PortConfig, DefaultsAreTheRelayLine) {
    const PortConfig config;
    EXPECT_EQ(config.portNumber, 1);
    EXPECT_EQ(DescribeLineSettings(config), "19200 baud, 8 data bits, no parity, 1 stop bit");
}

TEST(PortConfig, DevicePathsOfBothNamings) {
    struct Case {
        std::int32_t port;
        const char* windowsPath;
        const char* linuxPath;
    };
    // Windows needs the \\.\ prefix above COM9 and accepts it below; Linux counts ttyS from 0.
    const Case cases[] = {
        {1, R"(\\.\COM1)", "/dev/ttyS0"},
        {9, R"(\\.\COM9)", "/dev/ttyS8"},
        {10, R"(\\.\COM10)", "/dev/ttyS9"},
        {15, R"(\\.\COM15)", "/dev/ttyS14"},
    };
    // The Linux path lies one below the port number, so port 10 opens ttyS9, while PortName gives
    // COM10 whatever the naming.
    for (const Case& c : cases) {
        EXPECT_EQ(DevicePathForPort(c.port, DeviceNaming::kWindows), c.windowsPath);
        EXPECT_EQ(DevicePathForPort(c.port, DeviceNaming::kLinux), c.linuxPath);
        EXPECT_EQ(PortName(c.port), "COM" + std::to_string(c.port));
    }
}

// "COMn" names a numbered port whatever n is (its range is the caller's to check); anything
// else is a device path.
TEST(PortConfig, NumberedPortNamesAreComAndDigitsOnly) {
    for (const char* name : {"COM1", "com3", "Com15", "COM0", "COM99999999999"}) {
        EXPECT_TRUE(IsNumberedPortName(name)) << name;
    }
    for (const char* name : {"", "COM", "COM3x", "COM-1", "COM 3", "/dev/ttyUSB0", "XCOM3"}) {
        EXPECT_FALSE(IsNumberedPortName(name)) << name;
    }
}

TEST(PortConfig, CodesOutsideTheTablesAreNamedByNumber) {
    PortConfig config;
    config.parity = 2;
    config.stopBits = 2;
    config.dataBits = 7;
    EXPECT_EQ(DescribeLineSettings(config), "19200 baud, 7 data bits, even parity, 2 stop bits");
    // Parity 9 and stop bits -1 have no wording, so the raw number is printed, sign included. The
    // data bits beside them still read normally.
    config.parity = 9;
    config.stopBits = -1;
    EXPECT_EQ(DescribeLineSettings(config),
              "19200 baud, 7 data bits, parity code 9, stop-bit code -1");
}

}  // namespace
}  // namespace mzr::comm
