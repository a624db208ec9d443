#include "pages/status_transaction.h"

#include <algorithm>
#include <string>
#include <utility>

#include "comm/device_identity.h"
#include "comm/frame.h"
#include "pages/transaction_messages.h"
#include "pages/transaction_support.h"
#include "pages/transaction_texts.h"

namespace mzr::pages {
namespace {

constexpr auto kReadHolding = static_cast<std::uint8_t>(comm::FunctionCode::kReadHoldingRegisters);
constexpr auto kReadInput = static_cast<std::uint8_t>(comm::FunctionCode::kReadInputRegisters);
constexpr auto kWriteCoil = static_cast<std::uint8_t>(comm::FunctionCode::kWriteSingleCoil);

}  // namespace

const StatusTransaction::Command StatusTransaction::kCommands[] = {
    {ST_FAULT_READ, TIMER_FAULT_READ, "Fault Read", TransactionStep::kFaultRead,
     &StatusTransaction::SendFaultRead},
    {ST_REMOTE_RESET, TIMER_REMOTE_RESET, "Remote Reset", TransactionStep::kRemoteReset,
     &StatusTransaction::SendRemoteReset},
    {ST_FAULT_CLEAR, TIMER_FAULT_CLEAR, "Fault Clear", TransactionStep::kFaultClear,
     &StatusTransaction::SendFaultClear},
};

StatusTransaction::StatusTransaction(const TransactionContext& context, Timers& timers,
                                     StatusPageHooks& hooks)
    : session_(context.session),
      link_(context.session.link()),
      address_(context.address),
      ui_(context.ui),
      inputLock_(context.inputLock),
      waitWatcher_(context.waitWatcher),
      timers_(timers),
      hooks_(hooks) {
    timers_.SetHandler(this);
}

StatusTransaction::~StatusTransaction() {
    // The page's timers die with the page, as a window's do.
    for (const int id : {TIMER_DEVICE_CHECK, TIMER_POLL, TIMER_FAULT_CLEAR, TIMER_FAULT_READ,
                         TIMER_REMOTE_RESET}) {
        timers_.KillTimer(id);
    }
    timers_.SetHandler(nullptr);
}

const StatusTransaction::Command* StatusTransaction::FindCommand(StatusOperation operation) {
    for (const Command& command : kCommands) {
        if (command.operation == operation) {
            return &command;
        }
    }
    return nullptr;
}

const StatusTransaction::Command* StatusTransaction::FindCommandByTimer(int timerId) {
    for (const Command& command : kCommands) {
        if (command.timerId == timerId) {
            return &command;
        }
    }
    return nullptr;
}

void StatusTransaction::Enter(bool portOpen) {
    if (!portOpen) {
        return;
    }
    if (!StartStatusCheck()) {
        return;
    }
    inputLock_.Acquire();
    // The device check is out; the lock, not commBusy, keeps the buttons quiet until its
    // reply or its give-up.
    session_.commBusy = 0;
}

void StatusTransaction::OnKillActive() {
    pendingOperation_ = ST_NONE;
    timers_.KillTimer(TIMER_POLL);
}

bool StatusTransaction::StartStatusCheck() {
    if (session_.commBusy == 1) {
        return true;
    }
    if (!TakeAddress(TransactionStep::kStatusCheck)) {
        return false;
    }
    session_.commBusy = 1;
    pendingOperation_ = ST_DEVICE_CHECK;
    deviceCheckExceptions_ = 0;
    replies_.Begin();
    SendDeviceCheck();
    replies_.Sent();
    timers_.SetTimer(TIMER_DEVICE_CHECK, kCheckPeriodMs);
    BeginWait(TransactionStep::kStatusCheck);
    return true;
}

void StatusTransaction::StartPolling() {
    if (!link_.IsOpen()) {
        return;
    }
    // commBusy stays 0 for this first poll, and it is not counted as unanswered.
    if (!TakeAddress(TransactionStep::kPoll)) {
        return;
    }
    SendStatePoll();
    replies_.Sent();
    pendingOperation_ = ST_POLL_STATE;
    timers_.SetTimer(TIMER_POLL, kPollPeriodMs);
}

void StatusTransaction::FaultRead() {
    RunCommand(*FindCommand(ST_FAULT_READ));
}

void StatusTransaction::RemoteReset() {
    RunCommand(*FindCommand(ST_REMOTE_RESET));
}

void StatusTransaction::FaultClear() {
    RunCommand(*FindCommand(ST_FAULT_CLEAR));
}

void StatusTransaction::RunCommand(const Command& command) {
    if (!link_.IsOpen()) {
        ui_.ShowMessage(std::string(kNotConnected), std::string(command.notConnectedCaption),
                        ui::MessageIcon::kExclamation);
        return;
    }
    if (session_.commBusy == 1) {
        return;
    }
    timers_.KillTimer(TIMER_POLL);
    if (!TakeAddress(command.step)) {
        return;
    }
    pendingOperation_ = command.operation;
    (this->*command.send)();
    replies_.Sent();
    session_.commBusy = 1;
    inputLock_.Acquire();
    timers_.SetTimer(command.timerId, kCommandPeriodMs);
    BeginWait(command.step);
}

bool StatusTransaction::IsReplyTo(StatusOperation operation, const comm::ReplyView& reply,
                                  std::span<const std::uint8_t> frame) const {
    switch (operation) {
        case ST_DEVICE_CHECK:
            return reply.IsRegisterReply(kReadHolding, comm::kDeviceCheckCount);
        case ST_POLL_STATE:
            return reply.IsRegisterReply(kReadInput, kStateCount);
        case ST_POLL_MEASURE:
            return reply.IsRegisterReply(kReadInput, hooks_.MeasurementCount());
        case ST_FAULT_READ:
            return reply.IsRegisterReply(kReadInput, hooks_.FaultCount());
        case ST_REMOTE_RESET:
            return IsWriteCoilEcho(frame, kRemoteResetCoil, comm::kCoilOn) ||
                   IsExceptionTo(reply, kWriteCoil);
        case ST_FAULT_CLEAR:
            return IsWriteCoilEcho(frame, kFaultClearCoil, comm::kCoilOn) ||
                   IsExceptionTo(reply, kWriteCoil);
        default:
            // The page was left: a late reply is nobody's.
            return false;
    }
}

void StatusTransaction::OnFrame(std::span<const std::uint8_t> frame) {
    const comm::ReplyView reply(frame);
    if (replies_.IsDue() && pendingOperation_ == ST_DEVICE_CHECK &&
        IsExceptionTo(reply, kReadHolding)) {
        OnDeviceCheckException(reply);
        return;
    }
    // A frame that does not fit the request is no reply: the guard timer re-sends, and an
    // unfitting poll reply still counts as an unanswered poll.
    if (!replies_.IsDue() || !IsReplyTo(pendingOperation_, reply, frame)) {
        Drop(reply, frame);
        return;
    }
    // Taken before a message is shown: its box lets the re-send's answer in while it is up.
    replies_.Taken(pendingOperation_);
    retryCount_ = 0;
    session_.commBusy = 0;
    inputLock_.Release();
    switch (pendingOperation_) {
        case ST_DEVICE_CHECK:
            timers_.KillTimer(TIMER_DEVICE_CHECK);
            EndWait();
            if (MatchedModel(reply, hooks_.Identity()).empty()) {
                Finish(TransactionOutcome::OtherModel(TransactionStep::kStatusCheck));
            } else {
                StartPolling();
                hooks_.OnDeviceMatched();
            }
            break;
        case ST_POLL_STATE:
            hooks_.ShowStateFlags(reply.Register(0), reply.Register(1));
            pendingOperation_ = ST_POLL_MEASURE;
            break;
        case ST_POLL_MEASURE:
            hooks_.ShowMeasurements(reply);
            pendingOperation_ = ST_POLL_STATE;
            break;
        case ST_FAULT_READ:
            Finish(TransactionOutcome::Success(TransactionStep::kFaultRead));
            hooks_.ShowFaultRecord(reply);
            // pendingOperation stays ST_FAULT_READ, so the next tick sends the measurement
            // poll.
            timers_.SetTimer(TIMER_POLL, kPollPeriodMs);
            break;
        case ST_REMOTE_RESET:
        case ST_FAULT_CLEAR:
            OnCoilReply(reply, *FindCommand(pendingOperation_));
            break;
        default:
            break;
    }
}

void StatusTransaction::Drop(const comm::ReplyView& reply,
                             std::span<const std::uint8_t> frame) const {
    const bool answered = std::ranges::any_of(
        replies_.Answered(), [&](StatusOperation step) { return IsReplyTo(step, reply, frame); });
    link_.TraceDropped(
        frame, answered ? comm::DropReason::kAlreadyAnswered : comm::DropReason::kNotAwaited);
}

void StatusTransaction::OnCoilReply(const comm::ReplyView& reply, const Command& command) {
    if (reply.IsException()) {
        // The relay refused the command: say so, and go on watching it, since it answers.
        Finish(TransactionOutcome::ExceptionReply(command.step, reply.ExceptionCode()));
        ResumePolling();
        return;
    }
    Finish(TransactionOutcome::Success(command.step));
    if (command.operation == ST_REMOTE_RESET) {
        // The lamps change with a reset: poll the state at once, outside the unanswered
        // count and without commBusy.
        pendingOperation_ = ST_POLL_STATE;
        SendStatePoll();
        replies_.Sent();
        timers_.SetTimer(TIMER_POLL, kPollPeriodMs);
    } else {
        // Show the cleared record, exactly as if "Read" had been pressed.
        FaultRead();
    }
}

void StatusTransaction::ResumePolling() {
    pendingOperation_ = ST_POLL_STATE;
    timers_.SetTimer(TIMER_POLL, kPollPeriodMs);
}

void StatusTransaction::OnTimer(int id) {
    if (id == TIMER_POLL) {
        OnPollTimer();
    } else if (id == TIMER_DEVICE_CHECK) {
        OnDeviceCheckTimer();
    } else if (const Command* command = FindCommandByTimer(id)) {
        OnCommandTimer(*command);
    }
}

void StatusTransaction::OnPollTimer() {
    // The first poll of a run is not counted, so polls at 0, 2, 4 and 6 s without a reply
    // end the connection at the tick of 8 s; one reply in any three keeps it alive.
    if (retryCount_ > 0) {
        hooks_.OnPollUnanswered();
    }
    if (retryCount_ == kResendLimit) {
        Finish(TransactionOutcome::NoReply(TransactionStep::kPoll));
        return;
    }
    if (!link_.IsOpen()) {
        timers_.KillTimer(TIMER_POLL);
        session_.commBusy = 0;
        return;
    }
    if (!TakeAddress(TransactionStep::kPoll)) {
        return;
    }
    session_.commBusy = 1;
    inputLock_.Acquire();
    if (pendingOperation_ == ST_POLL_STATE) {
        SendStatePoll();
    } else {
        pendingOperation_ = ST_POLL_MEASURE;
        SendMeasurePoll();
    }
    replies_.Sent();
    ++retryCount_;
}

void StatusTransaction::OnDeviceCheckTimer() {
    if (retryCount_ == kResendLimit) {
        Finish(TransactionOutcome::NoReply(TransactionStep::kStatusCheck));
        return;
    }
    SendDeviceCheck();
    ++retryCount_;
}

void StatusTransaction::OnCommandTimer(const Command& command) {
    if (retryCount_ == kResendLimit) {
        // The port stays open and polling stays stopped until the page is entered again or
        // another command succeeds.
        Finish(TransactionOutcome::NoReply(command.step));
        return;
    }
    (this->*command.send)();
    ++retryCount_;
}

void StatusTransaction::OnDeviceCheckException(const comm::ReplyView& reply) {
    // Never taken as a device check; the first refusal is left to the re-send, the second
    // ends the check with what the relay answered (and, as every failed check here, the
    // connection).
    if (++deviceCheckExceptions_ < kDeviceCheckExceptionLimit) {
        return;
    }
    Finish(TransactionOutcome::DeviceCheckRefused(TransactionStep::kStatusCheck,
                                                  reply.ExceptionCode()));
}

void StatusTransaction::Finish(const TransactionOutcome& outcome) {
    if (outcome.step == TransactionStep::kStatusCheck) {
        timers_.KillTimer(TIMER_DEVICE_CHECK);
    } else if (outcome.step == TransactionStep::kPoll) {
        timers_.KillTimer(TIMER_POLL);
    }
    for (const Command& command : kCommands) {
        if (command.step == outcome.step) {
            timers_.KillTimer(command.timerId);
        }
    }
    retryCount_ = 0;
    session_.commBusy = 0;
    inputLock_.Release();
    EndWait();
    // A relay that cannot be identified or no longer answers its polls is let go; a command
    // that fails leaves the port open.
    const bool endsConnection =
        outcome.kind != OutcomeKind::kSuccess &&
        (outcome.step == TransactionStep::kStatusCheck || outcome.step == TransactionStep::kPoll);
    if (endsConnection) {
        link_.Close();
        if (waitWatcher_ != nullptr) {
            waitWatcher_->OnPortClosed();
        }
    }
    ShowOutcome(ui_, outcome);
    if (observer_ != nullptr) {
        observer_->OnTransactionEnd(outcome);
    }
}

bool StatusTransaction::TakeAddress(TransactionStep step) {
    std::string refusal;
    const auto address = address_.Address(refusal);
    if (!address) {
        Finish(TransactionOutcome::AddressRefused(step, std::move(refusal)));
        return false;
    }
    session_.slaveAddress = *address;
    return true;
}

void StatusTransaction::BeginWait(TransactionStep step) {
    waiting_ = true;
    if (waitWatcher_ != nullptr) {
        waitWatcher_->OnWaitBegins({step, session_.slaveAddress});
    }
}

void StatusTransaction::EndWait() {
    // Told once per wait: a give-up of a background poll ends no wait of the user's.
    if (waiting_ && waitWatcher_ != nullptr) {
        waitWatcher_->OnWaitEnds();
    }
    waiting_ = false;
}

void StatusTransaction::SendDeviceCheck() {
    link_.ReadHoldingRegisters(SlaveByte(session_.slaveAddress), comm::kDeviceCheckStart,
                               comm::kDeviceCheckCount);
}

void StatusTransaction::SendStatePoll() {
    link_.ReadInputRegisters(SlaveByte(session_.slaveAddress), kStateStart, kStateCount);
}

void StatusTransaction::SendMeasurePoll() {
    link_.ReadInputRegisters(SlaveByte(session_.slaveAddress), kMeasureStart,
                             hooks_.MeasurementCount());
}

void StatusTransaction::SendFaultRead() {
    link_.ReadInputRegisters(SlaveByte(session_.slaveAddress), kFaultStart, hooks_.FaultCount());
}

void StatusTransaction::SendRemoteReset() {
    link_.WriteSingleCoil(SlaveByte(session_.slaveAddress), kRemoteResetCoil, comm::kCoilOn);
}

void StatusTransaction::SendFaultClear() {
    link_.WriteSingleCoil(SlaveByte(session_.slaveAddress), kFaultClearCoil, comm::kCoilOn);
}

}  // namespace mzr::pages
