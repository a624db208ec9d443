#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "comm/link.h"
#include "pages/transaction_outcome.h"
#include "runtime/timers.h"

namespace mzr::cli {

// Stands between the link and timers and a core transaction, so that a command sees every
// event the transaction handles: the link delivers to the tap, the timers tick the tap, and
// the tap passes both on. It also observes the transaction and keeps how it last ended. A
// lost link is told to the transaction and to `linkOwner` (the command's session, which says
// why on stderr). After each event `afterEvent` runs: where the command prints progress and
// decides whether it is done.
class TransactionTap final : public comm::FrameReceiver,
                             public TimerHandler,
                             public pages::TransactionObserver {
  public:
    TransactionTap(comm::FrameReceiver& frames, TimerHandler& ticks,
                   comm::FrameReceiver& linkOwner);

    void SetAfterEvent(std::function<void()> afterEvent) { afterEvent_ = std::move(afterEvent); }
    // May take a tick for the command itself (true: the transaction does not get it).
    void SetTickInterceptor(std::function<bool(int id)> intercept) {
        intercept_ = std::move(intercept);
    }

    void OnFrame(std::span<const std::uint8_t> frame) override;
    void OnLinkLost(const std::string& reason) override;
    void OnTimer(int id) override;
    void OnTransactionEnd(const pages::TransactionOutcome& outcome) override;

    bool LinkLost() const { return linkLost_; }
    const std::string& LinkLostReason() const { return linkLostReason_; }
    // How the transaction last ended since ForgetOutcome, if it has.
    const std::optional<pages::TransactionOutcome>& LastOutcome() const { return outcome_; }
    void ForgetOutcome() { outcome_.reset(); }

  private:
    comm::FrameReceiver& frames_;
    TimerHandler& ticks_;
    comm::FrameReceiver& linkOwner_;
    std::function<void()> afterEvent_;
    std::function<bool(int)> intercept_;
    bool linkLost_ = false;
    std::string linkLostReason_;
    std::optional<pages::TransactionOutcome> outcome_;
};

}  // namespace mzr::cli
