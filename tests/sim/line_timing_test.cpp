#include "sim/line_timing.h"

#include <gtest/gtest.h>

#include "golden_frames.h"
#include "sim/fault_plan.h"

namespace mzr::sim {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using test::Bytes;

// The times below are worked out by hand: a character of 10 bits at 19200 baud is
// 10 / 19200 s = 520 833.33 ns.
constexpr LineTiming k19200{};
constexpr LineTiming k9600{.baud = 9600};

TEST(LineTimingTest, CharactersAndTheSilenceBeforeAReply) {
    const struct {
        const char* what;
        nanoseconds got;
        nanoseconds expected;
    } cases[] = {
        {"one character", k19200.CharactersTime(1), nanoseconds(520'833)},
        {"the device check's 8 bytes", k19200.CharactersTime(8), nanoseconds(4'166'667)},
        {"its 45-byte reply, exactly", k19200.CharactersTime(45), nanoseconds(23'437'500)},
        {"the longest frame, 256 bytes", k19200.CharactersTime(256), nanoseconds(133'333'333)},
        {"3.5 characters at 19200", k19200.InterFrameSilence(), nanoseconds(1'822'917)},
        {"3.5 characters at 9600", k9600.InterFrameSilence(), nanoseconds(3'645'833)},
        // Above 19200 baud the silence is fixed: 3.5 characters at 38400 would be 911 us.
        {"fixed at 38400", LineTiming{.baud = 38400}.InterFrameSilence(), nanoseconds(1'750'000)},
        {"fixed at 115200", LineTiming{.baud = 115200}.InterFrameSilence(), nanoseconds(1'750'000)},
        // 4 166 667 + 1 822 917 + 23 437 500: each part rounded once.
        {"device check exchange", k19200.ExchangeTime(8, 45), nanoseconds(29'427'084)},
        // 46 registers: 101-byte request, 8-byte echo: 52 604 167 + 1 822 917 + 4 166 667.
        {"46-register write", k19200.ExchangeTime(101, 8), nanoseconds(58'593'751)},
        // 8 333 333 + 3 645 833 + 46 875 000.
        {"device check at 9600", k9600.ExchangeTime(8, 45), nanoseconds(58'854'166)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

std::vector<nanoseconds> Times(const std::vector<TimedWrite>& writes) {
    std::vector<nanoseconds> times;
    for (const TimedWrite& write : writes) {
        times.push_back(write.at);
    }
    return times;
}

Bytes Joined(const std::vector<TimedWrite>& writes) {
    Bytes bytes;
    for (const TimedWrite& write : writes) {
        bytes.insert(bytes.end(), write.bytes.begin(), write.bytes.end());
    }
    return bytes;
}

TEST(LineTimingTest, WithoutALineEachPieceGoesWholeAfterItsPause) {
    const Bytes& echo = test::kDownloadReply;
    const std::vector<Segment> split = ReplySegments(FaultPlan::Split(), 0, echo, 26);
    const auto writes = ScheduleReply(split, 8, std::nullopt);
    ASSERT_EQ(writes.size(), 2U);
    EXPECT_EQ(Times(writes), (std::vector<nanoseconds>{nanoseconds(0), milliseconds(20)}));
    EXPECT_EQ(Joined(writes), echo);
}

TEST(LineTimingTest, AtLineSpeedEachByteGoesWhenItHasCrossedTheLine) {
    const Bytes& reply = test::kDeviceCheckReply;
    const auto writes = ScheduleReply(ReplySegments(FaultPlan::None(), 0, reply, 26), 8, k19200);
    ASSERT_EQ(writes.size(), reply.size()) << "one write a byte";
    EXPECT_EQ(Joined(writes), reply);
    // The request (4 166 667) and the silence (1 822 917), then the first character.
    EXPECT_EQ(writes.front().at, nanoseconds(6'510'417));
    // The last byte ends the exchange as the benchmark's floor counts it.
    EXPECT_EQ(writes.back().at, k19200.ExchangeTime(8, 45));
    for (std::size_t k = 1; k < writes.size(); ++k) {
        const nanoseconds step = writes[k].at - writes[k - 1].at;
        EXPECT_TRUE(step == nanoseconds(520'833) || step == nanoseconds(520'834)) << k;
    }
}

TEST(LineTimingTest, AtLineSpeedTheFaultsPausesComeOnTopOfTheLinesOwnTime) {
    const Bytes& echo = test::kDownloadReply;
    const struct {
        const char* what;
        FaultPlan plan;
        std::vector<nanoseconds> lastByteOfEachPiece;
    } cases[] = {
        // 8 + 3.5 + 8 characters.
        {"echo", FaultPlan::None(), {nanoseconds(10'156'251)}},
        // 100 ms more of silence before the reply.
        {"delay", FaultPlan::Delay(100), {nanoseconds(110'156'251)}},
        // 4 bytes (2 083 333) after the request and the silence (5 989 584); 20 ms of
        // silence, then 4 more.
        {"split", FaultPlan::Split(), {nanoseconds(8'072'917), nanoseconds(30'156'250)}},
        // The copy 250 ms after the first echo's last byte, 8 characters long.
        {"late echo", FaultPlan::LateEcho(), {nanoseconds(10'156'251), nanoseconds(264'322'918)}},
        {"silent", FaultPlan::Silent(), {}},
    };
    for (const auto& c : cases) {
        const auto segments = ReplySegments(c.plan, 0, echo, 26);
        const auto writes = ScheduleReply(segments, 8, k19200);
        std::vector<nanoseconds> lastBytes;
        std::size_t sent = 0;
        for (const Segment& segment : segments) {
            sent += segment.bytes.size();
            lastBytes.push_back(writes.at(sent - 1).at);
        }
        EXPECT_EQ(lastBytes, c.lastByteOfEachPiece) << c.what;
    }
}

}  // namespace
}  // namespace mzr::sim
