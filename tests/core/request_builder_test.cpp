/*
 * Compares complete Modbus RTU request frames, byte for byte, with the builders' results, and
 * checks the limit on registers in one write. The multiple-register builder gives no frame when
 * the count is too large.
 */
#include "comm/request_builder.h"

#include <gtest/gtest.h>

#include <vector>

namespace mzr::comm {
namespace {

// Expected frames worked out by hand from the field layouts, CRCs with a bit-wise CRC.
TEST(RequestBuilder, FixedSizeRequests) {
    // Addresses and counts go high byte first, the CRC low byte first: 20 registers become 00 14.
    EXPECT_EQ(BuildReadHoldingRegisters(1, 0, 20),
              (Frame{0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5}));
    EXPECT_EQ(BuildReadInputRegisters(1, 1200, 26),
              (Frame{0x01, 0x04, 0x04, 0xB0, 0x00, 0x1A, 0x71, 0x16}));
    EXPECT_EQ(BuildWriteSingleCoil(1, 2000, kCoilOn),
              (Frame{0x01, 0x05, 0x07, 0xD0, 0xFF, 0x00, 0x8C, 0xB7}));
    EXPECT_EQ(BuildWriteSingleCoil(1, 2001, kCoilOn),
              (Frame{0x01, 0x05, 0x07, 0xD1, 0xFF, 0x00, 0xDD, 0x77}));
}

TEST(RequestBuilder, WriteMultipleRegistersLayout) {
    const std::vector<std::uint16_t> words = {0x000A, 0x0102};
    EXPECT_EQ(
        BuildWriteMultipleRegisters(1, 4000, words),
        (Frame{0x01, 0x10, 0x0F, 0xA0, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x01, 0x02, 0x18, 0x74}));
}

TEST(RequestBuilder, WriteOfNoRegistersIsNineBytesWithByteCountZero) {
    // Even an empty write is a frame: address, function, start, count, byte count and CRC make 1 +
    // 1 + 2 + 2 + 1 + 2 bytes.
    const auto frame = BuildWriteMultipleRegisters(1, 4000, {});
    ASSERT_TRUE(frame);
    EXPECT_EQ(*frame, (Frame{0x01, 0x10, 0x0F, 0xA0, 0x00, 0x00, 0x00, 0x7F, 0x51}));
}

TEST(RequestBuilder, WriteCountLimit) {
    // A byte count of 246 means 123 registers, making a frame of 255 bytes.
    const std::vector<std::uint16_t> most(kMaxWriteRegisters, 0xBEEF);
    const auto largest = BuildWriteMultipleRegisters(7, 4000, most);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->size(), 2U * kMaxWriteRegisters + 9U);
    EXPECT_EQ((*largest)[6], 246);  // byte count

    const std::vector<std::uint16_t> tooMany(kMaxWriteRegisters + 1, 0);
    EXPECT_FALSE(BuildWriteMultipleRegisters(7, 4000, tooMany));
}

}  // namespace
}  // namespace mzr::comm
