#include "sim/pty_relay.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "comm/check_frame.h"
#include "comm/request_builder.h"
#include "golden_frames.h"
#include "line_end.h"

namespace mzr::sim {
namespace {

using std::chrono::milliseconds;
using test::Bytes;
using test::LineEnd;

// Bounds on every wait: a reply that comes at all comes within milliseconds, so these only
// run out when something is broken.
constexpr int kReplyWaitMs = 2000;
constexpr milliseconds kRelayWait{2000};

// Requests come from the core's builders: the relay's libmodbus parses what our master sends.
const Bytes kDeviceCheck = comm::BuildReadHoldingRegisters(1, 0, 20);

class PtyRelayTest : public ::testing::Test {
  protected:
    void StartRelay(FaultPlan plan = {}) {
        relay.SetFaultPlan(std::move(plan));
        ASSERT_TRUE(relay.Start()) << relay.Error();
        line = std::make_unique<LineEnd>(relay.DevicePath());
        ASSERT_TRUE(line->IsOpen()) << relay.DevicePath();
    }

    Bytes Ask(const Bytes& request, std::size_t replyBytes) {
        EXPECT_TRUE(line->Write(request));
        return line->Read(replyBytes, kReplyWaitMs);
    }

    PtyRelay relay{test::A01Profile()};
    std::unique_ptr<LineEnd> line;
};

TEST_F(PtyRelayTest, AnswersTheDeviceCheckOnThePseudoTerminal) {
    StartRelay();
    EXPECT_EQ(relay.DevicePath().rfind("/dev/pts/", 0), 0U) << relay.DevicePath();
    EXPECT_EQ(Ask(kDeviceCheck, 45), test::kDeviceCheckReply);
    EXPECT_EQ(relay.RequestsReceived(), 1U);
}

TEST_F(PtyRelayTest, DownloadIsReceivedAndReadBackByAnUpload) {
    StartRelay();
    const auto download = comm::BuildWriteMultipleRegisters(1, 4000, test::DownloadWords());
    ASSERT_TRUE(download);
    EXPECT_EQ(Ask(*download, 8), test::kDownloadReply);
    EXPECT_EQ(relay.DownloadBlock(), test::DownloadWords());
    EXPECT_EQ(Ask(comm::BuildReadInputRegisters(1, 1200, 26), 57),
              test::UploadReplyAfterDownload());
}

TEST_F(PtyRelayTest, StateFlagsSetByATestAreWhatTheMasterReads) {
    StartRelay();
    relay.SetStateFlags(0x0003, 0x0100);
    EXPECT_EQ(Ask(comm::BuildReadInputRegisters(1, 1100, 2), 9),
              (Bytes{0x01, 0x04, 0x04, 0x00, 0x03, 0x01, 0x00, 0x0A, 0x14}));
    const Bytes reset = comm::BuildWriteSingleCoil(1, 2000, 0xFF00);
    EXPECT_EQ(Ask(reset, 8), reset);
    EXPECT_EQ(relay.StateFlags(), (std::array<std::uint16_t, 2>{0, 0}));
}

TEST_F(PtyRelayTest, MasterMayCloseAndReopenThePort) {
    StartRelay();
    EXPECT_EQ(Ask(kDeviceCheck, 45), test::kDeviceCheckReply);
    line->Close();
    // The relay keeps its own descriptor on the terminal, so the close is no end of file for
    // it and the next program that opens the port finds it answering. That program starts
    // later than the line's silence after the last reply.
    std::this_thread::sleep_for(LineTiming{}.InterFrameSilence());
    line = std::make_unique<LineEnd>(relay.DevicePath());
    ASSERT_TRUE(line->IsOpen());
    EXPECT_EQ(Ask(kDeviceCheck, 45), test::kDeviceCheckReply);
}

TEST_F(PtyRelayTest, SplitReplyArrivesInTwoPartsAndTheMasterSeesOneFrame) {
    StartRelay(FaultPlan::Split());
    ASSERT_TRUE(line->Write(kDeviceCheck));
    // The reader waits in poll() while the relay pauses 20 ms between the halves.
    const auto chunks = line->ReadChunks(45, kReplyWaitMs);
    ASSERT_GE(chunks.size(), 2U);
    EXPECT_EQ(chunks[0],
              Bytes(test::kDeviceCheckReply.begin(), test::kDeviceCheckReply.begin() + 22));

    // Again through the master's frame assembler: 20 ms is inside its 100 ms silence.
    ASSERT_TRUE(line->Write(kDeviceCheck));
    const auto bursts = line->ReadBursts(1, kReplyWaitMs);
    ASSERT_EQ(bursts.size(), 1U);
    EXPECT_TRUE(bursts[0].valid);
    EXPECT_EQ(bursts[0].bytes, test::kDeviceCheckReply);
}

// At line speed the reply cannot be complete before a real line could have carried the
// request, the silence and the reply (29.43 ms for the device check); later is always
// possible on a busy machine, so only that bound is checked. A relay that rounds the
// exchange to whole milliseconds (28) or leaves the silence out fails here.
TEST_F(PtyRelayTest, AtLineSpeedTheReplyEndsNoEarlierThanOnARealLine) {
    StartRelay(FaultPlan::None().AtLineSpeed());
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(line->Write(kDeviceCheck));
        EXPECT_EQ(line->Read(45, kReplyWaitMs), test::kDeviceCheckReply);
        EXPECT_GE(std::chrono::steady_clock::now() - start, LineTiming{}.ExchangeTime(8, 45));
    }
}

TEST_F(PtyRelayTest, GappedReplyIsTwoBurstsThatTheMasterDrops) {
    StartRelay(FaultPlan::Gap());
    ASSERT_TRUE(line->Write(kDeviceCheck));
    const auto bursts = line->ReadBursts(2, kReplyWaitMs);
    ASSERT_EQ(bursts.size(), 2U);
    EXPECT_FALSE(bursts[0].valid);
    EXPECT_FALSE(bursts[1].valid);
    EXPECT_EQ(bursts[0].bytes.size(), 22U);
    EXPECT_EQ(bursts[1].bytes.size(), 23U);
}

TEST_F(PtyRelayTest, SilentForTheFirstRequestThenTheResendIsAnswered) {
    StartRelay(FaultPlan::Silent().ForFirst(1));
    ASSERT_TRUE(line->Write(kDeviceCheck));
    ASSERT_TRUE(relay.WaitForRequestsDone(1, kRelayWait));
    EXPECT_TRUE(line->Quiet());
    EXPECT_EQ(Ask(kDeviceCheck, 45), test::kDeviceCheckReply);
}

TEST_F(PtyRelayTest, RequestForAnotherSlaveIsIgnoredAndTheNextOneAnswered) {
    StartRelay();
    ASSERT_TRUE(line->Write(comm::BuildReadHoldingRegisters(2, 0, 20)));
    ASSERT_TRUE(relay.WaitForRequestsDone(1, kRelayWait));
    EXPECT_TRUE(line->Quiet());
    EXPECT_EQ(Ask(kDeviceCheck, 45), test::kDeviceCheckReply);
}

TEST_F(PtyRelayTest, FaultPlanChangesWhileTheRelayRuns) {
    StartRelay();
    relay.SetFaultPlan(FaultPlan::Exception(6));
    EXPECT_EQ(Ask(kDeviceCheck, 5), test::kBusyReply);
    relay.SetFaultPlan(FaultPlan::WrongModel());
    EXPECT_EQ(Ask(kDeviceCheck, 45), test::kWrongModelReply);
    relay.SetFaultPlan(FaultPlan::None());
    EXPECT_EQ(Ask(kDeviceCheck, 45), test::kDeviceCheckReply);
}

TEST_F(PtyRelayTest, NoiseComesInTheSameBurstAsTheReply) {
    StartRelay(FaultPlan::Noise());
    ASSERT_TRUE(line->Write(kDeviceCheck));
    const auto bursts = line->ReadBursts(1, kReplyWaitMs);
    ASSERT_EQ(bursts.size(), 1U);
    EXPECT_FALSE(bursts[0].valid);
    EXPECT_EQ(bursts[0].bytes.size(), 3U + 45U);
}

TEST_F(PtyRelayTest, StopEndsADelayedReplyAndTheRelayCanStartAgain) {
    StartRelay(FaultPlan::Delay(60'000));
    ASSERT_TRUE(line->Write(kDeviceCheck));
    ASSERT_TRUE(relay.WaitForRequestsReceived(1, kRelayWait));
    // Stop must not wait out the minute: the relay sleeps on its stop flag, and gives up the
    // reply rather than sending it.
    relay.Stop();
    EXPECT_FALSE(relay.IsRunning());
    EXPECT_EQ(relay.RequestsDone(), 1U);
    EXPECT_TRUE(line->Quiet());

    relay.SetFaultPlan(FaultPlan::None());
    ASSERT_TRUE(relay.Start()) << relay.Error();
    EXPECT_EQ(Ask(kDeviceCheck, 45), test::kDeviceCheckReply);
}

// Another master asks for what the relay does not serve: each function is refused with
// exception 1 (illegal function), and the request sent the moment that refusal is in, well
// inside the 50 ms in which a relay that reads by function codes still waits for the rest of
// an unknown request, is answered on its own.
TEST_F(PtyRelayTest, FunctionsTheRelayDoesNotServeAreRefusedAndNeverSwallowTheNext) {
    StartRelay();
    const struct {
        const char* what;
        Bytes request;
        Bytes refusal;
    } cases[] = {
        {"diagnostics (8)",
         {0x01, 0x08, 0x00, 0x00, 0x12, 0x34, 0xED, 0x7C},
         {0x01, 0x88, 0x01, 0x87, 0xC0}},
        {"read FIFO queue (24)",
         {0x01, 0x18, 0x04, 0xDE, 0x03, 0x47},
         {0x01, 0x98, 0x01, 0x8A, 0x00}},
        {"read device identification (43)",
         {0x01, 0x2B, 0x0E, 0x01, 0x00, 0x70, 0x77},
         {0x01, 0xAB, 0x01, 0x9E, 0xF0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(c.request, 5), c.refusal) << c.what;
        EXPECT_EQ(Ask(kDeviceCheck, 45), test::kDeviceCheckReply) << "after " << c.what;
    }
}

// On a line shared with another slave the relay hears that slave's request and its reply;
// neither is for it, and neither runs into the request that follows a few milliseconds later.
// A broadcast is not answered either.
TEST_F(PtyRelayTest, AnotherSlavesExchangeAndABroadcastAreIgnored) {
    StartRelay();
    const Bytes otherRequest = {0x02, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xF6};
    Bytes reply = {0x02, 0x03, 0x28};
    reply.resize(43, 0x00);
    reply.push_back(0x21);
    reply.push_back(0x58);
    const Bytes otherReply = reply;
    const Bytes broadcast = {0x00, 0x05, 0x07, 0xD0, 0xFF, 0x00, 0x8D, 0x66};
    for (const Bytes* frame : {&otherRequest, &otherReply, &broadcast}) {
        ASSERT_TRUE(line->Write(*frame));
        std::this_thread::sleep_for(milliseconds(5));
    }
    ASSERT_TRUE(relay.WaitForRequestsDone(3, kRelayWait));
    EXPECT_TRUE(line->Quiet());
    EXPECT_EQ(relay.StateFlags(), (std::array<std::uint16_t, 2>{0, 0}));
    EXPECT_EQ(Ask(kDeviceCheck, 45), test::kDeviceCheckReply);
    EXPECT_EQ(relay.RequestsReceived(), 4U);
}

// A request written the moment the reply is read starts within the 1.8 ms of silence that must
// follow the reply (unless this thread is held up that long): the strict relay takes it for
// the tail of its own frame and does not answer; the lenient one does. Either counts it, and
// the master that waits the silence is answered by both.
TEST_F(PtyRelayTest, AStrictRelayIgnoresARequestThatStartsWithinTheSilence) {
    for (const bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        FaultPlan plan;
        plan.strictSilence = strict;
        relay.SetFaultPlan(plan);
        if (!line) {
            StartRelay(plan);
        }
        std::size_t early = 0;
        for (int attempt = 0; attempt < 10; ++attempt) {
            EXPECT_EQ(Ask(kDeviceCheck, 45), test::kDeviceCheckReply);
            const std::size_t tooSoonBefore = relay.RequestsTooSoon();
            const std::size_t received = relay.RequestsReceived();
            ASSERT_TRUE(line->WriteAtOnce(kDeviceCheck));
            ASSERT_TRUE(relay.WaitForRequestsDone(received + 1, kRelayWait));
            const bool tooSoon = relay.RequestsTooSoon() > tooSoonBefore;
            early += tooSoon ? 1U : 0U;
            const Bytes reply = line->Read(45, strict && tooSoon ? 100 : kReplyWaitMs);
            EXPECT_EQ(reply.empty(), strict && tooSoon) << "attempt " << attempt;
        }
        EXPECT_GT(early, 0U);
    }
}

class PtyRelayLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "mzr-sim-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        link = dir + "/relay";
    }
    void TearDown() override {
        unlink(link.c_str());
        rmdir(dir.c_str());
    }

    static std::string Target(const std::string& path) {
        char target[256];
        const ssize_t n = readlink(path.c_str(), target, sizeof target);
        return n < 0 ? std::string() : std::string(target, static_cast<std::size_t>(n));
    }

    std::string dir;
    std::string link;
};

TEST_F(PtyRelayLinkTest, LinkPointsAtTheDeviceWhileTheRelayRuns) {
    PtyRelay relay(test::A01Profile());
    ASSERT_TRUE(relay.Start(link)) << relay.Error();
    EXPECT_EQ(Target(link), relay.DevicePath());
    LineEnd line(link);
    ASSERT_TRUE(line.IsOpen());
    ASSERT_TRUE(line.Write(kDeviceCheck));
    EXPECT_EQ(line.Read(45, kReplyWaitMs), test::kDeviceCheckReply);
    relay.Stop();
    struct stat status {};
    EXPECT_NE(lstat(link.c_str(), &status), 0);
}

TEST_F(PtyRelayLinkTest, DanglingLinkIsReplacedAndALivePathRefused) {
    ASSERT_EQ(symlink("/dev/pts/no-such-terminal", link.c_str()), 0);
    {
        PtyRelay relay(test::A01Profile());
        ASSERT_TRUE(relay.Start(link)) << relay.Error();
        EXPECT_EQ(Target(link), relay.DevicePath());
    }
    std::ofstream(link) << "a file of someone else's\n";
    PtyRelay relay(test::A01Profile());
    EXPECT_FALSE(relay.Start(link));
    EXPECT_NE(relay.Error().find("exists already"), std::string::npos) << relay.Error();
}

TEST(PtyRelayProfileTest, InvalidProfileDoesNotStart) {
    RelayProfile profile = test::A01Profile();
    profile.modelChars = 6;
    PtyRelay relay(profile);
    EXPECT_FALSE(relay.Start());
    EXPECT_NE(relay.Error().find("model-chars is 6"), std::string::npos) << relay.Error();
    EXPECT_TRUE(relay.DevicePath().empty());
}

}  // namespace
}  // namespace mzr::sim
