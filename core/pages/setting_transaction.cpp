#include "pages/setting_transaction.h"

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
constexpr auto kWriteMultiple =
    static_cast<std::uint8_t>(comm::FunctionCode::kWriteMultipleRegisters);

}  // namespace

// A device check is sent at most 1 + 3 times and gives up 4 x 1000 ms after the first send;
// a download 1 + 1 times, giving up after 2 x 3000 ms; an upload 1 + 3 times, giving up after
// 4 x 1500 ms. The download waits longest because the relay writes its settings memory first.
const SettingTransaction::GuardedRequest SettingTransaction::kGuardedRequests[] = {
    {TIMER_DEVICE_CHECK, comm::kDeviceCheckPeriodMs, 3, TransactionStep::kDeviceCheck,
     &SettingTransaction::SendDeviceCheckFrame},
    {TIMER_DOWNLOAD, 3000, 1, TransactionStep::kDownload, &SettingTransaction::SendDownloadFrame},
    {TIMER_UPLOAD, 1500, 3, TransactionStep::kUpload, &SettingTransaction::SendUploadFrame},
};

SettingTransaction::SettingTransaction(const TransactionContext& context, Timers& timers,
                                       SettingPageHooks& hooks, AutoDownload autoDownload)
    : session_(context.session),
      link_(context.session.link()),
      address_(context.address),
      ui_(context.ui),
      inputLock_(context.inputLock),
      waitWatcher_(context.waitWatcher),
      timers_(timers),
      hooks_(hooks),
      autoDownload_(std::move(autoDownload)) {
    timers_.SetHandler(this);
}

SettingTransaction::~SettingTransaction() {
    // The page's timers die with the page, as a window's do.
    KillGuardTimers();
    timers_.SetHandler(nullptr);
}

bool SettingTransaction::StartTransaction(SettingOperation requestedOperation) {
    if (session_.commBusy == 1) {
        return false;
    }
    if (!TakeAddress(TransactionStep::kDeviceCheck)) {
        return false;
    }
    requestedOperation_ = requestedOperation;
    session_.commBusy = 1;
    pendingOperation_ = OP_DEVICE_CHECK;
    deviceCheckExceptions_ = 0;
    replies_.Begin();
    SendDeviceCheckFrame();
    replies_.Sent();
    Arm(TIMER_DEVICE_CHECK);
    BeginWait(TransactionStep::kDeviceCheck);
    return true;
}

bool SettingTransaction::IsReplyTo(SettingOperation operation, const comm::ReplyView& reply,
                                   std::span<const std::uint8_t> frame) const {
    switch (operation) {
        case OP_DEVICE_CHECK:
            return reply.IsRegisterReply(kReadHolding, comm::kDeviceCheckCount);
        case OP_DOWNLOAD:
            return IsWriteRegistersEcho(frame, kDownloadStart, downloadRegisters_.size()) ||
                   IsExceptionTo(reply, kWriteMultiple);
        case OP_UPLOAD:
            return reply.IsRegisterReply(kReadInput, hooks_.RegisterCount()) ||
                   IsExceptionTo(reply, kReadInput);
        default:
            // The page was left: a late reply is nobody's.
            return false;
    }
}

void SettingTransaction::OnFrame(std::span<const std::uint8_t> frame) {
    const comm::ReplyView reply(frame);
    if (replies_.IsDue() && pendingOperation_ == OP_DEVICE_CHECK &&
        IsExceptionTo(reply, kReadHolding)) {
        OnDeviceCheckException(reply);
        return;
    }
    if (!replies_.IsDue() || !IsReplyTo(pendingOperation_, reply, frame)) {
        Drop(reply, frame);
        return;
    }
    // Taken before anything is shown or asked, so that a box that lets the re-send's answer in
    // while it is up does not take that one too.
    replies_.Taken(pendingOperation_);
    session_.commBusy = 0;
    retryCount_ = 0;
    // pendingOperation stays as it is: a finished download or upload keeps 2 or 3 until the
    // page is left; a second reply to the same request is dropped as answered.
    switch (pendingOperation_) {
        case OP_DEVICE_CHECK:
            timers_.KillTimer(TIMER_DEVICE_CHECK);
            // The download's question comes next; nobody is kept waiting while it is asked.
            EndWait();
            OnDeviceCheckReply(reply);
            break;
        case OP_DOWNLOAD:
            OnDownloadReply(reply);
            break;
        case OP_UPLOAD:
            OnUploadReply(reply);
            break;
        default:
            break;
    }
}

