#include "pages/setting_transaction.h"

#include <string>
#include <utility>

#include "comm/device_identity.h"
#include "comm/frame.h"
#include "pages/transaction_support.h"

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
    {TIMER_DEVICE_CHECK, 1000, 3, &kCommunicationFailure,
     &SettingTransaction::SendDeviceCheckFrame},
    {TIMER_DOWNLOAD, 3000, 1, &kDownloadFailure, &SettingTransaction::SendDownloadFrame},
    {TIMER_UPLOAD, 1500, 3, &kUploadFailure, &SettingTransaction::SendUploadFrame},
};

SettingTransaction::SettingTransaction(const TransactionContext& context, Timers& timers,
                                       SettingPageHooks& hooks, AutoDownload autoDownload)
    : link_(context.link),
      shared_(context.shared),
      store_(context.store),
      ui_(context.ui),
      inputLock_(context.inputLock),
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

bool SettingTransaction::StartTransaction(int requestedOperation) {
    if (shared_.commBusy == 1) {
        return false;
    }
    requestedOperation_ = requestedOperation;
    shared_.commBusy = 1;
    pendingOperation_ = OP_DEVICE_CHECK;
    shared_.slaveAddress = ReadSlaveAddress(store_);
    SendDeviceCheckFrame();
    Arm(TIMER_DEVICE_CHECK);
    return true;
}

bool SettingTransaction::IsReplyToPending(const comm::ReplyView& reply,
                                          std::span<const std::uint8_t> frame) const {
    switch (pendingOperation_) {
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
    if (!IsReplyToPending(reply, frame)) {
        return;
    }
    shared_.commBusy = 0;
    retryCount_ = 0;
    // pendingOperation stays as it is: a finished download or upload keeps 2 or 3 until the
    // page is left, so a second reply to the same request is handled again.
    switch (pendingOperation_) {
        case OP_DEVICE_CHECK:
            timers_.KillTimer(TIMER_DEVICE_CHECK);
            OnDeviceCheckReply(reply);
            break;
        case OP_DOWNLOAD:
            inputLock_.Release();
            timers_.KillTimer(TIMER_DOWNLOAD);
            OnDownloadReply(reply);
            break;
        case OP_UPLOAD:
            inputLock_.Release();
            timers_.KillTimer(TIMER_UPLOAD);
            OnUploadReply(reply);
            break;
        default:
            break;
    }
}

void SettingTransaction::OnDeviceCheckReply(const comm::ReplyView& reply) {
    const std::string model = MatchedModel(reply, hooks_.Identity());
    if (model.empty()) {
        // pendingOperation stays OP_DEVICE_CHECK and commBusy is already 0.
        inputLock_.Release();
        Show(ui_, kDeviceNotMatched);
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
    if (shared_.commBusy == 1) {
        return;
    }
    const bool automatic = autoDownload_.isStarted && autoDownload_.isStarted();
    if (!automatic &&
        !ui_.AskYesNo(std::string(kDownloadQuestion), std::string(kDownloadQuestionCaption))) {
        // Declined: nothing is sent and pendingOperation stays OP_DEVICE_CHECK.
        inputLock_.Release();
        return;
    }
    shared_.commBusy = 1;
    downloadRegisters_ = hooks_.EncodeSettings();
    pendingOperation_ = OP_DOWNLOAD;
    shared_.slaveAddress = ReadSlaveAddress(store_);
    SendDownloadFrame();
    Arm(TIMER_DOWNLOAD);
}

void SettingTransaction::SendUpload() {
    if (shared_.commBusy == 1) {
        return;
    }
    shared_.commBusy = 1;
    pendingOperation_ = OP_UPLOAD;
    shared_.slaveAddress = ReadSlaveAddress(store_);
    SendUploadFrame();
    Arm(TIMER_UPLOAD);
}

void SettingTransaction::OnDownloadReply(const comm::ReplyView& reply) {
    const bool accepted = !reply.IsException();
    // In the production mode the exit code tells the line that the relay took the settings,
    // so only the relay's echo ends the program; a refusal is shown like any other.
    if (accepted && autoDownload_.isStarted && autoDownload_.isStarted()) {
        if (autoDownload_.quit) {
            autoDownload_.quit(kAutoDownloadExitCode);
        }
        return;
    }
    if (accepted) {
        Show(ui_, kDownloadSuccess);
    } else if (reply.ExceptionCode() == comm::kExceptionSlaveDeviceBusy) {
        Show(ui_, kSlaveDeviceBusy);
    } else {
        Show(ui_, kCommunicationError);
    }
}

void SettingTransaction::OnUploadReply(const comm::ReplyView& reply) {
    if (reply.IsException()) {
        Show(ui_, kCommunicationError);
        return;
    }
    // No message on success; a refusal leaves the record as it was.
    if (const auto refusal = hooks_.ApplyUpload(reply)) {
        ui_.ShowMessage(*refusal, std::string(kUploadRefusedCaption), kUploadRefusedIcon);
    }
}

void SettingTransaction::OnTimer(int id) {
    for (const GuardedRequest& request : kGuardedRequests) {
        if (request.timerId != id) {
            continue;
        }
        if (retryCount_ == request.resendLimit) {
            timers_.KillTimer(id);
            retryCount_ = 0;
            shared_.commBusy = 0;
            inputLock_.Release();
            Show(ui_, *request.giveUp);
        } else {
            // A re-send goes to the current slaveAddress; the store is not read again.
            (this->*request.send)();
            ++retryCount_;
        }
        return;
    }
}

void SettingTransaction::SendDeviceCheckFrame() {
    link_.ReadHoldingRegisters(SlaveByte(shared_.slaveAddress), comm::kDeviceCheckStart,
                               comm::kDeviceCheckCount);
}

void SettingTransaction::SendDownloadFrame() {
    link_.WriteMultipleRegisters(SlaveByte(shared_.slaveAddress), kDownloadStart,
                                 downloadRegisters_);
}

void SettingTransaction::SendUploadFrame() {
    link_.ReadInputRegisters(SlaveByte(shared_.slaveAddress), kUploadStart, hooks_.RegisterCount());
}

void SettingTransaction::Arm(int timerId) {
    for (const GuardedRequest& request : kGuardedRequests) {
        if (request.timerId == timerId) {
            timers_.SetTimer(timerId, request.periodMs);
        }
    }
}

void SettingTransaction::KillGuardTimers() {
    for (const GuardedRequest& request : kGuardedRequests) {
        timers_.KillTimer(request.timerId);
    }
}

}  // namespace mzr::pages
