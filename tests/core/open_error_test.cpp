/*
 * Checks the message that DescribeOpenFailure builds from an OpenFailure: error kind, device path,
 * port name, line settings and system message. The tests look for key words, a fixed opening or
 * the complete text, so a change of wording in the library has to be repeated here.
 */
#include "comm/open_error.h"

#include <gtest/gtest.h>

namespace mzr::comm {
namespace {

// Each reason names the device and says what the user can do; the original program's texts
// lead where it had one.
TEST(OpenError, EveryReasonNamesTheDeviceAndTheRemedy) {
    struct Case {
        OpenError error;
        const char* expectedWords;
    };
    const Case cases[] = {
        {OpenError::kNotFound, "plugged in"},
        {OpenError::kNotASerialDevice, "is not a serial port"},
        {OpenError::kInUse, "another program holds the port"},
        {OpenError::kPermissionDenied, "dialout group"},
        {OpenError::kConfigurationRefused, "refused the line settings (19200 baud, 8N1)"},
        {OpenError::kReaderNotStarted, "could not be started"},
        {OpenError::kOther, "Could not open"},
    };
    for (const Case& c : cases) {
        // With port name and system message empty, the path alone has to identify the device; the
        // line settings are expected back in the kConfigurationRefused text.
        OpenFailure failure{c.error, "/dev/ttyUSB0", "", "19200 baud, 8N1", ""};
        const std::string text = DescribeOpenFailure(failure);
        EXPECT_NE(text.find("/dev/ttyUSB0"), std::string::npos) << text;
        EXPECT_NE(text.find(c.expectedWords), std::string::npos) << text;
    }
}

TEST(OpenError, OriginalTextsComeFirst) {
    OpenFailure failure{OpenError::kConfigurationRefused, "/dev/ttyS0", "COM1", "x", ""};
    // rfind with position 0 can match at index 0 or not at all, which makes this a prefix test.
    EXPECT_EQ(DescribeOpenFailure(failure).rfind("Connect Failed. DCB Setting Error\n", 0), 0U);
    failure.error = OpenError::kReaderNotStarted;
    EXPECT_EQ(DescribeOpenFailure(failure).rfind("Thread Run Fail\n", 0), 0U);
    EXPECT_STREQ(kOpenPortFailedText, "Failed to open Comport!   ");
}

TEST(OpenError, PortNumberShownBesideItsPathAndSystemMessageQuoted) {
    const OpenFailure failure{OpenError::kOther, "/dev/ttyS2", "COM3", "", "Input/output error"};
    EXPECT_EQ(DescribeOpenFailure(failure),
              "Could not open COM3 (/dev/ttyS2). The system reports: Input/output error.");
    // A value-initialised failure must describe itself as an empty text.
    EXPECT_EQ(DescribeOpenFailure({}), "");
}

}  // namespace
}  // namespace mzr::comm