void SettingTransaction::Drop(const comm::ReplyView& reply,
                              std::span<const std::uint8_t> frame) const {
    const bool answered = std::ranges::any_of(
        replies_.Answered(), [&](SettingOperation step) { return IsReplyTo(step, reply, frame); });
    link_.TraceDropped(
        frame, answered ? comm::DropReason::kAlreadyAnswered : comm::DropReason::kNotAwaited);
}

void SettingTransaction::OnDeviceCheckException(const comm::ReplyView& reply) {
    // The relay is there but will not say who it is: never taken as a device check. The
    // first refusal is left to the guard timer's re-send (it may have been busy for a
    // moment); the second one ends the transaction with what the relay answered.
    if (++deviceCheckExceptions_ < kDeviceCheckExceptionLimit) {
        return;
    }
    Finish(TransactionOutcome::DeviceCheckRefused(TransactionStep::kDeviceCheck,
                                                  reply.ExceptionCode()));
}

void SettingTransaction::OnDeviceCheckReply(const comm::ReplyView& reply) {
    const std::string model = MatchedModel(reply, hooks_.Identity());
    if (model.empty()) {
        // pendingOperation stays OP_DEVICE_CHECK.
        Finish(TransactionOutcome::OtherModel(TransactionStep::kDeviceCheck));
        return;
    }
    const auto identity = comm::ReadDeviceIdentity(reply, hooks_.Identity().modelChars);
    hooks_.OnDeviceIdentified(model, identity ? identity->firmwareVersion : std::string());
    if (requestedOperation_ == OP_DOWNLOAD) {
        SendDownload();
    } else {
        SendUpload();
    }
}

void SettingTransaction::SendDownload() {
    if (session_.commBusy == 1) {
        return;
    }
    const bool automatic = autoDownload_.isStarted && autoDownload_.isStarted();
    if (!automatic && !ui_.AskYesNo(hooks_.DownloadQuestion(session_.slaveAddress),
                                    std::string(kDownloadQuestionCaption))) {
        // Declined: nothing is sent and pendingOperation stays OP_DEVICE_CHECK.
        Finish(TransactionOutcome::Declined());
        return;
    }
    if (!TakeAddress(TransactionStep::kDownload)) {
        return;
    }
    session_.commBusy = 1;
    downloadRegisters_ = hooks_.EncodeSettings();
    pendingOperation_ = OP_DOWNLOAD;
    SendDownloadFrame();
    replies_.Sent();
    Arm(TIMER_DOWNLOAD);
    BeginWait(TransactionStep::kDownload);
}

void SettingTransaction::SendUpload() {
    if (session_.commBusy == 1) {
        return;
    }
    if (!TakeAddress(TransactionStep::kUpload)) {
        return;
    }
    session_.commBusy = 1;
    pendingOperation_ = OP_UPLOAD;
    SendUploadFrame();
    replies_.Sent();
    Arm(TIMER_UPLOAD);
    BeginWait(TransactionStep::kUpload);
}

void SettingTransaction::OnDownloadReply(const comm::ReplyView& reply) {
    if (reply.IsException()) {
        Finish(
            TransactionOutcome::ExceptionReply(TransactionStep::kDownload, reply.ExceptionCode()));
    } else {
        Finish(TransactionOutcome::Success(TransactionStep::kDownload));
    }
}

void SettingTransaction::OnUploadReply(const comm::ReplyView& reply) {
    if (reply.IsException()) {
        Finish(TransactionOutcome::ExceptionReply(TransactionStep::kUpload, reply.ExceptionCode()));
        return;
    }
    // The wait is over before the page takes the registers: taking them may show the
    // framework's message, and the guard timer must not re-send while it is up.
    timers_.KillTimer(TIMER_UPLOAD);
    inputLock_.Release();
    EndWait();
    // A refusal, or the user's "no" to settings outside the form's ranges, leaves the record
    // as it was.
    UploadApplied applied = hooks_.ApplyUpload(reply);
    switch (applied.result) {
        case UploadResult::kTaken:
            Finish(TransactionOutcome::Success(TransactionStep::kUpload));
            break;
        case UploadResult::kKept:
            Finish(TransactionOutcome::Declined(TransactionStep::kUpload));
            break;
        case UploadResult::kRefused:
            Finish(TransactionOutcome::UploadRefused(std::move(applied.refusal)));
            break;
    }
}

