// The virtual relay's TCP listener against a master that connects, is sent the line's bytes
// and never reads them: on Linux and, cross-built, under wine.
#include "sim/net_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "golden_frames.h"
#include "loopback.h"

namespace mzr::sim {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using test::Bytes;

// A listener on a free loopback port whose line is a socket pair: the test is the relay at
// `relayEnd`, and can put on the line more than a master takes.
class StalledMasterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(MakeSocketPair(pair_));
        listener_ = std::make_unique<NetListener>(
            comm::LinkUrl{comm::StreamKind::kRtuOverTcp, "127.0.0.1", 0}, pair_[1]);
        pair_[1] = kNoHandle;  // the listener's now
        ASSERT_TRUE(listener_->Start()) << listener_->Error();
    }
    void TearDown() override {
        if (listener_) {
            test::ReturnsWithin(seconds(30), "NetListener::Stop", [&] { listener_->Stop(); });
        }
        listener_.reset();
        for (const Handle handle : {pair_[0], pair_[1], stalled_, next_}) {
            CloseEnd(handle);
        }
    }

    // Connects a master that asks for a small receive buffer and reads nothing, and puts the
    // line's bytes on until the listener takes no more of them: it is held up by the master.
    // False when it never was, within a bounded time.
    bool HoldUpTheListener() {
        stalled_ = test::ConnectToLoopback(listener_->Url().port, 2048);
        if (stalled_ == kNoHandle) {
            return false;
        }
        const Bytes block(4096, 0x55);
        int refused = 0;
        const auto deadline = std::chrono::steady_clock::now() + seconds(20);
        while (refused < 20 && std::chrono::steady_clock::now() < deadline) {
            refused = WriteAll(relayEnd(), block, 25, true) ? 0 : refused + 1;
        }
        return refused == 20;
    }

    Handle relayEnd() const { return pair_[0]; }

    Handle pair_[2] = {kNoHandle, kNoHandle};
    std::unique_ptr<NetListener> listener_;
    Handle stalled_ = kNoHandle;
    Handle next_ = kNoHandle;
};

TEST_F(StalledMasterTest, StopReturnsWhileAMasterThatReadsNothingHoldsUpTheLine) {
    ASSERT_TRUE(HoldUpTheListener());
    test::ReturnsWithin(seconds(30), "NetListener::Stop", [&] { listener_->Stop(); });
}

// As a device server drops a dead client: the master is closed, said so on stderr, and the
// next one that waits is served.
TEST_F(StalledMasterTest, AMasterThatReadsNothingIsDroppedAndTheNextOneServed) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(HoldUpTheListener());
    next_ = test::ConnectToLoopback(listener_->Url().port);
    ASSERT_NE(next_, kNoHandle);
    ASSERT_TRUE(SendAll(next_, test::kDeviceCheck));

    // What the line hears from the next master, once the stalled one is gone; the relay
    // reads the bytes the listener still had for the line meanwhile.
    Bytes heard;
    const auto deadline =
        std::chrono::steady_clock::now() + NetListener::kStalledMasterDrop + seconds(20);
    while (heard.size() < test::kDeviceCheck.size() &&
           std::chrono::steady_clock::now() < deadline) {
        Watch line{relayEnd()};
        if (WaitReadable({&line, 1}, milliseconds(50)) && line.readable) {
            std::uint8_t chunk[512];
            const auto n = ReadNow(relayEnd(), chunk);
            ASSERT_TRUE(n);
            heard.insert(heard.end(), chunk, chunk + *n);
        }
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(heard, test::kDeviceCheck);
    EXPECT_NE(said.find(comm::LinkUrlText(listener_->Url()) +
                        ": dropped a master that took nothing for " +
                        std::to_string(NetListener::kStalledMasterDrop.count()) + " s"),
              std::string::npos)
        << said;
}

}  // namespace
}  // namespace mzr::sim
