/*
 * Feeds write echoes of two slaves through the filter and checks that the addressed slave's frame
 * reaches the target, while the other is dropped and traced with kOtherSlave. One Recording object
 * is both receiver and trace sink, so passed frames and drop events can be compared side by side.
 * The link only has to carry the trace; its own I/O is stubbed.
 */
#include "comm/slave_address_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "comm/trace.h"

namespace mzr::comm {
namespace {

class TracedLink : public Link {
  public:
    bool IsOpen() const override { return true; }
    void Close() override {}
    void SetReceiver(FrameReceiver*) override {}

  protected:
    std::size_t WriteBytes(std::span<const std::uint8_t> bytes) override { return bytes.size(); }
};

class Recording : public FrameReceiver, public TraceSink {
  public:
    void OnFrame(std::span<const std::uint8_t> frame) override {
        frames.emplace_back(frame.begin(), frame.end());
    }
    void OnLinkLost(const std::string& reason) override { lost.push_back(reason); }
    void OnTrace(const TraceEvent& event) override { trace.push_back(event); }

    std::vector<Frame> frames;
    std::vector<std::string> lost;
    std::vector<TraceEvent> trace;
};

// Echoes of a 26-register write at 4000, CRCs worked out bitwise.
const Frame kEchoOf1 = {0x01, 0x10, 0x0F, 0xA0, 0x00, 0x1A, 0x42, 0xF4};
const Frame kEchoOf2 = {0x02, 0x10, 0x0F, 0xA0, 0x00, 0x1A, 0x42, 0xC7};

TEST(SlaveAddressFilter, PassesTheAddressedSlaveAndDropsTheOthersWithTheirReason) {
    TracedLink link;
    Recording target;
    // Drops are reported through the link's trace, so the sink has to be set before the first
    // frame arrives.
    link.SetTrace(&target, nullptr);
    SlaveAddressFilter filter(link, target, 2);

    filter.OnFrame(kEchoOf1);  // the late echo of the relay before
    filter.OnFrame(kEchoOf2);
    ASSERT_EQ(target.frames, std::vector<Frame>{kEchoOf2});
    ASSERT_EQ(target.trace.size(), 1U);
    EXPECT_EQ(target.trace[0].dropReason, DropReason::kOtherSlave);
    EXPECT_EQ(target.trace[0].bytes, kEchoOf1);

    // The next relay of the batch: now slave 2 is the other one.
    filter.SetSlave(1);
    filter.OnFrame(kEchoOf2);
    filter.OnFrame(kEchoOf1);
    EXPECT_EQ(target.frames, (std::vector<Frame>{kEchoOf2, kEchoOf1}));
    // Only one event more than before: kEchoOf2 is now the foreign frame, while kEchoOf1 passes
    // without a drop.
    EXPECT_EQ(target.trace.size(), 2U);

    filter.OnLinkLost("gone");
    EXPECT_EQ(target.lost, std::vector<std::string>{"gone"}) << "a lost link is everyone's";
}

}  // namespace
}  // namespace mzr::comm
