#include "comm/request_pacer.h"

#include <gtest/gtest.h>

namespace mzr::comm {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// Worked out by hand: a 10-bit character at 19200 baud is 520 833.3 ns, 3.5 of them
// 1 822 917 ns, an 8-byte request 4 166 667 ns.
constexpr nanoseconds kSilence19200{1'822'917};
constexpr nanoseconds kRequest19200{4'166'667};
const Frame kRequest = {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5};

TEST(RequestPacerTest, ARequestWaitsTheSilenceAfterTheLastByteOnTheLine) {
    const nanoseconds t0 = milliseconds(1000);
    const struct {
        const char* what;
        void (*before)(RequestPacer&, nanoseconds);
        nanoseconds dueAfterT0;
    } cases[] = {
        {"a line never heard: at once", [](RequestPacer&, nanoseconds) {}, nanoseconds(0)},
        {"after a reply read at t0", [](RequestPacer& p, nanoseconds t) { p.OnReceived(t); },
         kSilence19200},
        {"after bytes read later, from the later ones",
         [](RequestPacer& p, nanoseconds t) {
             p.OnReceived(t - milliseconds(5));
             p.OnReceived(t);
         },
         kSilence19200},
        // A broadcast: no reply ends it, so its own 8 characters and then the silence.
        {"after our own request sent at t0",
         [](RequestPacer& p, nanoseconds t) { p.OnSent(t, kRequest.size()); },
         kRequest19200 + kSilence19200},
        // A reply cannot end before its request has crossed; a pseudo-terminal delivers it so.
        {"after a reply read before our request could have crossed",
         [](RequestPacer& p, nanoseconds t) {
             p.OnSent(t, kRequest.size());
             p.OnReceived(t + milliseconds(1));
         },
         kRequest19200 + kSilence19200},
    };
    for (const auto& c : cases) {
        RequestPacer pacer;
        c.before(pacer, t0);
        pacer.Push(kRequest, 7);
        const nanoseconds due = std::max(pacer.QuietFrom(), t0);
        EXPECT_EQ(due - t0, c.dueAfterT0) << c.what;
        EXPECT_EQ(pacer.NextSendAt(), pacer.QuietFrom()) << c.what;
        if (due > t0) {
            EXPECT_FALSE(pacer.TakeDue(due - nanoseconds(1))) << c.what << ": one ns early";
        }
        const auto request = pacer.TakeDue(due);
        ASSERT_TRUE(request) << c.what;
        EXPECT_EQ(request->bytes, kRequest);
        EXPECT_EQ(request->tag, 7U);
        EXPECT_FALSE(pacer.HasWaiting());
        EXPECT_FALSE(pacer.NextSendAt());
    }
}

// A request that still waits is replaced by the next one written: its reply would no longer
// count, and on the line it would run into the new request.
TEST(RequestPacerTest, ARequestWrittenWhileAnotherWaitsTakesItsPlace) {
    RequestPacer pacer;
    const nanoseconds t0 = milliseconds(50);
    pacer.OnReceived(t0);
    pacer.Push(kRequest, 1);
    pacer.Push(Frame{0x02, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xF6}, 2);
    const auto request = pacer.TakeDue(t0 + kSilence19200);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->tag, 2U);
    EXPECT_FALSE(pacer.HasWaiting());

    // Once sent, the next request waits until the one before has crossed the line.
    pacer.OnSent(t0 + kSilence19200, request->bytes.size());
    pacer.Push(kRequest, 3);
    EXPECT_FALSE(pacer.TakeDue(t0 + kSilence19200 + kRequest19200));
    EXPECT_TRUE(pacer.TakeDue(t0 + kSilence19200 + kRequest19200 + kSilence19200));
}

TEST(RequestPacerTest, ANewOpenForgetsTheLineAndAClosedPortItsRequests) {
    RequestPacer pacer;
    pacer.OnReceived(milliseconds(10));
    pacer.Push(kRequest, 1);
    pacer.Clear();
    EXPECT_FALSE(pacer.HasWaiting());
    pacer.Restart(LineTiming::Of(9600, 8, 2, 0));
    pacer.Push(kRequest, 2);
    EXPECT_TRUE(pacer.TakeDue(milliseconds(10))) << "nothing heard on the new open";
}

// The character counts its start bit, data bits, parity bit and stop bits; the silence scales
// with it up to 19200 baud and is 1750 us above.
TEST(RequestPacerTest, TheSilenceFollowsThePortsSettings) {
    const struct {
        const char* what;
        LineTiming line;
        nanoseconds silence;
    } cases[] = {
        {"19200 8N1", LineTiming::Of(19200, 8, 0, 0), kSilence19200},
        // 3.5 x 11 bits / 9600 = 4 010 417 ns.
        {"9600 8E1", LineTiming::Of(9600, 8, 2, 0), nanoseconds(4'010'417)},
        // 3.5 x 11 bits / 19200 = 2 005 208 ns.
        {"19200 8N2", LineTiming::Of(19200, 8, 0, 2), nanoseconds(2'005'208)},
        {"38400 8N1", LineTiming::Of(38400, 8, 0, 0), nanoseconds(1'750'000)},
        {"115200 8N1", LineTiming::Of(115200, 8, 0, 0), nanoseconds(1'750'000)},
    };
    for (const auto& c : cases) {
        RequestPacer pacer(c.line);
        pacer.OnReceived(nanoseconds(0));
        EXPECT_EQ(pacer.QuietFrom(), c.silence) << c.what;
    }
}

}  // namespace
}  // namespace mzr::comm

namespace mzr::comm {
namespace {

// A device server's stream: its own line's timing is not known here, and the server keeps the
// silence there, so a request goes at once after a reply; a later Restart keeps it again.
TEST(RequestPacerTest, AStreamSendsAtOnceUntilTheNextRestart) {
    const nanoseconds t0 = milliseconds(1000);
    RequestPacer pacer;
    pacer.RestartWithoutSilence();
    pacer.OnSent(t0, kRequest.size());
    pacer.OnReceived(t0);
    pacer.Push(kRequest, 1);
    EXPECT_TRUE(pacer.TakeDue(t0));
    pacer.Restart(LineTiming{});
    pacer.OnReceived(t0);
    pacer.Push(kRequest, 2);
    EXPECT_FALSE(pacer.TakeDue(t0));
    EXPECT_TRUE(pacer.TakeDue(t0 + kSilence19200));
}

}  // namespace
}  // namespace mzr::comm
