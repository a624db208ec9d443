#pragma once

#include <functional>
#include <span>

#include "cli_user_interface.h"
#include "comm/link.h"
#include "runtime/timers.h"

namespace mzr::cli {

// Stands between the link and timers and a core transaction, so that a command sees every
// event the transaction handles: the link delivers to the tap, the timers tick the tap, and
// the tap passes both on. A frame that is an exception reply marks the messages shown while
// it is handled, so that a refusal is told from silence. After each event `afterEvent` runs:
// where the command prints progress and decides whether it is done.
class TransactionTap final : public comm::FrameReceiver, public TimerHandler {
  public:
    TransactionTap(comm::FrameReceiver& frames, TimerHandler& ticks, CliUserInterface& ui);

    void SetAfterEvent(std::function<void()> afterEvent) { afterEvent_ = std::move(afterEvent); }
    // May take a tick for the command itself (true: the transaction does not get it).
    void SetTickInterceptor(std::function<bool(int id)> intercept) {
        intercept_ = std::move(intercept);
    }

    void OnFrame(std::span<const std::uint8_t> frame) override;
    void OnLinkLost(const std::string& reason) override;
    void OnTimer(int id) override;

    bool LinkLost() const { return linkLost_; }
    const std::string& LinkLostReason() const { return linkLostReason_; }

  private:
    comm::FrameReceiver& frames_;
    TimerHandler& ticks_;
    CliUserInterface& ui_;
    std::function<void()> afterEvent_;
    std::function<bool(int)> intercept_;
    bool linkLost_ = false;
    std::string linkLostReason_;
};

}  // namespace mzr::cli
