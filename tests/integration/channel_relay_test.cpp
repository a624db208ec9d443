// Our serial channel against the virtual relay on a real pseudo-terminal. The relay frames
// its replies with libmodbus, an implementation independent of ours, so every delivery here
// also checks our framing and CRC against a real peer.
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <vector>

#include "comm/device_identity.h"
#include "comm/frame.h"
#include "comm/reply_view.h"
#include "comm/trace.h"
#include "serial/modbus_thread.h"
#include "sim/pty_relay.h"
#include "support/event_wait.h"
#include "support/recorders.h"

namespace mzr {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kSlave = 1;
constexpr std::uint16_t kRegisters = 46;  // the largest download of the family

sim::RelayProfile Profile() {
    sim::RelayProfile profile;
    profile.model = "MZR-AEF01";
    profile.modelChars = 11;
    profile.registerCount = kRegisters;
    profile.version = "2.07";
    profile.slaveAddress = kSlave;
    return profile;
}

std::vector<std::uint16_t> Block() {
    std::vector<std::uint16_t> words(kRegisters);
    std::iota(words.begin(), words.end(), std::uint16_t{0x0100});
    words.back() = 0xFFFF;
    return words;
}

class ChannelRelayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(relay_.Start()) << relay_.Error();
        channel_.SetDevicePath(relay_.DevicePath());
        channel_.SetReceiver(&receiver_);
        ASSERT_TRUE(channel_.Open()) << comm::DescribeOpenFailure(channel_.LastOpenError());
    }

    // Sends through `send` and waits for one delivered frame.
    template <typename Send>
    std::optional<comm::Frame> Exchange(Send send) {
        const std::size_t before = receiver_.frames.size();
        send();
        if (!test::WaitUntil([&] { return receiver_.frames.size() > before; }, 3s)) {
            return std::nullopt;
        }
        return receiver_.frames.back();
    }

    // After the relay has finished with its latest request, gives the channel longer than the
    // 100 ms silence to deliver anything it would deliver.
    void SettleAfterRequest(std::size_t request) {
        ASSERT_TRUE(relay_.WaitForRequestsDone(request, 3s));
        test::RunEventsFor(300ms);
    }

    sim::PtyRelay relay_{Profile()};
    platform::CModbusThread channel_;
    test::RecordingReceiver receiver_;
};

TEST_F(ChannelRelayTest, DeviceCheckIdentifiesTheRelay) {
    const auto reply =
        Exchange([&] { channel_.ReadHoldingRegisters(kSlave, 0, comm::kDeviceCheckCount); });
    ASSERT_TRUE(reply);
    const comm::ReplyView view(*reply);
    EXPECT_TRUE(comm::ModelMatches(view, "MZR-AEF01", 11));
    EXPECT_FALSE(comm::ModelMatches(view, "MZR-AEF0", 11));
    EXPECT_EQ(comm::ReadDeviceIdentity(view, 11)->firmwareVersion, "2.07");
}

TEST_F(ChannelRelayTest, WriteOfTheLargestBlockIsStoredAndMirrored) {
    const auto words = Block();
    const auto echo = Exchange([&] { channel_.WriteMultipleRegisters(kSlave, 4000, words); });
    ASSERT_TRUE(echo);
    EXPECT_EQ(*echo, (comm::Frame{0x01, 0x10, 0x0F, 0xA0, 0x00, 0x2E, 0x43, 0x23}));
    EXPECT_EQ(relay_.DownloadBlock(), words);

    const auto mirror = Exchange([&] { channel_.ReadInputRegisters(kSlave, 1200, kRegisters); });
    ASSERT_TRUE(mirror);
    const comm::ReplyView view(*mirror);
    ASSERT_TRUE(view.IsRegisterReply(4, kRegisters));
    for (std::size_t k = 0; k < kRegisters; ++k) {
        EXPECT_EQ(view.Register(k), words[k]) << "register " << 1200 + k;
    }
}

TEST_F(ChannelRelayTest, CoilsResetTheRelayAndClearTheFaultRecord) {
    relay_.SetStateFlags(0x0005, 0x0100);
    const std::vector<std::uint16_t> fault = {3, 2, 150, 1234};
    ASSERT_TRUE(relay_.SetFaultRecord(fault));

    const auto clear = Exchange([&] { channel_.WriteSingleCoil(kSlave, 2001, comm::kCoilOn); });
    ASSERT_TRUE(clear);
    EXPECT_EQ(*clear, (comm::Frame{0x01, 0x05, 0x07, 0xD1, 0xFF, 0x00, 0xDD, 0x77}));
    for (const std::uint16_t value : relay_.FaultRecord()) {
        EXPECT_EQ(value, 0);
    }

    const auto reset = Exchange([&] { channel_.WriteSingleCoil(kSlave, 2000, comm::kCoilOn); });
    ASSERT_TRUE(reset);
    EXPECT_EQ(comm::ReplyView(*reset).FunctionCodeByte(), 5);
    EXPECT_EQ(relay_.StateFlags()[0], 0);
    EXPECT_EQ(relay_.StateFlags()[1], 0);
}

