/*
 * Passes link and timer events on to their handlers, then lets the command look at the result.
 */
#include "transaction_tap.h"

namespace mzr::cli {

TransactionTap::TransactionTap(comm::FrameReceiver& frames, TimerHandler& ticks,
                               comm::FrameReceiver& linkOwner)
    : frames_(frames), ticks_(ticks), linkOwner_(linkOwner) {}

void TransactionTap::OnFrame(std::span<const std::uint8_t> frame) {
    frames_.OnFrame(frame);
    if (afterEvent_) {
        afterEvent_();
    }
}

void TransactionTap::OnLinkLost(const std::string& reason) {
    // Set before the loss is passed on, so LinkLost() is already true for whatever the receivers
    // call.
    linkLost_ = true;
    linkLostReason_ = reason;
    frames_.OnLinkLost(reason);
    linkOwner_.OnLinkLost(reason);
}

void TransactionTap::OnTimer(int id) {
    // A tick the interceptor takes still reaches afterEvent_ below.
    if (!intercept_ || !intercept_(id)) {
        ticks_.OnTimer(id);
    }
    if (afterEvent_) {
        afterEvent_();
    }
}

void TransactionTap::OnTransactionEnd(const pages::TransactionOutcome& outcome) {
    outcome_ = outcome;
}

}  // namespace mzr::cli
