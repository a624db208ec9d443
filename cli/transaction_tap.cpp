#include "transaction_tap.h"

#include "comm/reply_view.h"

namespace mzr::cli {

TransactionTap::TransactionTap(comm::FrameReceiver& frames, TimerHandler& ticks,
                               CliUserInterface& ui)
    : frames_(frames), ticks_(ticks), ui_(ui) {}

void TransactionTap::OnFrame(std::span<const std::uint8_t> frame) {
    ui_.SetHandlingExceptionReply(comm::ReplyView(frame).IsException());
    frames_.OnFrame(frame);
    ui_.SetHandlingExceptionReply(false);
    if (afterEvent_) {
        afterEvent_();
    }
}

void TransactionTap::OnLinkLost(const std::string& reason) {
    linkLost_ = true;
    linkLostReason_ = reason;
    frames_.OnLinkLost(reason);
}

void TransactionTap::OnTimer(int id) {
    if (!intercept_ || !intercept_(id)) {
        ticks_.OnTimer(id);
    }
    if (afterEvent_) {
        afterEvent_();
    }
}

}  // namespace mzr::cli
