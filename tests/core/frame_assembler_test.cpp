/*
 * Feeds timed chunks of bytes to a FrameAssembler and compares what its sink receives with the
 * expected frames and dropped bursts. Bytes gather in a pending burst, which is delivered as soon
 * as it forms a complete frame with a good CRC, or dropped with a reason once 100 ms pass without
 * a new byte. Time enters only through the millisecond arguments, so nothing here sleeps. The
 * caller has to run OnTime at the silence deadline, and the table test plays that part.
 */
#include "comm/frame_assembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mzr::comm {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One sink call, in the order received. The reason counts only when delivered is false; for a
// frame it keeps its default and is not compared.
struct Outcome {
    bool delivered;
    Bytes bytes;
    std::int64_t timeMs;
    DropReason reason = DropReason::kBadCrc;
};

// Copies the bytes out of each span, so the record does not depend on the assembler's buffer,
// which later bytes may overwrite.
class RecordingSink : public BurstSink {
  public:
    void OnFrame(std::span<const std::uint8_t> frame, std::int64_t timeMs) override {
        outcomes.push_back({true, Bytes(frame.begin(), frame.end()), timeMs});
    }
    void OnDropped(std::span<const std::uint8_t> burst, DropReason reason,
                   std::int64_t timeMs) override {
        outcomes.push_back({false, Bytes(burst.begin(), burst.end()), timeMs, reason});
    }
    std::vector<Outcome> outcomes;
};

// Replies with their CRCs, worked out by hand with a bit-wise CRC.
const Bytes kRead2 = {0x01, 0x03, 0x04, 0x00, 0x01, 0x00, 0x02, 0x2A, 0x32};
// Function 0x90 is 0x10 with the top bit set, which marks an exception; one code byte and the CRC
// follow, five bytes in all.
const Bytes kException = {0x01, 0x90, 0x06, 0xCC, 0x02};
const Bytes kWriteEcho = {0x01, 0x10, 0x0F, 0xA0, 0x00, 0x1A, 0x42, 0xF4};
const Bytes kCoilEcho = {0x01, 0x05, 0x07, 0xD0, 0xFF, 0x00, 0x8C, 0xB7};
const Bytes kInput1 = {0x01, 0x04, 0x02, 0x12, 0x34, 0xB4, 0x47};

// Half-open range: from is included, to is not, so Slice(b, 0, 4) and Slice(b, 4, b.size()) split
// b without overlap.
Bytes Slice(const Bytes& b, std::size_t from, std::size_t to) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
                 b.begin() + static_cast<std::ptrdiff_t>(to));
}
Bytes Concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// One chunk of received bytes and when it arrived.
struct Chunk {
    std::int64_t atMs;
    Bytes bytes;
};

struct Case {
    std::string name;
    std::vector<Chunk> chunks;
    std::vector<Outcome> expected;  // timeMs of each outcome checked too
};

