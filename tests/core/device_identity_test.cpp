/*
 * Builds device-check replies by hand, parses them back through ReplyView, and compares the model
 * name and firmware version found in the register low bytes. Registers lays a text out one
 * character per register from register 1, and ReplyWith wraps the registers into a frame with its
 * CRC, so a test states only the registers it cares about. The last test takes its registers from
 * DeviceCheckRegisters instead, which ties the writing side to the reading side.
 */
#include "comm/device_identity.h"

#include <gtest/gtest.h>

#include <vector>

#include "comm/request_builder.h"

namespace mzr::comm {
namespace {

// A device-check reply carrying the given twenty registers, high byte first, with its CRC.
Frame ReplyWith(const std::array<std::uint16_t, kDeviceCheckCount>& registers) {
    // Address, function 0x03 and the byte count: twenty registers of two bytes give 40.
    Frame frame = {0x01, 0x03, 2 * kDeviceCheckCount};
    for (const std::uint16_t r : registers) {
        frame.push_back(static_cast<std::uint8_t>(r >> 8));
        frame.push_back(static_cast<std::uint8_t>(r & 0xFF));
    }
    // Must come last, since the CRC covers the header and all register bytes before it.
    AppendCrc(frame);
    return frame;
}

// Register 0 and the registers behind the text stay zero. The index is unchecked, so the text may
// have at most 19 characters.
std::array<std::uint16_t, kDeviceCheckCount> Registers(const std::string& lowBytes,
                                                       std::uint16_t highBytes = 0) {
    std::array<std::uint16_t, kDeviceCheckCount> r{};
    for (std::size_t i = 0; i < lowBytes.size(); ++i) {
        // The cast to an unsigned byte keeps a character above 0x7F from sign-extending into the
        // high byte. With 0x4100, 'M' (0x4D) becomes 0x414D.
        r[1 + i] = static_cast<std::uint16_t>(highBytes | static_cast<std::uint8_t>(lowBytes[i]));
    }
    return r;
}

TEST(DeviceIdentity, ReadsModelAndVersionFromLowBytes) {
    auto registers = Registers("MZR-A01", 0x4100);  // high bytes are ignored
    registers[12] = '1';
    registers[13] = '.';
    registers[14] = '0';
    registers[15] = '3';
    const Frame frame = ReplyWith(registers);
    const auto identity = ReadDeviceIdentity(ReplyView(frame), 7);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->modelString, "MZR-A01");
    EXPECT_EQ(identity->firmwareVersion, "1.03");
}

TEST(DeviceIdentity, MatchRulesByCheckedLength) {
    struct Case {
        std::string registersOneToEleven;  // low bytes; '\0' stays zero
        std::string model;
        std::size_t chars;
        bool matches;
    };
    using namespace std::string_literals;
    // The s suffix keeps embedded NULs: in "MZR-ACD01\0Z" the Z is the eleventh character and so
    // reaches register 11.
    const Case cases[] = {
        // C = 7: whatever registers 8 and later hold plays no part.
        {"MZR-A01XYZ"s, "MZR-A01", 7, true},
        {"MZR-A02"s, "MZR-A01", 7, false},
        {"mzr-a01"s, "MZR-A01", 7, false},  // case-sensitive
        // C = 9, eight-character name: register 9 must be zero.
        {"MZR-AB01\0"s, "MZR-AB01", 9, true},
        {"MZR-AB01X"s, "MZR-AB01", 9, false},
        // C = 11, nine-character name: register 10 zero, register 11 plays a part only as zero.
        {"MZR-ACD01\0\0"s, "MZR-ACD01", 11, true},
        {"MZR-ACD01\0Z"s, "MZR-ACD01", 11, false},
        {"MZR-ACD01Z\0"s, "MZR-ACD01", 11, false},
    };
    for (const auto& c : cases) {
        const Frame frame = ReplyWith(Registers(c.registersOneToEleven));
        EXPECT_EQ(ModelMatches(ReplyView(frame), c.model, c.chars), c.matches)
            << c.model << " C=" << c.chars;
    }
}

TEST(DeviceIdentity, NotADeviceCheckReply) {
    const Frame exception = {0x01, 0x83, 0x02, 0xC0, 0xF1};
    EXPECT_FALSE(ReadDeviceIdentity(ReplyView(exception), 7));
    EXPECT_FALSE(ModelMatches(ReplyView(exception), "MZR-A01", 7));
    // One register where twenty are needed; its low byte is 'M', so the content alone would not
    // give it away.
    Frame shortReply = {0x01, 0x03, 0x02, 0x00, 0x4D};
    AppendCrc(shortReply);
    EXPECT_FALSE(ReadDeviceIdentity(ReplyView(shortReply), 7));
}

TEST(DeviceIdentity, RegistersForASimulatedRelayRoundTrip) {
    const auto registers = DeviceCheckRegisters("MZR-TH05", 8, "2.10");
    EXPECT_EQ(registers[0], 0);
    EXPECT_EQ(registers[1], 'M');
    EXPECT_EQ(registers[8], '5');
    EXPECT_EQ(registers[9], 0);
    const Frame frame = ReplyWith(registers);
    EXPECT_TRUE(ModelMatches(ReplyView(frame), "MZR-TH05", 8));
    EXPECT_EQ(ReadDeviceIdentity(ReplyView(frame), 8)->firmwareVersion, "2.10");
}

}  // namespace
}  // namespace mzr::comm
