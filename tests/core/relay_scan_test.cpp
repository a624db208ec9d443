// The bus scan on a manual clock: one device check per address and baud rate, each waited
// for ScanTryMs, replies of other slaves dropped, nothing ever written; the second pass over
// the silent addresses, and where and why a scan that did not reach its end stopped.
#include "pages/relay_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/crc16.h"
#include "comm/device_identity.h"
#include "runtime/clock.h"
#include "runtime/manual_timers.h"

namespace mzr::pages {
namespace {

class SentLink final : public comm::Link {
  public:
    bool IsOpen() const override { return true; }
    void Close() override {}
    void SetReceiver(comm::FrameReceiver*) override {}
    std::vector<comm::Frame> sent;

  protected:
    std::size_t WriteBytes(std::span<const std::uint8_t> bytes) override {
        sent.emplace_back(bytes.begin(), bytes.end());
        return bytes.size();
    }
};

class Events final : public ScanObserver {
  public:
    bool SwitchBaud(int baud) override {
        bauds.push_back(baud);
        return baud != refusedBaud;
    }
    void OnTry(const ScanTry& attempt) override { tries.push_back(attempt); }
    void OnFound(const FoundRelay& relay) override { found.push_back(relay); }
    void OnBaudSkipped(int baud) override { skipped.push_back(baud); }
    void OnScanEnd() override { ++ends; }

