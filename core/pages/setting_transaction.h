#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "comm/comm_session.h"
#include "comm/link.h"
#include "comm/reply_view.h"
#include "pages/reply_book.h"
#include "pages/transaction_context.h"
#include "pages/transaction_hooks.h"
#include "pages/transaction_outcome.h"
#include "runtime/timers.h"

namespace mzr::pages {

// The production mode's two hooks into the program: whether the auto download has begun (it
// then downloads without asking) and how the program ends when the relay has accepted it.
struct AutoDownload {
    std::function<bool()> isStarted;
    std::function<void(int exitCode)> quit;
};

// The exit code of a production run whose download the relay accepted.
inline constexpr int kAutoDownloadExitCode = 18;

// pendingOperation of a Setting page: which reply the page waits for.
enum class SettingOperation { OP_NONE = 0, OP_DEVICE_CHECK = 1, OP_DOWNLOAD = 2, OP_UPLOAD = 3 };

// The device check, download and upload of one Setting page: a state machine driven by
// StartTransaction, by every frame the link delivers while the page is the receiver
// (OnFrame), and by its three guard timers (OnTimer). Each request arms one periodic timer;
// a tick re-sends the same request until its limit and then gives up with one message.
// Every end (a reply that ends it, a give-up, a refusal, a declined question) goes through
// Finish, which cleans up, shows the outcome's message and tells the observer.
//
// A reply is taken only while its request is out, and once: a relay that answers late answers
// the re-sends too, and a question or message box lets frames in while it is up, but a step
// is never started or ended a second time. What is not taken is traced as dropped, with why.
//
// Wiring by the page: construct it with the program's context, a Timers of the page's own
// (the transaction takes the timers' handler role), its hooks and the production-mode hooks;
// on entering the page register it with link.SetReceiver; forward leaving the page to
// OnKillActive; drop keys and wheel turns while IsBusy(). The main window acquires the input
// lock before StartTransaction; the transaction releases it.
class SettingTransaction final : public comm::FrameReceiver, public TimerHandler {
  public:
    using enum SettingOperation;

    static constexpr int TIMER_DEVICE_CHECK = 1;
    static constexpr int TIMER_DOWNLOAD = 2;
    static constexpr int TIMER_UPLOAD = 3;

    // Registers of the three requests as sent on the wire.
    static constexpr std::uint16_t kDownloadStart = 4000;
    static constexpr std::uint16_t kUploadStart = 1200;

    SettingTransaction(const TransactionContext& context, Timers& timers, SettingPageHooks& hooks,
                       AutoDownload autoDownload);
    ~SettingTransaction() override;
    SettingTransaction(const SettingTransaction&) = delete;
    SettingTransaction& operator=(const SettingTransaction&) = delete;

    // Starts the device check that opens a download (OP_DOWNLOAD) or an upload (OP_UPLOAD).
    // False when nothing was sent: refused without a message while a transaction is
    // outstanding, or ended at once, with its message, when the address source has none.
    bool StartTransaction(SettingOperation requestedOperation);

    // Told how each transaction ended; none by default.
    void SetObserver(TransactionObserver* observer) { observer_ = observer; }

    void OnFrame(std::span<const std::uint8_t> frame) override;
    void OnTimer(int id) override;

    // Leaving the page: replies that come later are ignored, but a running guard timer keeps
    // going and ends its transaction with the failure message after its re-sends.
    void OnKillActive() { pendingOperation_ = OP_NONE; }

    // The shared commBusy is 1: the page drops keys and wheel turns.
    bool IsBusy() const { return session_.commBusy == 1; }

    SettingOperation pendingOperation() const { return pendingOperation_; }
    SettingOperation requestedOperation() const { return requestedOperation_; }
    int retryCount() const { return retryCount_; }
    const std::vector<std::uint16_t>& downloadRegisters() const { return downloadRegisters_; }

  private:
    // A request kind with its guard timer: period, re-sends before giving up, the step its
    // give-up is reported as, and how it is sent (again).
    struct GuardedRequest {
        int timerId;
        int periodMs;
        int resendLimit;
        TransactionStep step;
        void (SettingTransaction::*send)();
    };
    // A relay that answers the device check with an exception twice is not going to answer
    // it otherwise; the first is counted like a burst with a bad CRC and re-sent.
    static constexpr int kDeviceCheckExceptionLimit = 2;
    static const GuardedRequest kGuardedRequests[];

    // Whether a frame has the shape of the reply to `operation`'s request. A frame that is not
    // taken as the reply to what is pending is no reply at all: it resets nothing and the
    // guard timer re-sends.
    bool IsReplyTo(SettingOperation operation, const comm::ReplyView& reply,
                   std::span<const std::uint8_t> frame) const;
    // Traces a frame that is not taken: a second answer to a step already answered, or one
    // that nothing waits for.
    void Drop(const comm::ReplyView& reply, std::span<const std::uint8_t> frame) const;

    void OnDeviceCheckException(const comm::ReplyView& reply);
    void OnDeviceCheckReply(const comm::ReplyView& reply);
    void SendDownload();
    void SendUpload();
    void OnDownloadReply(const comm::ReplyView& reply);
    void OnUploadReply(const comm::ReplyView& reply);

    void SendDeviceCheckFrame();
    void SendDownloadFrame();
    void SendUploadFrame();
    // The address of the request that opens `step`, from the source into `slaveAddress`; when
    // the source has none, the transaction ends with its refusal and false.
    bool TakeAddress(TransactionStep step);
    void Arm(int timerId);
    void KillGuardTimers();
    // The wait for `step`'s reply begins (the request is out) or ends, for whoever shows it.
    void BeginWait(TransactionStep step);
    void EndWait();
    // The one end of every transaction: the step's guard timer killed, the re-send count and
    // commBusy back to 0, the input lock released; then the outcome's message (or, for the
    // production mode's accepted download, the program's end) and the observer.
    void Finish(const TransactionOutcome& outcome);

    comm::CommSession& session_;
    comm::Link& link_;
    SlaveAddressSource& address_;
    ui::UserInterface& ui_;
    InputLock& inputLock_;
    WaitWatcher* waitWatcher_;
    // A wait of the user's has begun and not yet ended.
    bool waiting_ = false;
    Timers& timers_;
    SettingPageHooks& hooks_;
    AutoDownload autoDownload_;
    TransactionObserver* observer_ = nullptr;

    SettingOperation pendingOperation_ = OP_NONE;
    SettingOperation requestedOperation_ = OP_NONE;
    int retryCount_ = 0;
    ReplyBook<SettingOperation> replies_;
    // Exception replies to the device check since the transaction started.
    int deviceCheckExceptions_ = 0;
    std::vector<std::uint16_t> downloadRegisters_;
};

}  // namespace mzr::pages
