#include "status_run.h"

#include "outcome_exit_code.h"
#include "run.h"

namespace mzr::cli {
namespace {

using pages::StatusTransaction;

// The longest a one-shot status command can take: a device check given up after 4 x 1000 ms,
// the first poll's tick at 2000 ms, a command given up after 4 x 1000 ms and, for a clear,
// the read after it as long again: 14 s; the rest is room for a slow machine.
constexpr int kCommandLimitMs = 30'000;
// While watching, how long one wait lasts before it looks again; there is no end but a stop.
constexpr int kWatchSliceMs = 60'000;

}  // namespace

void StatusRun::CountingHooks::ShowStateFlags(std::uint16_t register1100,
                                              std::uint16_t register1101) {
    page_.ShowStateFlags(register1100, register1101);
    ++states;
}

void StatusRun::CountingHooks::ShowMeasurements(const comm::ReplyView& reply) {
    page_.ShowMeasurements(reply);
    ++measurements;
}

void StatusRun::CountingHooks::ShowFaultRecord(const comm::ReplyView& reply) {
    page_.ShowFaultRecord(reply);
    ++faultRecords;
}

StatusRun::StatusRun(LinkSession& session, int address, CliUserInterface& ui,
                     const models::ModelDescription& model)
    : session_(session),
      ui_(ui),
      address_(address),
      timers_(session.MakeTimers()),
      page_(model, reportFields_),
      hooks_(page_),
      transaction_(pages::TransactionContext{session.commSession(), address_, ui, inputLock_},
                   *timers_, hooks_),
      tap_(transaction_, transaction_, session) {
    timers_->SetHandler(&tap_);
    transaction_.SetObserver(&tap_);
}

StatusRun::~StatusRun() {
    session_.channel().SetReceiver(&session_);
    timers_->SetHandler(&transaction_);
}

int StatusRun::Run(StatusAction action, const std::function<void()>& onUpdate,
                   const std::function<bool()>& stopRequested) {
    ui_.Reset();
    tap_.ForgetOutcome();
    int updatesSeen = 0;
    // A command goes out once the first state poll after the device check has its reply, so
    // that the two replies never meet on the line; or, when that poll goes unanswered, at
    // the first poll tick instead of the re-send.
    tap_.SetAfterEvent([this, action, &onUpdate, &updatesSeen] {
        const int updates = hooks_.states + hooks_.measurements;
        // The first print waits until both kinds have arrived, so that it shows no lamps
        // or measurements without data.
        if (action == StatusAction::kWatch && onUpdate && updates != updatesSeen &&
            hooks_.states > 0 && hooks_.measurements > 0) {
            updatesSeen = updates;
            onUpdate();
        }
        if (hooks_.states > 0) {
            PressCommand(action);
        }
        // The run ends in the turn of the event that finished it.
        session_.Wake();
    });
    tap_.SetTickInterceptor([this, action](int id) {
        if (id != StatusTransaction::TIMER_POLL || commandPressed_ ||
            action == StatusAction::kPollOnce || action == StatusAction::kWatch) {
            return false;
        }
        PressCommand(action);
        return true;
    });

    session_.channel().SetReceiver(&tap_);
    transaction_.Enter(session_.channel().IsOpen());
    bool ended = false;
    if (action == StatusAction::kWatch) {
        while (!ended) {
            session_.RunUntil(
                [&] { return Finished(action) || (stopRequested && stopRequested()); },
                kWatchSliceMs);
            ended = Finished(action) || (stopRequested && stopRequested()) || session_.LinkLost();
        }
    } else {
        ended = session_.RunUntil([&] { return Finished(action); }, kCommandLimitMs);
    }
    tap_.SetAfterEvent({});
    tap_.SetTickInterceptor({});
    if (!ended || tap_.LinkLost() || session_.LinkLost()) {
        return kExitNoReply;
    }
    // A poll has no end of its own: without an outcome the polls simply went on.
    const auto& outcome = tap_.LastOutcome();
    return outcome ? ExitCodeOf(*outcome) : kExitOk;
}

void StatusRun::PressCommand(StatusAction action) {
    if (commandPressed_) {
        return;
    }
    switch (action) {
        case StatusAction::kFaultRead:
            transaction_.FaultRead();
            break;
        case StatusAction::kFaultClear:
            transaction_.FaultClear();
            break;
        case StatusAction::kRemoteReset:
            transaction_.RemoteReset();
            break;
        case StatusAction::kPollOnce:
        case StatusAction::kWatch:
            return;
    }
    commandPressed_ = true;
}

bool StatusRun::Finished(StatusAction action) const {
    const auto& outcome = tap_.LastOutcome();
    // A failure (disconnect, mismatch, give-up, refusal) ends every action at once.
    if (outcome && ExitCodeOf(*outcome) != kExitOk) {
        return true;
    }
    if (!session_.channel().IsOpen()) {
        return true;
    }
    switch (action) {
        case StatusAction::kPollOnce:
            return hooks_.states > 0 && hooks_.measurements > 0;
        case StatusAction::kWatch:
            return false;
        case StatusAction::kFaultRead:
        case StatusAction::kFaultClear:
            // A clear ends with the read that shows the cleared record.
            return hooks_.faultRecords > 0;
        case StatusAction::kRemoteReset:
            return outcome.has_value();
    }
    return false;
}

}  // namespace mzr::cli
