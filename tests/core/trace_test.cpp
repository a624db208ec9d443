/*
 * Pins the exact text FormatTrace gives for a frame and checks that a link reports its traffic to
 * a trace sink. The first test formats hand-built events and compares whole strings, so a change
 * of spacing or wording fails it. The second sends through a link whose fake transport keeps the
 * bytes while a recording sink keeps the events, so the two records can be compared, with a manual
 * clock making the times exact.
 */
#include "comm/trace.h"

#include <gtest/gtest.h>

#include "comm/link.h"
#include "comm/request_builder.h"
#include "runtime/clock.h"

namespace mzr::comm {
namespace {

TEST(Trace, SummaryAndHexDump) {
    // The time is in milliseconds and prints as seconds with three decimals: 12345 becomes 12.345.
    TraceEvent sent{12345, TraceDirection::kSent, std::nullopt,
                    BuildReadHoldingRegisters(1, 0, 20)};
    EXPECT_EQ(FormatTrace(sent, TraceLevel::kSummary),
              "12.345 TX   8 B  slave 1 fn 3 read holding registers 0, 20");
    EXPECT_EQ(FormatTrace(sent, TraceLevel::kHexDump),
              "12.345 TX   8 B  slave 1 fn 3 read holding registers 0, 20\n"
              "    01 03 00 00 00 14 45 C5");

    // No slave or function follows the reason for these two bytes.
    TraceEvent dropped{250, TraceDirection::kReceived, DropReason::kTooShort, {0x01, 0x03}};
    EXPECT_EQ(FormatTrace(dropped, TraceLevel::kSummary), "0.250 RX   2 B  dropped: too short");

    // A frame that came before its request is shown by its reason; one of another slave also
    // by whose it is, since that is what tells a late echo on a shared line.
    const Frame echo = {0x01, 0x10, 0x0F, 0xA0, 0x00, 0x1A, 0x42, 0xF4};
    // In the echo, 0F A0 is register 4000 and 00 1A is the count 26. Neither is shown for this
    // reason, while the cases below decode the same frame after theirs.
    EXPECT_EQ(FormatTrace({40, TraceDirection::kReceived, DropReason::kBeforeRequest, echo},
                          TraceLevel::kSummary),
              "0.040 RX   8 B  dropped: arrived before the request");
    EXPECT_EQ(FormatTrace({40, TraceDirection::kReceived, DropReason::kOtherSlave, echo},
                          TraceLevel::kSummary),
              "0.040 RX   8 B  dropped: not from the addressed slave  slave 1 fn 16 write "
              "multiple registers 4000, 26");
    // One that its receiver had no use for, too: which request it answers is the point.
    EXPECT_EQ(FormatTrace({40, TraceDirection::kReceived, DropReason::kAlreadyAnswered, echo},
                          TraceLevel::kSummary),
              "0.040 RX   8 B  dropped: its request was already answered  slave 1 fn 16 write "
              "multiple registers 4000, 26");
    EXPECT_EQ(FormatTrace({40, TraceDirection::kReceived, DropReason::kNotAwaited, echo},
                          TraceLevel::kSummary),
              "0.040 RX   8 B  dropped: no request awaits it  slave 1 fn 16 write multiple "
              "registers 4000, 26");

    // Function byte 0x90 is 0x10 with the exception bit 0x80 set, and it prints whole, as 144. The
    // 06 after it is the exception code.
    TraceEvent exception{
        1000, TraceDirection::kReceived, std::nullopt, {0x01, 0x90, 0x06, 0xCC, 0x02}};
    EXPECT_EQ(FormatTrace(exception, TraceLevel::kSummary),
              "1.000 RX   5 B  slave 1 fn 144 exception exception 6");
}

class RecordingTrace : public TraceSink {
  public:
    void OnTrace(const TraceEvent& event) override { events.push_back(event); }
    std::vector<TraceEvent> events;
};

class NullLink : public Link {
  public:
    bool IsOpen() const override { return true; }
    void Close() override {}
    void SetReceiver(FrameReceiver*) override {}
    std::vector<Frame> written;

  protected:
    // Returning the full length reports a complete write. The bytes are copied because a span does
    // not own them.
    std::size_t WriteBytes(std::span<const std::uint8_t> bytes) override {
        written.emplace_back(bytes.begin(), bytes.end());
        return bytes.size();
    }
};

TEST(Trace, EveryFrameSentThroughALinkIsTracedWithItsTime) {
    NullLink link;
    RecordingTrace trace;
    ManualClock clock;
    clock.SetMs(777);
    link.SetTrace(&trace, &clock);
    EXPECT_EQ(link.WriteSingleCoil(1, 2001, kCoilOn), 8U);
    // One register over the limit: the single event expected below shows that a refused request
    // leaves no trace.
    const std::vector<std::uint16_t> tooMany(kMaxWriteRegisters + 1, 0);
    EXPECT_EQ(link.WriteMultipleRegisters(1, 4000, tooMany), 0U) << "refused, nothing sent";
    ASSERT_EQ(trace.events.size(), 1U);
    EXPECT_EQ(trace.events[0].timeMs, 777);
    EXPECT_EQ(trace.events[0].bytes, link.written[0]);

    // Moving the clock shows that the time is read for each event, not once in SetTrace.
    clock.SetMs(900);
    link.TraceDropped(Frame{0x02, 0x05}, DropReason::kOtherSlave);
    ASSERT_EQ(trace.events.size(), 2U);
    EXPECT_EQ(trace.events[1].timeMs, 900);
    EXPECT_EQ(trace.events[1].direction, TraceDirection::kReceived);
    EXPECT_EQ(trace.events[1].dropReason, DropReason::kOtherSlave);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(trace.events[1].bytes, (Frame{0x02, 0x05}));
}

}  // namespace
}  // namespace mzr::comm