// Each outcome's time is the one handed to the call that caused it, not the deadline. In the gap
// case the first part expires at 100 but is reported at 150, when OnTime next runs; the second
// part arrives at 150 and is reported at 250.
std::vector<Case> Cases() {
    Bytes badCrc = kRead2;
    // Only the CRC is spoiled (0x32 becomes 0xCD), so the length still fits and the CRC check
    // alone holds the frame back.
    badCrc.back() ^= 0xFF;
    const Bytes noise = {0x55, 0xAA, 0x13};
    // Ten bytes more than the buffer holds; the expected burst has exactly kBufferBytes, the
    // surplus being discarded.
    const Bytes full(FrameAssembler::kBufferBytes + 10, 0x01);
    return {
        {"whole reply at once completes early", {{0, kRead2}}, {{true, kRead2, 0}}},
        {"two parts in one burst make one frame",
         {{0, Slice(kRead2, 0, 4)}, {40, Slice(kRead2, 4, kRead2.size())}},
         {{true, kRead2, 40}}},
        {"a gap over the silence makes two bursts that both fail",
         {{0, Slice(kRead2, 0, 4)}, {150, Slice(kRead2, 4, kRead2.size())}},
         {{false, Slice(kRead2, 0, 4), 150, DropReason::kBadCrc},
          {false, Slice(kRead2, 4, kRead2.size()), 250, DropReason::kBadCrc}}},
        {"noise before a reply spoils the burst",
         {{0, noise}, {10, kRead2}},
         {{false, Concat(noise, kRead2), 110, DropReason::kBadCrc}}},
        {"wrong CRC waits for silence and is dropped",
         {{0, badCrc}},
         {{false, badCrc, 100, DropReason::kBadCrc}}},
        {"two-byte burst is too short",
         {{0, {0x01, 0x03}}},
         {{false, {0x01, 0x03}, 100, DropReason::kTooShort}}},
        {"a burst filling the buffer is dropped, never overrun",
         {{0, full}},
         {{false, Slice(full, 0, FrameAssembler::kBufferBytes), 100, DropReason::kOverflow}}},
        {"early completion of an exception", {{0, kException}}, {{true, kException, 0}}},
        {"early completion of a write echo", {{0, kWriteEcho}}, {{true, kWriteEcho, 0}}},
        {"early completion of a coil echo", {{0, kCoilEcho}}, {{true, kCoilEcho, 0}}},
        {"early completion of an input register reply", {{5, kInput1}}, {{true, kInput1, 5}}},
        {"byte by byte completes with the last byte",
         [] {
             std::vector<Chunk> chunks;
             for (std::size_t i = 0; i < kException.size(); ++i) {
                 // Five bytes at 0, 10, 20, 30 and 40 ms: each gap is below the silence, and the
                 // last byte completes the frame at 40.
                 chunks.push_back({static_cast<std::int64_t>(10 * i), {kException[i]}});
             }
             return chunks;
         }(),
         {{true, kException, 40}}},
        {"bytes behind a complete frame start a burst of their own",
         {{0, Concat(kCoilEcho, {0x77})}},
         {{true, kCoilEcho, 0}, {false, {0x77}, 100, DropReason::kTooShort}}},
        {"two frames back to back are both delivered",
         {{0, Concat(kException, kWriteEcho)}},
         {{true, kException, 0}, {true, kWriteEcho, 0}}},
        {"an unknown function code waits for silence",
         {{0, {0x01, 0x2B, 0x00}}},
         {{false, {0x01, 0x2B, 0x00}, 100, DropReason::kBadCrc}}},
    };
}

TEST(FrameAssembler, Cases) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        RecordingSink sink;
        FrameAssembler assembler(sink);
        std::int64_t lastMs = 0;
        for (const auto& chunk : c.chunks) {
            // The driver of the assembler runs the silence timer before new bytes are read.
            assembler.OnTime(chunk.atMs);
            assembler.OnBytes(chunk.bytes, chunk.atMs);
            lastMs = chunk.atMs;
        }
        // Then time runs on; the owner calls OnTime at each deadline.
        for (int i = 0; i < 10 && assembler.SilenceDeadlineMs(); ++i) {
            lastMs = *assembler.SilenceDeadlineMs();
            // Closing a burst clears its deadline, which ends the loop. The limit of ten rounds
            // keeps a deadline that never clears from hanging the test.
            assembler.OnTime(lastMs);
        }
        EXPECT_EQ(assembler.PendingBytes(), 0U);
        // Has to stop the test on a mismatch, because the loop below indexes both lists.
        ASSERT_EQ(sink.outcomes.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(sink.outcomes[i].delivered, c.expected[i].delivered) << i;
            EXPECT_EQ(sink.outcomes[i].bytes, c.expected[i].bytes) << i;
            EXPECT_EQ(sink.outcomes[i].timeMs, c.expected[i].timeMs) << i;
            if (!c.expected[i].delivered) {
                EXPECT_EQ(sink.outcomes[i].reason, c.expected[i].reason) << i;
            }
        }
    }
}

