// The bus scan on a manual clock: one device check per address and baud rate, each waited
// for ScanTryMs, replies of other slaves dropped, nothing ever written.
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
    void OnFound(const FoundRelay& relay) override { found.push_back(relay); }
    void OnBaudSkipped(int baud) override { skipped.push_back(baud); }
    void OnScanEnd() override { ++ends; }

    int refusedBaud = 0;
    std::vector<int> bauds;
    std::vector<int> skipped;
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

// 8N1 is ten bits a byte: the request's 8 bytes, then twice the 45 bytes of the reply.
TEST(ScanTryMs, IsTheRequestAndTwiceTheReplyOnTheWire) {
    struct Case {
        int baud;
        int ms;
    };
    // 19200: 4.17 + 46.88 = 51.04 -> 52; 9600: 8.33 + 93.75 = 102.08 -> 103;
    // 1200: 66.67 + 750 = 816.67 -> 817; 115200: 0.69 + the 20 ms floor -> 21.
    for (const Case c : {Case{19200, 52}, Case{9600, 103}, Case{1200, 817}, Case{115200, 21}}) {
        EXPECT_EQ(ScanTryMs(c.baud), c.ms) << c.baud;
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

}  // namespace
}  // namespace mzr::pages