TEST_F(ChannelRelayTest, RepliesThatMustNotBeDelivered) {
    const sim::FaultPlan plans[] = {sim::FaultPlan::Noise(), sim::FaultPlan::Gap(),
                                    sim::FaultPlan::Silent()};
    std::size_t requests = 0;
    for (const auto& plan : plans) {
        SCOPED_TRACE(static_cast<int>(plan.kind));
        relay_.SetFaultPlan(plan);
        channel_.ReadHoldingRegisters(kSlave, 0, comm::kDeviceCheckCount);
        SettleAfterRequest(++requests);
        EXPECT_TRUE(receiver_.frames.empty());
    }
    // The line is still good afterwards.
    relay_.SetFaultPlan(sim::FaultPlan::None());
    EXPECT_TRUE(
        Exchange([&] { channel_.ReadHoldingRegisters(kSlave, 0, comm::kDeviceCheckCount); }));
}

TEST_F(ChannelRelayTest, RepliesThatAreDeliveredDespiteTheirTiming) {
    const sim::FaultPlan plans[] = {sim::FaultPlan::Split(), sim::FaultPlan::Delay(300),
                                    sim::FaultPlan::None().AtLineSpeed()};
    for (const auto& plan : plans) {
        SCOPED_TRACE(static_cast<int>(plan.kind));
        relay_.SetFaultPlan(plan);
        const auto reply =
            Exchange([&] { channel_.ReadHoldingRegisters(kSlave, 0, comm::kDeviceCheckCount); });
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->size(), 45U) << "one frame of the summed length";
        EXPECT_TRUE(comm::ModelMatches(comm::ReplyView(*reply), "MZR-AEF01", 11));
    }
}

TEST_F(ChannelRelayTest, ExceptionReplyIsDeliveredAsSuch) {
    relay_.SetFaultPlan(sim::FaultPlan::Exception(comm::kExceptionSlaveDeviceBusy));
    const auto reply = Exchange([&] { channel_.WriteMultipleRegisters(kSlave, 4000, Block()); });
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, (comm::Frame{0x01, 0x90, 0x06, 0xCC, 0x02}));
    EXPECT_TRUE(relay_.DownloadBlock() != Block()) << "a busy relay stores nothing";
}

TEST_F(ChannelRelayTest, WrongModelIsAnotherRelay) {
    relay_.SetFaultPlan(sim::FaultPlan::WrongModel("MZR-CDE01"));
    const auto reply =
        Exchange([&] { channel_.ReadHoldingRegisters(kSlave, 0, comm::kDeviceCheckCount); });
    ASSERT_TRUE(reply);
    EXPECT_FALSE(comm::ModelMatches(comm::ReplyView(*reply), "MZR-AEF01", 11));
    EXPECT_TRUE(comm::ModelMatches(comm::ReplyView(*reply), "MZR-CDE01", 11));
}

TEST_F(ChannelRelayTest, AnotherSlaveAddressGetsNoReply) {
    channel_.ReadHoldingRegisters(7, 0, comm::kDeviceCheckCount);
    SettleAfterRequest(1);
    EXPECT_TRUE(receiver_.frames.empty());
}

TEST_F(ChannelRelayTest, CloseWhileTheRelayIsAnsweringDeliversNothingFurther) {
    relay_.SetFaultPlan(sim::FaultPlan::Delay(150));
    channel_.ReadHoldingRegisters(kSlave, 0, comm::kDeviceCheckCount);
    channel_.Close();
    SettleAfterRequest(1);
    EXPECT_TRUE(receiver_.frames.empty());
    // And the port opens again at once, with one reader.
    relay_.SetFaultPlan(sim::FaultPlan::None());
    ASSERT_TRUE(channel_.Open());
    EXPECT_TRUE(
        Exchange([&] { channel_.ReadHoldingRegisters(kSlave, 0, comm::kDeviceCheckCount); }));
    test::RunEventsFor(200ms);
    EXPECT_EQ(receiver_.frames.size(), 1U);
}

