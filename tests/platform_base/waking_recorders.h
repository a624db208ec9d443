#pragma once

#include "runtime/poll_loop.h"
#include "support/recorders.h"

namespace mzr::test {

// The recorders of the channel's deliveries and trace, each of which wakes the loop, so that a
// test runs it until what it waits for has been recorded.
class WakingReceiver : public RecordingReceiver {
  public:
    explicit WakingReceiver(platform::PollLoop& loop) : loop_(loop) {}
    void OnFrame(std::span<const std::uint8_t> frame) override {
        RecordingReceiver::OnFrame(frame);
        loop_.Wake();
    }
    void OnLinkLost(const std::string& reason) override {
        RecordingReceiver::OnLinkLost(reason);
        loop_.Wake();
    }

  private:
    platform::PollLoop& loop_;
};

class WakingTraceSink : public RecordingTraceSink {
  public:
    explicit WakingTraceSink(platform::PollLoop& loop) : loop_(loop) {}
    void OnTrace(const comm::TraceEvent& event) override {
        RecordingTraceSink::OnTrace(event);
        loop_.Wake();
    }

  private:
    platform::PollLoop& loop_;
};

}  // namespace mzr::test