TEST(FrameAssembler, LateBytesAfterAnExpiredSilenceStillSplitTheBurst) {
    // The owner's timer may fire late; bytes stamped after the deadline close the old burst.
    RecordingSink sink;
    FrameAssembler assembler(sink);
    assembler.OnBytes(Slice(kRead2, 0, 4), 0);
    // The deadline was 100 and no OnTime ran in between, so OnBytes itself must close the old
    // burst before storing the five new bytes.
    assembler.OnBytes(Slice(kRead2, 4, kRead2.size()), 101);
    ASSERT_EQ(sink.outcomes.size(), 1U);
    EXPECT_FALSE(sink.outcomes[0].delivered);
    EXPECT_EQ(assembler.PendingBytes(), kRead2.size() - 4);
}

// Each arrival moves the deadline to 100 ms after itself: 1000 gives 1100, then 1050 gives 1150.
// One millisecond before it, at 1149, nothing may be reported yet.
TEST(FrameAssembler, SilenceDeadlineFollowsTheLastByte) {
    RecordingSink sink;
    FrameAssembler assembler(sink);
    EXPECT_FALSE(assembler.SilenceDeadlineMs());
    assembler.OnBytes(Slice(kRead2, 0, 2), 1000);
    EXPECT_EQ(assembler.SilenceDeadlineMs(), 1100);
    assembler.OnBytes(Slice(kRead2, 2, 3), 1050);
    EXPECT_EQ(assembler.SilenceDeadlineMs(), 1150);
    assembler.OnTime(1149);
    EXPECT_TRUE(sink.outcomes.empty());
    assembler.Reset();
    EXPECT_FALSE(assembler.SilenceDeadlineMs());
}

TEST(FrameAssembler, ANewRequestDropsThePendingBurstAsArrivedBeforeIt) {
    RecordingSink sink;
    FrameAssembler assembler(sink);
    assembler.DropPending(DropReason::kBeforeRequest, 10);
    EXPECT_TRUE(sink.outcomes.empty()) << "nothing pending, nothing reported";

    // Half a reply waits for its silence when the next request goes out.
    assembler.OnBytes(Slice(kRead2, 0, 5), 20);
    // Stamped with the time of the drop, 30, not with the arrival of the bytes at 20.
    assembler.DropPending(DropReason::kBeforeRequest, 30);
    ASSERT_EQ(sink.outcomes.size(), 1U);
    EXPECT_FALSE(sink.outcomes[0].delivered);
    EXPECT_EQ(sink.outcomes[0].bytes, Slice(kRead2, 0, 5));
    EXPECT_EQ(sink.outcomes[0].reason, DropReason::kBeforeRequest);
    EXPECT_EQ(sink.outcomes[0].timeMs, 30);
    EXPECT_FALSE(assembler.SilenceDeadlineMs());

    // The reply to the new request stands on its own, not behind the dropped half.
    assembler.OnBytes(kWriteEcho, 40);
    // The echo came 20 ms after the dropped half, well inside the silence; had the half stayed
    // pending, both would have formed one burst.
    ASSERT_EQ(sink.outcomes.size(), 2U);
    EXPECT_TRUE(sink.outcomes[1].delivered);
    EXPECT_EQ(sink.outcomes[1].bytes, kWriteEcho);
}

// A register reply is known only from its third byte, the data count: 3 header bytes, the data and
// 2 CRC bytes, so 40 gives 45 and 52 gives 57. Write echoes (8) and exceptions (5) have fixed
// lengths and need just the function code. An empty result means too few bytes or a function code
// without a rule, and such a burst has to wait for silence.
TEST(ExpectedReplyLength, ByFunctionCode) {
    EXPECT_FALSE(ExpectedReplyLength(Bytes{0x01}));
    EXPECT_FALSE(ExpectedReplyLength(Bytes{0x01, 0x03}));
    EXPECT_EQ(ExpectedReplyLength(Bytes{0x01, 0x03, 40}), 45U);
    EXPECT_EQ(ExpectedReplyLength(Bytes{0x01, 0x04, 52}), 57U);
    EXPECT_EQ(ExpectedReplyLength(Bytes{0x01, 0x05}), 8U);
    EXPECT_EQ(ExpectedReplyLength(Bytes{0x01, 0x10}), 8U);
    EXPECT_EQ(ExpectedReplyLength(Bytes{0x01, 0x84}), 5U);
    EXPECT_FALSE(ExpectedReplyLength(Bytes{0x01, 0x06}));
}

}  // namespace
}  // namespace mzr::comm