// A frame that came before its request was sent is never that request's reply. Each case
// fails on a channel that hands on whatever frame it has: the stray echo would pass for the
// echo of the write, the late reply for the upload's.
class ChannelRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(relay_.Start()) << relay_.Error();
        channel_.SetTrace(&trace_, nullptr);
        channel_.SetDevicePath(relay_.DevicePath());
        ASSERT_TRUE(channel_.Open()) << comm::DescribeOpenFailure(channel_.LastOpenError());
    }

    std::size_t DroppedBeforeRequest() const {
        std::size_t count = 0;
        for (const comm::TraceEvent& event : trace_.Received()) {
            if (event.dropReason == comm::DropReason::kBeforeRequest) {
                ++count;
            }
        }
        return count;
    }

    sim::PtyRelay relay_{Profile()};
    test::RecordingTraceSink trace_;
    platform::CModbusThread channel_;
};

// Sends the write from inside the delivery of the device check's reply, as the Setting page
// does; the stray echo behind that reply is then still on its way to this thread.
class WritesOnTheDeviceCheckReply : public test::RecordingReceiver {
  public:
    explicit WritesOnTheDeviceCheckReply(comm::Link& link) : link_(link) {}
    void OnFrame(std::span<const std::uint8_t> frame) override {
        RecordingReceiver::OnFrame(frame);
        if (frames.size() == 1) {
            link_.WriteMultipleRegisters(kSlave, 4000, Block());
        }
    }

  private:
    comm::Link& link_;
};

TEST_F(ChannelRequestTest, AStrayEchoBehindTheDeviceCheckReplyIsNotTheWritesEcho) {
    // The device check is answered with the stray behind it; the write gets no echo at all.
    relay_.SetFaultPlan(sim::FaultPlan::StrayAfter());
    relay_.SetObserver([this](const sim::PtyRelay::Exchange& exchange) {
        if (exchange.request.size() > 1 && exchange.request[1] == 0x03) {
            relay_.SetFaultPlan(sim::FaultPlan::Silent());
        }
    });
    WritesOnTheDeviceCheckReply receiver(channel_);
    channel_.SetReceiver(&receiver);
    channel_.ReadHoldingRegisters(kSlave, 0, comm::kDeviceCheckCount);
    ASSERT_TRUE(test::WaitUntil([&] { return relay_.RequestsDone() >= 2; }, 3s))
        << "the device check and the write";
    test::RunEventsFor(300ms);
    ASSERT_EQ(receiver.frames.size(), 1U) << "only the device check's reply";
    EXPECT_EQ(receiver.frames[0].size(), 45U);
    EXPECT_EQ(DroppedBeforeRequest(), 1U) << "the stray, traced as such";
    EXPECT_EQ(relay_.DownloadBlock(), Block()) << "the write did reach the relay";
    channel_.SetReceiver(nullptr);
}

TEST_F(ChannelRequestTest, WithTheStrayInFrontOrBehindTheRealRepliesStillArrive) {
    for (const auto& plan : {sim::FaultPlan::StrayBefore(), sim::FaultPlan::StrayAfter()}) {
        SCOPED_TRACE(static_cast<int>(plan.kind));
        relay_.SetFaultPlan(plan);
        test::RecordingReceiver receiver;
        channel_.SetReceiver(&receiver);
        channel_.WriteMultipleRegisters(kSlave, 4000, Block());
        // Both frames of the burst came after the request: both are delivered, whole, and
        // the page decides by its pending operation which one it waits for.
        ASSERT_TRUE(test::WaitUntil([&] { return receiver.frames.size() == 2; }, 3s));
        EXPECT_EQ(receiver.frames[plan.kind == sim::FaultKind::kStrayBefore ? 0 : 1],
                  sim::SettingsWriteEcho(kSlave, kRegisters));
        channel_.SetReceiver(nullptr);
    }
}

TEST_F(ChannelRequestTest, AReplyStillQueuedWhenTheNextRequestGoesOutIsDropped) {
    // The device check's reply reaches the reader and waits for this thread, which is busy;
    // meanwhile the next request goes out.
    test::RecordingReceiver receiver;
    channel_.SetReceiver(&receiver);
    channel_.ReadHoldingRegisters(kSlave, 0, comm::kDeviceCheckCount);
    ASSERT_TRUE(test::SpinUntil([&] { return trace_.ReceivedCount() == 1; }, 3s));
    channel_.ReadInputRegisters(kSlave, 1200, kRegisters);
    ASSERT_TRUE(test::WaitUntil([&] { return !receiver.frames.empty(); }, 3s));
    ASSERT_TRUE(relay_.WaitForRequestsDone(2, 3s));
    test::RunEventsFor(300ms);
    ASSERT_EQ(receiver.frames.size(), 1U);
    EXPECT_TRUE(comm::ReplyView(receiver.frames[0]).IsRegisterReply(4, kRegisters))
        << "the upload's reply, not the device check's";
    EXPECT_EQ(DroppedBeforeRequest(), 1U);
    channel_.SetReceiver(nullptr);
}

}  // namespace
}  // namespace mzr
