#include "sim/line_reader.h"

#include <gtest/gtest.h>

#include "golden_frames.h"

namespace mzr::sim {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using test::Bytes;

// 3.5 characters of 10 bits at 19200 baud, and 8 characters, worked out by hand.
constexpr nanoseconds kSilence{1'822'917};
constexpr nanoseconds kEightCharacters{4'166'667};
// A diagnostics request (function 8), which the relay does not serve, with its CRC.
const Bytes kDiagnostics = {0x01, 0x08, 0x00, 0x00, 0x12, 0x34, 0xED, 0x7C};

Bytes Joined(const Bytes& a, const Bytes& b) {
    Bytes joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    return joined;
}

std::vector<Bytes> BytesOf(const std::vector<LineReader::Heard>& heard) {
    std::vector<Bytes> bytes;
    for (const auto& frame : heard) {
        bytes.push_back(frame.bytes);
    }
    return bytes;
}

TEST(LineReaderTest, AFrameEndsAfterThreeAndAHalfCharactersOfSilence) {
    LineReader reader(LineTiming{}, false);
    const nanoseconds t0 = milliseconds(100);
    reader.OnReceived(Bytes(kDiagnostics.begin(), kDiagnostics.begin() + 3), t0);
    // 1 ms later is inside the silence: the same frame, whatever its function code says.
    reader.OnReceived(Bytes(kDiagnostics.begin() + 3, kDiagnostics.end()), t0 + milliseconds(1));
    EXPECT_EQ(reader.Deadline(), t0 + milliseconds(1) + kSilence);
    EXPECT_TRUE(reader.TakeEnded(t0 + milliseconds(1) + kSilence - nanoseconds(1)).empty());
    const auto heard = reader.TakeEnded(t0 + milliseconds(1) + kSilence);
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].bytes, kDiagnostics);
    EXPECT_EQ(heard[0].firstAt, t0);
    EXPECT_EQ(heard[0].endedAt, t0 + milliseconds(1) + kSilence);
    EXPECT_FALSE(reader.Deadline());

    // The next request 5 ms on is a frame of its own: nothing of the last one runs into it.
    reader.OnReceived(test::kDeviceCheck, t0 + milliseconds(6));
    EXPECT_EQ(BytesOf(reader.TakeEnded(t0 + milliseconds(8))),
              (std::vector<Bytes>{test::kDeviceCheck}));
}

// A caller that looks late still gets two frames from bytes that came a silence apart.
TEST(LineReaderTest, BytesASilenceApartAreTwoFramesEvenWhenTakenLate) {
    LineReader reader(LineTiming{}, false);
    reader.OnReceived(kDiagnostics, milliseconds(10));
    reader.OnReceived(test::kDeviceCheck, milliseconds(10) + kSilence);
    EXPECT_EQ(BytesOf(reader.TakeEnded(milliseconds(50))),
              (std::vector<Bytes>{kDiagnostics, test::kDeviceCheck}));
}

// At line speed the bytes read at once take their character times on the line, and the
// silence begins when the last one has crossed: where the real line's frame would end.
TEST(LineReaderTest, AtLineSpeedTheFrameEndsAfterItsWireTimeAndTheSilence) {
    LineReader reader(LineTiming{}, true);
    reader.OnReceived(test::kDeviceCheck, milliseconds(10));
    EXPECT_EQ(reader.Deadline(), milliseconds(10) + kEightCharacters + kSilence);
    // Bytes that come while the line still carries the first ones follow them on it.
    reader.OnReceived(Bytes{0x00}, milliseconds(12));
    EXPECT_EQ(reader.Deadline(),
              milliseconds(10) + kEightCharacters + nanoseconds(520'833) + kSilence);
}

// A pseudo-terminal hands bytes that were written apart over in one read when the relay reads
// late: such a run is cut where a whole frame ends, so a frame of a function the relay does
// not know, or of another slave, does not take the next request with it. Noise in front of a
// frame stays with it, as it would on a line.
TEST(LineReaderTest, ARunReadAtOnceIsCutAtTheEndOfEachWholeFrame) {
    const Bytes otherSlave = {0x02, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xF6};
    const Bytes otherSlavesException = {0x02, 0x83, 0x02, 0x30, 0xF1};
    const struct {
        const char* what;
        Bytes run;
        std::vector<Bytes> frames;
    } cases[] = {
        {"one frame", test::kDeviceCheck, {test::kDeviceCheck}},
        {"an unknown function, then a request",
         Joined(kDiagnostics, test::kDeviceCheck),
         {kDiagnostics, test::kDeviceCheck}},
        {"another slave's request and reply, then ours",
         Joined(Joined(otherSlave, otherSlavesException), test::kDeviceCheck),
         {otherSlave, otherSlavesException, test::kDeviceCheck}},
        {"noise in front",
         Joined(Bytes{0x00, 0xFF, 0x00}, test::kDeviceCheck),
         {Joined(Bytes{0x00, 0xFF, 0x00}, test::kDeviceCheck)}},
        {"a frame, then a cut-off one",
         Joined(test::kDeviceCheck, Bytes{0x01, 0x03}),
         {test::kDeviceCheck, Bytes{0x01, 0x03}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutAtFrames(c.run), c.frames) << c.what;
    }
}

// Bytes that never leave a silence make no run without end: past 4096 bytes the run is closed,
// and the request after the chatter is still heard as a frame of its own.
TEST(LineReaderTest, ALineThatNeverFallsSilentDoesNotGrowOneRunWithoutEnd) {
    LineReader reader(LineTiming{}, false);
    const Bytes chatter(512, 0x55);
    for (int k = 0; k < 20; ++k) {
        reader.OnReceived(chatter, milliseconds(10) + k * microseconds(100));
    }
    const auto heard = reader.TakeEnded(milliseconds(10) + 20 * microseconds(100));
    ASSERT_FALSE(heard.empty());
    for (const auto& run : heard) {
        EXPECT_LE(run.bytes.size(), 4096U);
    }
    reader.OnReceived(test::kDeviceCheck, milliseconds(20));
    EXPECT_EQ(reader.TakeEnded(milliseconds(30)).back().bytes, test::kDeviceCheck);
}

TEST(LineReaderTest, AFrameThatBeginsWithinTheSilenceAfterTheRelaysOwnByteIsTooSoon) {
    const nanoseconds sent = milliseconds(100);
    const struct {
        const char* what;
        nanoseconds startsAt;
        bool tooSoon;
    } cases[] = {
        {"at once", sent + microseconds(150), true},
        {"one nanosecond short", sent + kSilence - nanoseconds(1), true},
        {"after the silence", sent + kSilence, false},
        // It began while the relay was still sending: the relay's collision, not the master's.
        {"before the relay's last byte", sent - microseconds(100), false},
    };
    for (const auto& c : cases) {
        LineReader reader(LineTiming{}, false);
        reader.OnReceived(test::kDeviceCheck, c.startsAt);
        reader.OnSent(sent);
        const auto heard = reader.TakeEnded(milliseconds(200));
        ASSERT_EQ(heard.size(), 1U) << c.what;
        EXPECT_EQ(heard[0].tooSoon, c.tooSoon) << c.what;
    }
}

}  // namespace
}  // namespace mzr::sim
