/*
 * Checks ReplyView, which reads a reply frame by fixed positions: function code at index 1, byte
 * count or exception code at index 2, then registers with the high byte first, and two CRC bytes
 * last. Questions that the frame cannot answer give 0 or false.
 */
#include "comm/reply_view.h"

#include <gtest/gtest.h>

#include <vector>

namespace mzr::comm {
namespace {

TEST(ReplyView, ExceptionReply) {
    // 0x90 is function 0x10 with the top bit set, the mark of an exception, so the next byte is
    // its code and not a byte count.
    const std::vector<std::uint8_t> frame = {0x01, 0x90, 0x06, 0xCC, 0x02};
    const ReplyView reply(frame);
    EXPECT_TRUE(reply.IsException());
    EXPECT_EQ(reply.FunctionCodeByte(), 0x90);
    EXPECT_EQ(reply.ExceptionCode(), 6);
    EXPECT_EQ(reply.RegisterCount(), 0U);
}

TEST(ReplyView, RegistersAtFixedIndices) {
    const std::vector<std::uint8_t> frame = {0x01, 0x03, 0x04, 0x00, 0x01, 0xFF, 0x02, 0x2A, 0x32};
    const ReplyView reply(frame);
    EXPECT_FALSE(reply.IsException());
    EXPECT_EQ(reply.ExceptionCode(), 0);
    EXPECT_EQ(reply.ByteCount(), 4);
    ASSERT_EQ(reply.RegisterCount(), 2U);
    EXPECT_EQ(reply.Register(0), 0x0001);
    EXPECT_EQ(reply.Register(1), 0xFF02);
    EXPECT_EQ(reply.Register(2), 0) << "past the data the view gives 0, never reads the CRC";
    EXPECT_TRUE(reply.IsRegisterReply(3, 2));
    EXPECT_FALSE(reply.IsRegisterReply(4, 2));
    EXPECT_FALSE(reply.IsRegisterReply(3, 3));
}

TEST(ReplyView, ByteCountThatDisagreesWithLengthIsNotARegisterReply) {
    // Byte count says 40 but only 2 registers came.
    const std::vector<std::uint8_t> frame = {0x01, 0x04, 0x28, 0x00, 0x01, 0x00, 0x02, 0, 0};
    // 0x28 announces 20 registers and 2 arrived, so neither number is accepted.
    EXPECT_FALSE(ReplyView(frame).IsRegisterReply(4, 20));
    EXPECT_FALSE(ReplyView(frame).IsRegisterReply(4, 2));
}

TEST(ReplyView, ShortFramesAreSafe) {
    const std::vector<std::uint8_t> frame = {0x01};
    const ReplyView reply(frame);
    // One byte holds no function code, so the accessors must check the length before they index.
    EXPECT_FALSE(reply.IsException());
    EXPECT_EQ(reply.FunctionCodeByte(), 0);
    EXPECT_EQ(reply.RegisterCount(), 0U);
}

}  // namespace
}  // namespace mzr::comm