void SettingTransaction::OnTimer(int id) {
    for (const GuardedRequest& request : kGuardedRequests) {
        if (request.timerId != id) {
            continue;
        }
        if (retryCount_ == request.resendLimit) {
            Finish(TransactionOutcome::NoReply(request.step));
        } else {
            // A re-send goes to the current slaveAddress; the source is not asked again.
            (this->*request.send)();
            ++retryCount_;
        }
        return;
    }
}

void SettingTransaction::Finish(const TransactionOutcome& outcome) {
    for (const GuardedRequest& request : kGuardedRequests) {
        if (request.step == outcome.step) {
            timers_.KillTimer(request.timerId);
        }
    }
    retryCount_ = 0;
    session_.commBusy = 0;
    inputLock_.Release();
    EndWait();
    // The user has been told that the relay did not answer the device check: a reply that
    // comes after that must not go on to ask for, or in the production mode send, a download
    // (or replace the settings by an upload) that the user has already seen fail. Nor may a
    // late upload reply replace the settings that the user has had back since its give-up.
    // A download given up is the one request still taken late, once: its echo says that the
    // relay holds the settings after all, which the user must not be left without.
    if (outcome.kind == OutcomeKind::kNoReply && outcome.step == TransactionStep::kDeviceCheck) {
        pendingOperation_ = OP_NONE;
    }
    if (outcome.kind != OutcomeKind::kNoReply || outcome.step != TransactionStep::kDownload) {
        replies_.Close();
    }
    // In the production mode the exit code tells the line that the relay took the settings,
    // so only the relay's echo ends the program, without a message; a refusal is shown like
    // any other.
    const bool accepted = outcome.kind == OutcomeKind::kSuccess &&
                          outcome.step == TransactionStep::kDownload && autoDownload_.isStarted &&
                          autoDownload_.isStarted();
    if (accepted) {
        if (autoDownload_.quit) {
            autoDownload_.quit(kAutoDownloadExitCode);
        }
    } else if (auto message = MessageFor(outcome)) {
        // A relay that never answered its device check: say where the request went and what
        // to check, below the message.
        if (waitWatcher_ != nullptr && outcome.kind == OutcomeKind::kNoReply &&
            outcome.step == TransactionStep::kDeviceCheck) {
            message->detail = waitWatcher_->NoReplyDetail({outcome.step, session_.slaveAddress});
        }
        ui_.ShowMessage(*message);
    }
    if (observer_ != nullptr) {
        observer_->OnTransactionEnd(outcome);
    }
}

bool SettingTransaction::TakeAddress(TransactionStep step) {
    std::string refusal;
    const auto address = address_.Address(refusal);
    if (!address) {
        Finish(TransactionOutcome::AddressRefused(step, std::move(refusal)));
        return false;
    }
    session_.slaveAddress = *address;
    return true;
}

void SettingTransaction::SendDeviceCheckFrame() {
    link_.ReadHoldingRegisters(SlaveByte(session_.slaveAddress), comm::kDeviceCheckStart,
                               comm::kDeviceCheckCount);
}

void SettingTransaction::SendDownloadFrame() {
    link_.WriteMultipleRegisters(SlaveByte(session_.slaveAddress), kDownloadStart,
                                 downloadRegisters_);
}

void SettingTransaction::SendUploadFrame() {
    link_.ReadInputRegisters(SlaveByte(session_.slaveAddress), kUploadStart,
                             hooks_.RegisterCount());
}

void SettingTransaction::Arm(int timerId) {
    for (const GuardedRequest& request : kGuardedRequests) {
        if (request.timerId == timerId) {
            timers_.SetTimer(timerId, request.periodMs);
        }
    }
}

void SettingTransaction::BeginWait(TransactionStep step) {
    waiting_ = true;
    if (waitWatcher_ != nullptr) {
        waitWatcher_->OnWaitBegins({step, session_.slaveAddress});
    }
}

void SettingTransaction::EndWait() {
    // Told once per wait: a give-up of a background poll ends no wait of the user's.
    if (waiting_ && waitWatcher_ != nullptr) {
        waitWatcher_->OnWaitEnds();
    }
    waiting_ = false;
}

void SettingTransaction::KillGuardTimers() {
    for (const GuardedRequest& request : kGuardedRequests) {
        timers_.KillTimer(request.timerId);
    }
}

}  // namespace mzr::pages