    int refusedBaud = 0;
    std::vector<int> bauds;
    std::vector<int> skipped;
    std::vector<ScanTry> tries;
    std::vector<FoundRelay> found;
    int ends = 0;
};

// A device-check reply of `slave`: 3, 40 bytes of registers, CRC.
comm::Frame ReplyOf(std::uint8_t slave, const char* model, const char* version) {
    comm::Frame frame = {slave, 0x03, 40};
    for (const std::uint16_t word : comm::DeviceCheckRegisters(model, 7, version)) {
        frame.push_back(static_cast<std::uint8_t>(word >> 8));
        frame.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    const comm::CrcBytes crc = comm::ModbusCrc(frame);
    frame.push_back(crc.first);
    frame.push_back(crc.second);
    return frame;
}

struct Fixture {
    explicit Fixture(ScanPlan plan) : scan(link, timers, events, std::move(plan)) {
        timers.SetHandler(&scan);
    }
    SentLink link;
    ManualClock clock;
    ManualTimers timers{clock};
    Events events;
    RelayScan scan;
};

// 8N1 is ten bits a byte: the request's 8 bytes and the reply's 45 on the wire, each rounded
// up to the microsecond, then 20 ms for the adapter and 100 ms for the relay.
TEST(ScanTryMs, IsTheExchangeOnTheWireAndTheAllowancesForAdapterAndRelay) {
    struct Case {
        int baud;
        int wireMs;
        int tryMs;
    };
    // 19200: 4.167 + 23.438 = 27.605 -> 28, + 120 -> 148; 9600: 8.334 + 46.875 = 55.209;
    // 1200: 66.667 + 375 = 441.667; 115200: 0.695 + 3.907 = 4.602.
    for (const Case c :
         {Case{19200, 28, 148}, Case{9600, 56, 176}, Case{1200, 442, 562}, Case{115200, 5, 125}}) {
        EXPECT_EQ(ScanWireMs(c.baud), c.wireMs) << c.baud;
        EXPECT_EQ(ScanTryMs(c.baud), c.tryMs) << c.baud;
    }
}

TEST(RelayScan, TriesEachAddressOnceAndReportsWhoAnswers) {
    Fixture f({{19200}, {1, 2, 3}, false});
    f.scan.Start();
    f.timers.AdvanceMs(ScanTryMs(19200));  // address 1 stays silent
    ASSERT_EQ(f.link.sent.size(), 2U);
    // A late reply of address 1 in address 2's window is not address 2's.
    f.scan.Receiver().OnFrame(ReplyOf(1, "MZR-A01", "1.00"));
    EXPECT_TRUE(f.events.found.empty());
    f.scan.Receiver().OnFrame(ReplyOf(2, "MZR-E01", "2.10"));
    ASSERT_EQ(f.events.found.size(), 1U);
    EXPECT_EQ(f.events.found[0].address, 2);
    EXPECT_EQ(f.events.found[0].baud, 19200);
    EXPECT_EQ(f.events.found[0].model, "MZR-E01");
    EXPECT_EQ(f.events.found[0].firmware, "2.10");
    f.timers.AdvanceMs(ScanTryMs(19200));
    EXPECT_TRUE(f.scan.Finished());
    EXPECT_TRUE(f.scan.Complete());
    EXPECT_EQ(f.scan.TriesMade(), 3U);
    EXPECT_EQ(f.events.ends, 1);

    // Only device checks went out, one per address: 3, registers 0..19, CRC worked out
    // bitwise for slave 1.
    ASSERT_EQ(f.link.sent.size(), 3U);
    EXPECT_EQ(f.link.sent[0], (comm::Frame{0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5}));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.link.sent[i][0], i + 1);
        EXPECT_EQ(f.link.sent[i][1], 0x03);
    }
}

TEST(RelayScan, FirstStopsAtTheFirstRelayAndAnExceptionIsASlaveThere) {
    Fixture f({{19200}, {5, 6, 7}, true});
    f.scan.Start();
    // 5, 0x83, 6 (busy), CRC low and high.
    const comm::Frame busy = [] {
        comm::Frame frame = {0x05, 0x83, 0x06};
        const comm::CrcBytes crc = comm::ModbusCrc(frame);
        frame.push_back(crc.first);
        frame.push_back(crc.second);
        return frame;
    }();
    f.scan.Receiver().OnFrame(busy);
    ASSERT_EQ(f.events.found.size(), 1U);
    EXPECT_EQ(f.events.found[0].exceptionCode, 6);
    EXPECT_TRUE(f.scan.Finished());
    EXPECT_EQ(f.link.sent.size(), 1U);
    EXPECT_FALSE(f.timers.IsArmed(RelayScan::kTryTimer));
}

TEST(RelayScan, ABaudRateTheLineCannotTakeIsSkipped) {
    Fixture f({{9600, 19200}, {1}, false});
    f.events.refusedBaud = 9600;
    f.scan.Start();
    EXPECT_EQ(f.events.skipped, std::vector<int>{9600});
    EXPECT_EQ(f.timers.PeriodMs(RelayScan::kTryTimer), ScanTryMs(19200));
    f.timers.AdvanceMs(ScanTryMs(19200));
    EXPECT_TRUE(f.scan.Finished());
    EXPECT_EQ(f.link.sent.size(), 1U);
}

// The first pass waits the plan's window; the second asks only the addresses that stayed
// silent (not the one that answered, not the one that refused), each with its own longer
// window, before the next baud rate begins.
TEST(RelayScan, ASecondPassAsksTheSilentAddressesAgainWithItsLongerWindow) {
    ScanPlan plan{{9600, 19200}, {1, 2, 3, 4}, false};
    plan.tryMs = 60;
    plan.secondTryMs = 1000;
    Fixture f(plan);
    f.scan.Start();
    EXPECT_EQ(f.timers.PeriodMs(RelayScan::kTryTimer), 60);
    f.timers.AdvanceMs(60);  // 1 silent
    f.scan.Receiver().OnFrame(ReplyOf(2, "MZR-A01", "1.00"));
    // 3 refuses: 3, 0x83, 6 (busy), CRC worked out bitwise.
    f.scan.Receiver().OnFrame(comm::Frame{0x03, 0x83, 0x06, 0x60, 0xF2});
    ASSERT_EQ(f.events.found.size(), 2U);
    EXPECT_EQ(f.events.found[1].exceptionCode, 6);
    f.timers.AdvanceMs(60);  // 4 silent

    // The second pass at 9600: 1 and 4, each waited for 1000 ms.
    ASSERT_EQ(f.events.tries.size(), 5U);
    EXPECT_TRUE(f.events.tries[4].secondPass);
    EXPECT_EQ(f.events.tries[4].address, 1);
    EXPECT_EQ(f.events.tries[4].total, 2U);
    EXPECT_EQ(f.timers.PeriodMs(RelayScan::kTryTimer), 1000);
    f.timers.AdvanceMs(999);
    f.scan.Receiver().OnFrame(ReplyOf(1, "MZR-E01", "2.10"));  // slow, but inside the window
    ASSERT_EQ(f.events.found.size(), 3U);
    EXPECT_EQ(f.events.found[2].address, 1);
    EXPECT_EQ(f.events.found[2].baud, 9600);
    EXPECT_EQ(f.events.tries.back().address, 4);
    f.timers.AdvanceMs(1000);

    // Then 19200 from its first address, with the short window again.
    EXPECT_EQ(f.events.bauds, (std::vector<int>{9600, 19200}));
    EXPECT_FALSE(f.events.tries.back().secondPass);
    EXPECT_EQ(f.events.tries.back().address, 1);
    EXPECT_EQ(f.events.tries.back().index, 4U);
    EXPECT_EQ(f.events.tries.back().total, 8U);
    EXPECT_EQ(f.timers.PeriodMs(RelayScan::kTryTimer), 60);
    f.timers.AdvanceMs(4 * 60 + 4 * 1000);
    EXPECT_TRUE(f.scan.Complete());
    EXPECT_EQ(f.scan.TriesMade(), 14U);  // 4 + 2 at 9600, 4 + 4 at 19200
    std::vector<int> addresses;
    for (const comm::Frame& sent : f.link.sent) {
        addresses.push_back(sent[0]);
    }
    EXPECT_EQ(addresses, (std::vector<int>{1, 2, 3, 4, 1, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
}

// A scan that is stopped, or whose port goes away, keeps what it found and says where it was:
// the try that was running, of which pass.
TEST(RelayScan, AStoppedOrLostScanSaysWhereItWasAndIsNotComplete) {
    {
        Fixture f({{19200}, {1, 2, 3, 4}, false});
        f.scan.Start();
        f.scan.Receiver().OnFrame(ReplyOf(1, "MZR-A01", "1.00"));
        f.timers.AdvanceMs(ScanTryMs(19200));  // 2 silent; 3 is being tried
        f.scan.Receiver().OnLinkLost("The serial port /dev/ttyUSB0 went away (gone).");
        EXPECT_EQ(f.scan.End(), ScanEnd::kLinkLost);
        EXPECT_FALSE(f.scan.Complete());
        EXPECT_EQ(f.scan.LinkLostReason(), "The serial port /dev/ttyUSB0 went away (gone).");
        EXPECT_EQ(f.scan.StoppedAt().address, 3);
        EXPECT_EQ(f.scan.StoppedAt().baud, 19200);
        EXPECT_EQ(f.scan.TriesMade(), 2U);
        EXPECT_EQ(f.scan.Found().size(), 1U);
        EXPECT_EQ(f.events.ends, 1);
        EXPECT_FALSE(f.timers.IsArmed(RelayScan::kTryTimer));
        // Nothing more is sent, and a second stop changes nothing.
        f.scan.Stop();
        f.timers.AdvanceMs(10 * ScanTryMs(19200));
        EXPECT_EQ(f.scan.End(), ScanEnd::kLinkLost);
        EXPECT_EQ(f.link.sent.size(), 3U);
        EXPECT_EQ(f.events.ends, 1);
    }
    {
        ScanPlan plan{{19200}, {5, 6}, false};
        plan.secondTryMs = 1000;
        Fixture f(plan);
        f.scan.Start();
        f.timers.AdvanceMs(2 * ScanTryMs(19200) + 1000);  // 5 again, now 6 again
        f.scan.Stop();
        EXPECT_EQ(f.scan.End(), ScanEnd::kCancelled);
        EXPECT_EQ(f.scan.StoppedAt().address, 6);
        EXPECT_TRUE(f.scan.StoppedAt().secondPass);
        EXPECT_EQ(f.scan.TriesMade(), 3U);
    }
}

}  // namespace
}  // namespace mzr::pages
