#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "comm/comm_session.h"
#include "comm/link.h"
#include "comm/reply_view.h"
#include "pages/reply_book.h"
#include "pages/transaction_context.h"
#include "pages/transaction_hooks.h"
#include "pages/transaction_outcome.h"
#include "runtime/timers.h"

namespace mzr::pages {

// pendingOperation of a Status page: which reply the page waits for.
enum class StatusOperation {
    ST_NONE = 0,
    ST_DEVICE_CHECK = 1,
    ST_POLL_STATE = 2,
    ST_POLL_MEASURE = 3,
    ST_FAULT_READ = 4,
    ST_REMOTE_RESET = 5,
    ST_FAULT_CLEAR = 6,
};

// The requests of one Status page: the device check on entry, the state and measurement polls
// every 2 s (alternating as replies come in), and the three commands "Read" (fault record),
// "RST" (remote reset) and "CLR" (fault clear, followed by a fault read). A state machine
// driven by Enter, the command buttons, every frame the link delivers while the page is the
// receiver (OnFrame), and its five timers (OnTimer).
//
// Wiring by the page: construct it with the program's context, a Timers of the page's own
// (the transaction takes the timers' handler role) and its hooks; on entering the page call
// link.SetReceiver(&transaction) and then Enter(link.IsOpen()); forward leaving the page to
// OnKillActive and the three buttons to FaultRead, RemoteReset and FaultClear; drop keys
// while IsBusy(). The input lock is the page's own mouse capture: the transaction acquires it
// for each request and releases it on the reply or the give-up. The device check and each
// command end through Finish, which cleans up, shows the outcome's message and tells the
// observer; the polls have no end but the disconnect.
//
// As on the Setting page, a reply is taken only while its request is out, and once: the answer
// to a re-send, or one that comes in while the message of a command's success is up, is
// dropped and traced as such, so that no command ends twice.
class StatusTransaction final : public comm::FrameReceiver, public TimerHandler {
  public:
    using enum StatusOperation;

    static constexpr int TIMER_DEVICE_CHECK = 1;
    static constexpr int TIMER_POLL = 2;
    static constexpr int TIMER_FAULT_CLEAR = 3;
    static constexpr int TIMER_FAULT_READ = 4;
    static constexpr int TIMER_REMOTE_RESET = 5;

    // Registers and coils of the requests as sent on the wire.
    static constexpr std::uint16_t kStateStart = 1100;
    static constexpr std::uint16_t kStateCount = 2;
    static constexpr std::uint16_t kMeasureStart = 1000;
    static constexpr std::uint16_t kFaultStart = 1300;
    static constexpr std::uint16_t kRemoteResetCoil = 2000;
    static constexpr std::uint16_t kFaultClearCoil = 2001;

    StatusTransaction(const TransactionContext& context, Timers& timers, StatusPageHooks& hooks);
    ~StatusTransaction() override;
    StatusTransaction(const StatusTransaction&) = delete;
    StatusTransaction& operator=(const StatusTransaction&) = delete;

    // Entering the page, after it has registered itself as the receiver: with the port open,
    // the device check that starts the polling.
    void Enter(bool portOpen);
    // Leaving the page stops the polling; a command or device check outstanding keeps its
    // timer and ends with its own message.
    void OnKillActive();

    // The buttons "Read", "RST" and "CLR". With the port closed each says "Not Connected!   "
    // under its own caption; while commBusy is 1 each does nothing.
    void FaultRead();
    void RemoteReset();
    void FaultClear();

    // Told how the device check and each command ended; none by default.
    void SetObserver(TransactionObserver* observer) { observer_ = observer; }

    void OnFrame(std::span<const std::uint8_t> frame) override;
    void OnTimer(int id) override;

    // The shared commBusy is 1: the page drops keys.
    bool IsBusy() const { return session_.commBusy == 1; }

    StatusOperation pendingOperation() const { return pendingOperation_; }
    int retryCount() const { return retryCount_; }

  private:
    // A command of the page: what it waits for, its guard timer, the caption of its
    // not-connected message, the step its end is reported as, and the request.
    struct Command {
        StatusOperation operation;
        int timerId;
        std::string_view notConnectedCaption;
        TransactionStep step;
        void (StatusTransaction::*send)();
    };
    static const Command kCommands[];
    // The re-sends of the device check and of each command before giving up; also the polls
    // that may go unanswered in a row.
    static constexpr int kResendLimit = 3;
    static constexpr int kCheckPeriodMs = 1000;
    static constexpr int kPollPeriodMs = 2000;
    static constexpr int kCommandPeriodMs = 1000;
    // As on the Setting page: the second exception reply to the device check ends it.
    static constexpr int kDeviceCheckExceptionLimit = 2;

    static const Command* FindCommand(StatusOperation operation);
    static const Command* FindCommandByTimer(int timerId);

    // False when the device check ended at once on the address source's refusal.
    bool StartStatusCheck();
    void StartPolling();
    void RunCommand(const Command& command);
    bool IsReplyTo(StatusOperation operation, const comm::ReplyView& reply,
                   std::span<const std::uint8_t> frame) const;
    void Drop(const comm::ReplyView& reply, std::span<const std::uint8_t> frame) const;
    void OnCoilReply(const comm::ReplyView& reply, const Command& command);
    void ResumePolling();
    void OnPollTimer();
    void OnDeviceCheckTimer();
    void OnCommandTimer(const Command& command);
    void OnDeviceCheckException(const comm::ReplyView& reply);
    // The one end of the device check and of every command: its timer killed, the re-send
    // count and commBusy back to 0, the input lock released, the port closed where the
    // outcome ends the connection; then the outcome's message and the observer.
    void Finish(const TransactionOutcome& outcome);
    // The address of the request that opens `step`, from the source into `slaveAddress`; when
    // the source has none, `step` ends with its refusal (a device check or a poll with the
    // connection, as when it goes unanswered) and false.
    bool TakeAddress(TransactionStep step);
    // The wait for `step`'s reply begins or ends, for whoever shows it; polls are not shown.
    void BeginWait(TransactionStep step);
    void EndWait();

    void SendDeviceCheck();
    void SendStatePoll();
    void SendMeasurePoll();
    void SendFaultRead();
    void SendRemoteReset();
    void SendFaultClear();

    comm::CommSession& session_;
    comm::Link& link_;
    SlaveAddressSource& address_;
    ui::UserInterface& ui_;
    InputLock& inputLock_;
    WaitWatcher* waitWatcher_;
    // A wait of the user's has begun and not yet ended.
    bool waiting_ = false;
    Timers& timers_;
    StatusPageHooks& hooks_;
    TransactionObserver* observer_ = nullptr;

    StatusOperation pendingOperation_ = ST_NONE;
    int retryCount_ = 0;
    ReplyBook<StatusOperation> replies_;
    // Exception replies to the device check since it was sent.
    int deviceCheckExceptions_ = 0;
};

}  // namespace mzr::pages
