/*
 * Drives a StatusTransaction through the Status page's traffic: the device check on entering, the
 * alternating state and measurement polls, and the fault read, remote reset and fault clear
 * commands. A test enters the page or presses a command, hands in reply frames through OnFrame or
 * moves the manual clock, and then compares the frames sent, the messages shown, the armed timers,
 * the input lock and the busy flag. Time passes only through AdvanceMs, so the expected send times
 * are exact. The order matters: a poll goes out after a matching device check, and a reply counts
 * only for the request that is pending.
 */
#include "pages/status_transaction.h"
#include "app/stored_address_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/manual_timers.h"
#include "store/memory_store.h"
#include "store/registry_keys.h"
#include "transaction_fakes.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using comm::Frame;
using test::DeviceCheckReply;
using test::EchoOf;
using test::ExceptionReply;
using test::RegisterReply;
using OutcomeRecorder = test::OutcomeRecorder;
using ui::MessageIcon;

using Tx = StatusTransaction;

// MZR-A01: one measurement register, four fault registers.
class FakeStatusPage : public StatusPageHooks {
  public:
    const DeviceIdentitySpec& Identity() const override { return identity_; }
    // Both counts end up in the requests: 1 as the last register count of kMeasurePoll, 4 as that
    // of kFaultRead. Changing one here means new frames and CRCs below, and replies of another
    // length.
    std::uint16_t MeasurementCount() const override { return 1; }
    std::uint16_t FaultCount() const override { return 4; }
    // Values are recorded in decimal, so a register of 0x8000 appears as 32768.
    void ShowStateFlags(std::uint16_t register1100, std::uint16_t register1101) override {
        shown.push_back("state " + std::to_string(register1100) + " " +
                        std::to_string(register1101));
    }
    void ShowMeasurements(const comm::ReplyView& reply) override {
        // One register is enough to recognise the reply; the fault record below is also recorded
        // by its first register alone.
        shown.push_back("measure " + std::to_string(reply.Register(0)));
    }
    void ShowFaultRecord(const comm::ReplyView& reply) override {
        shown.push_back("fault " + std::to_string(reply.Register(0)));
    }

    // Holds the calls in the order they came, so a comparison checks what was shown, how often and
    // in which order.
    std::vector<std::string> shown;

  private:
    DeviceIdentitySpec identity_{{"MZR-A01"}, 7};
};

// Request frames worked out by hand (CRC-16/Modbus, low byte first) for slave 1.
const Frame kDeviceCheck = {0x01, 0x03, 0x00, 0x00, 0x00, 0x14, 0x45, 0xC5};
// Bytes are slave, function, start register, count and CRC. Register and count have their high
// byte first, unlike the CRC: 0x04 0x4C is 4 * 256 + 76 = 1100.
const Frame kStatePoll = {0x01, 0x04, 0x04, 0x4C, 0x00, 0x02, 0xB1, 0x2C};    // 1100, 2
const Frame kMeasurePoll = {0x01, 0x04, 0x03, 0xE8, 0x00, 0x01, 0xB1, 0xBA};  // 1000, M = 1
const Frame kFaultRead = {0x01, 0x04, 0x05, 0x14, 0x00, 0x04, 0xB1, 0x01};    // 1300, F = 4
// Function 5 writes a single coil, and 0xFF00 is its value for on; 0x07D0 is 2000. The relay
// confirms by sending the same frame back, which is why the tests can answer with EchoOf.
const Frame kRemoteReset = {0x01, 0x05, 0x07, 0xD0, 0xFF, 0x00, 0x8C, 0xB7};  // coil 2000 on
const Frame kFaultClear = {0x01, 0x05, 0x07, 0xD1, 0xFF, 0x00, 0xDD, 0x77};   // coil 2001 on

class StatusTransactionTest : public ::testing::Test {
  protected:
    // Entered with the port open and identified: the first state poll is out at time 0.
    void EnterIdentified() {
        // The device check is cleared from the record before the reply, so the state poll becomes
        // the first recorded frame. This also drops frames of an earlier round, which lets loops
        // call it once for each case.
        tx.Enter(true);
        link.sent.clear();
        Reply(DeviceCheckReply("MZR-A01"));
    }
    void Reply(const Frame& frame) { tx.OnFrame(frame); }
    // Fits its answer to whatever request went out last, so it serves checks, polls and commands
    // alike. Something must have been sent before.
    void AnswerLast() { Reply(test::AnswerTo(link.Last(), "MZR-A01")); }
    void ExpectOnlyMessage(std::string_view text, std::string_view caption) {
        // A failed ASSERT leaves this helper but not the calling test. Exactly one message is
        // expected, so a test with several cases has to clear the user interface between them.
        ASSERT_EQ(ui.messages().size(), 1U);
        EXPECT_EQ(ui.messages()[0].text, text);
        EXPECT_EQ(ui.messages()[0].caption, caption);
        EXPECT_EQ(ui.messages()[0].icon, MessageIcon::kExclamation);
    }
    // closeCount runs over the whole test, so this fits one disconnect per test. The stopped timer
    // is left to the caller, because it is the poll timer in one case and the device check timer
    // in another.
    void ExpectDisconnected() {
        ExpectOnlyMessage("Machine is not conected!\n\nCommunication line disconnect!   ",
                          "Disconnect");
        EXPECT_EQ(link.closeCount, 1);
        EXPECT_FALSE(tx.IsBusy());
        EXPECT_FALSE(lock.held);
    }

    // Members are built in this order and destroyed in reverse. The timers and the link need the
    // clock, the session needs the link, and tx uses nearly all of them, so tx has to stay last.
    ManualClock clock;
    ManualTimers timers{clock};
    test::FakeLink link{clock};
    comm::CommSession shared{link};
    store::MemoryStore store;
    app::StoredAddressSource storedAddress{store};
    ui::ScriptedUserInterface ui;
    test::FakeInputLock lock;
    FakeStatusPage page;
    StatusTransaction tx{TransactionContext{shared, storedAddress, ui, lock}, timers, page};
};

TEST_F(StatusTransactionTest, EnteringWithThePortClosedDoesNothing) {
    link.open = false;
    tx.Enter(false);
    // Ten seconds is longer than both give-up times, 4 s for the device check and 8 s for the
    // polls, so a timer armed by mistake would show.
    timers.AdvanceMs(10000);
    EXPECT_TRUE(link.sent.empty());
    EXPECT_TRUE(ui.messages().empty());
    // Counts acquisitions, so it also excludes a lock that was taken and released again.
    EXPECT_EQ(lock.acquires, 0);
    EXPECT_EQ(tx.pendingOperation(), Tx::ST_NONE);
}

TEST_F(StatusTransactionTest, EnteringChecksTheDeviceUnderTheLockThenPollsTheState) {
    tx.Enter(true);
    EXPECT_EQ(link.Frames(), std::vector<Frame>{kDeviceCheck});
    EXPECT_EQ(tx.pendingOperation(), Tx::ST_DEVICE_CHECK);
    EXPECT_TRUE(lock.held);
    // The lock and the busy flag are separate: here the lock is held while IsBusy is already
    // false. A test has to check each for itself.
    EXPECT_FALSE(tx.IsBusy()) << "cleared right after the device check is sent";
    EXPECT_EQ(timers.PeriodMs(Tx::TIMER_DEVICE_CHECK), 1000);

    Reply(DeviceCheckReply("MZR-A01"));
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kDeviceCheck, kStatePoll}));
    EXPECT_EQ(tx.pendingOperation(), Tx::ST_POLL_STATE);
    EXPECT_FALSE(lock.held);
    EXPECT_FALSE(tx.IsBusy()) << "the first poll leaves commBusy alone";
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DEVICE_CHECK));
    EXPECT_EQ(timers.PeriodMs(Tx::TIMER_POLL), 2000);
}

// The reply decides which kind of poll comes next, and the timer tick sends it. That is why the
// pending operation is already the measurement poll before any such frame has gone out.
TEST_F(StatusTransactionTest, RepliesAlternateTheStateAndMeasurementPolls) {
    EnterIdentified();
    Reply(RegisterReply(4, {0x0005, 0x8000}));
    EXPECT_EQ(tx.pendingOperation(), Tx::ST_POLL_MEASURE);
    timers.AdvanceMs(2000);
    EXPECT_TRUE(tx.IsBusy());
    EXPECT_TRUE(lock.held);
    Reply(RegisterReply(4, {1234}));
    EXPECT_FALSE(tx.IsBusy());
    timers.AdvanceMs(2000);
    Reply(RegisterReply(4, {0, 1}));
    timers.AdvanceMs(2000);
    // Four polls but three shown values, since the last measurement poll is left unanswered.
    EXPECT_EQ(link.Frames(),
              (std::vector<Frame>{kStatePoll, kMeasurePoll, kStatePoll, kMeasurePoll}));
    EXPECT_EQ(page.shown, (std::vector<std::string>{"state 5 32768", "measure 1234", "state 0 1"}));
}

TEST_F(StatusTransactionTest, AnUnansweredPollIsSentAgainAsTheSameKind) {
    EnterIdentified();
    timers.AdvanceMs(4000);
    // One poll at 0 and one each at 2000 and 4000 make three frames, but the count is 2 because
    // the first poll is not counted.
    EXPECT_EQ(link.Frames(), std::vector<Frame>(3, kStatePoll));
    EXPECT_EQ(tx.retryCount(), 2);
}

TEST_F(StatusTransactionTest, TheThirdUnansweredPollDisconnectsAtTheFourthTick) {
    EnterIdentified();  // the first poll, at 0, is not counted
    // Ticks at 2, 4 and 6 s send polls and bring the count to 1, 2 and 3. The tick at 8 s finds
    // three unanswered and disconnects without sending; stopping at 7999 pins that moment to the
    // millisecond.
    timers.AdvanceMs(7999);
    EXPECT_EQ(link.SendTimesMs(), (std::vector<std::int64_t>{0, 2000, 4000, 6000}));
    EXPECT_TRUE(link.open);
    EXPECT_TRUE(ui.messages().empty());
    timers.AdvanceMs(1);
    ExpectDisconnected();
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_POLL));
    // The count must start from 0 again, or the next connection would give up too early.
    EXPECT_EQ(tx.retryCount(), 0);
}

TEST_F(StatusTransactionTest, ARelayAnsweringOnePollInThreeNeverDisconnects) {
    EnterIdentified();
    for (int tick = 1; tick <= 60; ++tick) {
        timers.AdvanceMs(2000);
        // The count reaches 3 at each third tick and the answer then puts it back to 0, just
        // before the tick that would disconnect. One poll on entering and 60 ticks give the 61
        // frames.
        if (tick % 3 == 0) {
            AnswerLast();
        }
    }
    EXPECT_TRUE(link.open);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(link.sent.size(), 61U);
}

TEST_F(StatusTransactionTest, AnUnansweredDeviceCheckClosesThePortAfterThreeResends) {
    tx.Enter(true);
    // The check goes out at 0, 1000, 2000 and 3000 ms, four frames in all, and the tick at 4000
    // gives up.
    timers.AdvanceMs(3999);
    EXPECT_EQ(link.Frames(), std::vector<Frame>(4, kDeviceCheck));
    EXPECT_TRUE(ui.messages().empty());
    timers.AdvanceMs(1);
    ExpectDisconnected();
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DEVICE_CHECK));
}

// A well-formed answer with another name ends the check at once: one request, no re-send, and the
// port is closed without a poll.
TEST_F(StatusTransactionTest, AnotherModelClosesThePort) {
    tx.Enter(true);
    Reply(DeviceCheckReply("MZR-A02"));
    ExpectOnlyMessage("Device type of setting tool and  \n\ndevice not matched!   ", "Fail");
    EXPECT_EQ(link.closeCount, 1);
    EXPECT_EQ(link.sent.size(), 1U) << "no poll";
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_POLL));
}

// One row per button of the page. The pointer to member lets one test body press each of them; the
// first caption belongs to the port being closed, the failure text and its caption to silence or
// an exception.
struct CommandCase {
    const char* name;
    void (StatusTransaction::*press)();
    StatusOperation operation;
    int timerId;
    // A reference, so it must be bound to a frame that outlives the table. The constants above
    // also come earlier in this file, so they are initialised before the table is.
    const Frame& request;
    std::string_view notConnectedCaption;
    std::string_view failure;
    std::string_view failureCaption;
};

// Tests below pick rows by index, 0 for the read, 1 for the reset and 2 for the clear, so the
// order must stay.
const CommandCase kCommandCases[] = {
    {"Read", &Tx::FaultRead, Tx::ST_FAULT_READ, Tx::TIMER_FAULT_READ, kFaultRead, "Fault Read",
     "Read failure!   ", "Read Fault Data"},
    {"RST", &Tx::RemoteReset, Tx::ST_REMOTE_RESET, Tx::TIMER_REMOTE_RESET, kRemoteReset,
     "Remote Reset", "Remote reset failure!  ", "Remote reset"},
    {"CLR", &Tx::FaultClear, Tx::ST_FAULT_CLEAR, Tx::TIMER_FAULT_CLEAR, kFaultClear, "Fault Clear",
     "Clear failure!   ", "Clear Fault Data"},
};

TEST_F(StatusTransactionTest, ACommandStopsPollingAndGivesUpAfterThreeResendsWithThePortOpen) {
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.name);
        ui.Clear();
        EnterIdentified();
        // Answers the state poll first, so the command starts with no request outstanding.
        AnswerLast();
        link.sent.clear();
        (tx.*c.press)();
        EXPECT_EQ(tx.pendingOperation(), c.operation);
        EXPECT_TRUE(tx.IsBusy());
        EXPECT_TRUE(lock.held);
        EXPECT_FALSE(timers.IsArmed(Tx::TIMER_POLL));
        EXPECT_EQ(timers.PeriodMs(c.timerId), 1000);
        (tx.*c.press)();  // busy: ignored
        timers.AdvanceMs(3999);
        // One press and re-sends at 1, 2 and 3 s make four frames. The second press would have
        // added a fifth if it were not ignored while busy.
        EXPECT_EQ(link.Frames(), std::vector<Frame>(4, c.request));
        timers.AdvanceMs(1);
        ExpectOnlyMessage(c.failure, c.failureCaption);
        // A command that fails leaves the connection alone, unlike polls that go unanswered.
        EXPECT_TRUE(link.open);
        EXPECT_FALSE(tx.IsBusy());
        EXPECT_FALSE(lock.held);
        EXPECT_FALSE(timers.IsArmed(c.timerId));
        EXPECT_FALSE(timers.IsArmed(Tx::TIMER_POLL)) << "polling is not resumed";
    }
}

// A relay that answers late answers a command and its re-send each once, the second answer
// coming while the first one's message is up, or after it: each command ends once (one
// message, one fault list, one clear's read), and the second answer is traced as such.
TEST_F(StatusTransactionTest, ACommandAnsweredTwiceEndsOnce) {
    struct Case {
        const CommandCase& command;
        Frame answer;
        std::vector<std::string> shown;
        std::vector<Frame> sent;  // from the press on
    };
    const Frame record = RegisterReply(4, {3, 1, 250, 4000});
    // The first two frames are the press and its re-send. A third is what the first answer sets
    // off: the state poll after a reset, the fault read after a clear, nothing after a read. A
    // second answer taken as valid would add another.
    const Case cases[] = {
        {kCommandCases[0], record, {"fault 3"}, {kFaultRead, kFaultRead}},
        {kCommandCases[1], EchoOf(kRemoteReset), {}, {kRemoteReset, kRemoteReset, kStatePoll}},
        {kCommandCases[2], EchoOf(kFaultClear), {}, {kFaultClear, kFaultClear, kFaultRead}},
    };
    for (const bool whileTheBoxIsUp : {false, true}) {
        for (const Case& c : cases) {
            if (whileTheBoxIsUp && !c.shown.empty()) {
                continue;  // a fault read ends without a box
            }
            SCOPED_TRACE(std::string(c.command.name) + (whileTheBoxIsUp ? ", box up" : ""));
            // Each case gets its own line, page and transaction, so messages, dropped frames and
            // timers start empty. The stored address is shared with the fixture, whose empty store
            // gives slave 1.
            test::CaseLine<test::ModalUser> line;
            FakeStatusPage casePage;
            StatusTransaction t{TransactionContext{line.session, storedAddress, line.ui, line.lock},
                                line.timers, casePage};
            line.ui.receiver = &t;
            t.Enter(true);
            t.OnFrame(DeviceCheckReply("MZR-A01"));
            t.OnFrame(RegisterReply(4, {0, 0}));
            casePage.shown.clear();
            line.link.sent.clear();
            (t.*c.command.press)();
            // After this tick two requests are out, so two answers from the relay are to be
            // expected.
            line.timers.AdvanceMs(1000);  // the first answer is still on its way: re-sent
            if (whileTheBoxIsUp) {
                // The second answer comes in while the first OnFrame call is still showing its
                // message. The command therefore has to be settled before the box opens; otherwise
                // the nested call would end it a second time.
                line.ui.whileUp = {{c.answer}};
                t.OnFrame(c.answer);
            } else {
                t.OnFrame(c.answer);
                t.OnFrame(c.answer);
            }
            EXPECT_EQ(casePage.shown, c.shown);
            EXPECT_EQ(line.link.Frames(), c.sent);
            // A fault read is the case with something shown, and it ends without a message; the
            // other two end with one each.
            EXPECT_EQ(line.ui.script.messages().size(), c.shown.empty() ? 1U : 0U);
            // The extra answer must be dropped for having been answered already, even though
            // another request, such as the read after a clear, may be pending by then.
            EXPECT_EQ(line.trace.dropped, (std::vector<test::DropTrace::Dropped>{
                                              {c.answer, comm::DropReason::kAlreadyAnswered}}));
        }
    }
}

// The device check on entering the page, answered twice: one round of polling.
TEST_F(StatusTransactionTest, ADeviceCheckAnsweredTwiceStartsThePollingOnce) {
    test::DropTrace trace;
    link.SetTrace(&trace, &clock);
    tx.Enter(true);
    // The tick sends the check again, so both answers below belong to a request that really went
    // out.
    timers.AdvanceMs(1000);
    Reply(DeviceCheckReply("MZR-A01"));
    Reply(DeviceCheckReply("MZR-A01"));
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kDeviceCheck, kDeviceCheck, kStatePoll}));
    ASSERT_EQ(trace.dropped.size(), 1U);
    EXPECT_EQ(trace.dropped[0].reason, comm::DropReason::kAlreadyAnswered);
    Reply(RegisterReply(4, {1, 2}));
    // The measurement poll is already pending by now but has not been sent, so this frame must not
    // be shown as a measurement.
    Reply(RegisterReply(4, {1, 2}));  // no state poll is out any more
    EXPECT_EQ(page.shown, std::vector<std::string>{"state 1 2"});
    EXPECT_EQ(tx.pendingOperation(), Tx::ST_POLL_MEASURE);
}

TEST_F(StatusTransactionTest, ACommandWithThePortClosedSaysNotConnected) {
    link.open = false;
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.name);
        ui.Clear();
        (tx.*c.press)();
        ExpectOnlyMessage("Not Connected!   ", c.notConnectedCaption);
        EXPECT_TRUE(link.sent.empty());
        // Busy must stay false, since a command pressed while busy is ignored and the next case
        // would then show no message.
        EXPECT_FALSE(tx.IsBusy());
    }
}

TEST_F(StatusTransactionTest, AFaultReadShowsTheRecordAndResumesWithTheMeasurementPoll) {
    EnterIdentified();
    AnswerLast();
    tx.FaultRead();
    Reply(RegisterReply(4, {3, 1, 250, 4000}));
    EXPECT_EQ(page.shown.back(), "fault 3");
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_FAULT_READ));
    EXPECT_FALSE(lock.held);
    timers.AdvanceMs(2000);
    // The state was answered before the read, so the measurement is next: a fault read does not
    // disturb the alternation. The poll comes with the tick, not at once.
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kStatePoll, kFaultRead, kMeasurePoll}));
}

TEST_F(StatusTransactionTest, ARemoteResetIsConfirmedAndTheStateIsPolledAtOnce) {
    EnterIdentified();
    AnswerLast();
    tx.RemoteReset();
    Reply(EchoOf(kRemoteReset));
    ExpectOnlyMessage("Remote Reset!   ", "Success");
    // The clock has not moved, so the second state poll was sent by the reply itself. It is a
    // state poll although the measurement would have been next.
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kStatePoll, kRemoteReset, kStatePoll}));
    EXPECT_EQ(tx.pendingOperation(), Tx::ST_POLL_STATE);
    EXPECT_FALSE(tx.IsBusy()) << "the poll after a reset leaves commBusy alone";
    EXPECT_EQ(tx.retryCount(), 0) << "and is not counted";
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_REMOTE_RESET));
    EXPECT_EQ(timers.PeriodMs(Tx::TIMER_POLL), 2000);
}

TEST_F(StatusTransactionTest, AFaultClearIsConfirmedThenTheClearedRecordIsRead) {
    EnterIdentified();
    AnswerLast();
    tx.FaultClear();
    Reply(EchoOf(kFaultClear));
    ExpectOnlyMessage("Fault data cleared!   ", "Success");
    // The read follows in the same call as the confirmation, and the operation stays busy across
    // both. Polling is armed again once the read is answered.
    EXPECT_EQ(link.Frames(), (std::vector<Frame>{kStatePoll, kFaultClear, kFaultRead}));
    EXPECT_EQ(tx.pendingOperation(), Tx::ST_FAULT_READ);
    EXPECT_TRUE(tx.IsBusy());
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_FAULT_CLEAR));
    EXPECT_EQ(timers.PeriodMs(Tx::TIMER_FAULT_READ), 1000);
    Reply(RegisterReply(4, {0, 0, 0, 0}));
    EXPECT_EQ(page.shown.back(), "fault 0");
    EXPECT_TRUE(timers.IsArmed(Tx::TIMER_POLL));
}

// One exception ends a coil command at once. The device check puts up with a first exception, and
// a fault read treats one as no reply, as other tests here show.
TEST_F(StatusTransactionTest, AnExceptionToACoilCommandShowsItsFailureNotSuccess) {
    const CommandCase& reset = kCommandCases[1];
    const CommandCase& clear = kCommandCases[2];
    for (const CommandCase* c : {&reset, &clear}) {
        SCOPED_TRACE(c->name);
        ui.Clear();
        EnterIdentified();
        AnswerLast();
        (tx.*c->press)();
        Reply(ExceptionReply(5, 4));
        ExpectOnlyMessage(c->failure, c->failureCaption);
        EXPECT_EQ(link.Last(), c->request) << "no poll at once, no fault read";
        EXPECT_FALSE(tx.IsBusy());
        EXPECT_FALSE(lock.held);
        EXPECT_FALSE(timers.IsArmed(c->timerId));
        // The relay answers, so it is watched on.
        EXPECT_EQ(timers.PeriodMs(Tx::TIMER_POLL), 2000);
        // Polling goes on with the next tick, starting with the state. After silence, in contrast,
        // a command leaves the poll timer stopped.
        EXPECT_EQ(tx.pendingOperation(), Tx::ST_POLL_STATE);
    }
}

// Frames that do not fit the request are no reply: nothing is shown or reset.
TEST_F(StatusTransactionTest, FramesThatDoNotFitThePendingRequestCountAsNoReply) {
    struct Case {
        const char* name;
        void (StatusTransaction::*press)();  // null: the state poll is pending
        Frame frame;
    };
    // The frames are wrong in length, function, coil or value, or are exceptions to a read. The
    // one built by hand gets a valid CRC, so it is refused for its content and not for a damaged
    // checksum.
    const Case cases[] = {
        {"state poll: one register", nullptr, RegisterReply(4, {7})},
        {"state poll: function 3", nullptr, RegisterReply(3, {7, 7})},
        {"state poll: exception", nullptr, ExceptionReply(4, 2)},
        {"fault read: three registers", &Tx::FaultRead, RegisterReply(4, {1, 2, 3})},
        {"fault read: exception", &Tx::FaultRead, ExceptionReply(4, 2)},
        {"reset: echo of coil 2001", &Tx::RemoteReset, EchoOf(kFaultClear)},
        {"clear: off instead of on", &Tx::FaultClear,
         test::WithCrc({0x01, 0x05, 0x07, 0xD1, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnterIdentified();
        if (c.press != nullptr) {
            AnswerLast();
            (tx.*c.press)();
        }
        // Brings the count to 1, so a frame wrongly accepted would show as a reset to 0. The state
        // poll needs the tick for another reason too: the first poll sets neither busy nor the
        // lock, which are checked below.
        timers.AdvanceMs(c.press != nullptr ? 1000 : 2000);  // one re-send or counted poll
        page.shown.clear();
        const StatusOperation pending = tx.pendingOperation();
        Reply(c.frame);
        EXPECT_TRUE(page.shown.empty());
        EXPECT_TRUE(ui.messages().empty());
        EXPECT_EQ(tx.retryCount(), 1);
        EXPECT_EQ(tx.pendingOperation(), pending);
        EXPECT_TRUE(tx.IsBusy());
        EXPECT_TRUE(lock.held);
        // Back to a known state for the next case.
        AnswerLast();
        // Leaving the page stops the polls but not the command timers, so these are killed by
        // hand. After a clear, the read that follows it is still running at this point.
        timers.KillTimer(Tx::TIMER_FAULT_READ);
        timers.KillTimer(Tx::TIMER_REMOTE_RESET);
        timers.KillTimer(Tx::TIMER_FAULT_CLEAR);
        tx.OnKillActive();
        // The flag belongs to the shared session and stays set when a running read is cut off; the
        // next press would then be ignored.
        shared.commBusy = 0;
        ui.Clear();
    }
}

// Leaving the page drops the pending operation and the polls, but the read's own timer runs on
// until it gives up. The reply then finds nothing waiting for it, so it neither shows a record nor
// stops the re-sends.
TEST_F(StatusTransactionTest, LeavingDuringAFaultReadStopsPollingButTheReadStillGivesUp) {
    EnterIdentified();
    AnswerLast();
    tx.FaultRead();
    tx.OnKillActive();
    EXPECT_EQ(tx.pendingOperation(), Tx::ST_NONE);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_POLL));
    EXPECT_TRUE(timers.IsArmed(Tx::TIMER_FAULT_READ));
    Reply(RegisterReply(4, {1, 2, 3, 4}));  // late: the page is no longer waiting
    EXPECT_EQ(page.shown.size(), 1U) << "only the first state reply";
    timers.AdvanceMs(4000);
    ExpectOnlyMessage("Read failure!   ", "Read Fault Data");
    // Goes well past the give-up to show that neither the read nor the polling starts again.
    timers.AdvanceMs(10000);
    EXPECT_EQ(link.Frames(),
              (std::vector<Frame>{kStatePoll, kFaultRead, kFaultRead, kFaultRead, kFaultRead}));
}

TEST_F(StatusTransactionTest, PollsGoToTheAddressInTheStore) {
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 7);
    tx.Enter(true);
    Reply(DeviceCheckReply("MZR-A01"));
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 9);
    // The first poll was sent by the reply to the check, while 7 was still stored. The tick is the
    // first send after the change, so it goes to 9; the slave address is the first byte of a
    // frame.
    timers.AdvanceMs(2000);
    ASSERT_EQ(link.sent.size(), 3U);
    EXPECT_EQ(link.Frames()[0][0], 7);
    EXPECT_EQ(link.Frames()[1][0], 7);
    EXPECT_EQ(link.Frames()[2][0], 9) << "every poll tick reads the address";
}

// A stored address outside 1..254 is never sent as its low byte: entering the page refuses it
// as Connect does (and lets the port go, as a device check that fails does); a poll tick that
// finds one ends the connection the same way; a command refuses it and leaves the port open.
TEST_F(StatusTransactionTest, AStoredAddressOutsideItsRangeIsRefusedAndNothingSent) {
    // Clears the messages at its end, so it can be used for three refusals in one test. It expects
    // the stop icon, so ExpectOnlyMessage, which wants the exclamation mark, does not fit here.
    const auto expectRefused = [&](int stored) {
        ASSERT_EQ(ui.messages().size(), 1U) << stored;
        EXPECT_EQ(ui.messages()[0].text,
                  "Nothing was sent: the stored slave address is " + std::to_string(stored) +
                      " (COMM/Slave Address); a slave address is 1..254. Enter the relay's "
                      "address under 포트설정 (Port settings).");
        EXPECT_EQ(ui.messages()[0].icon, MessageIcon::kStop);
        EXPECT_FALSE(tx.IsBusy());
        EXPECT_FALSE(lock.held);
        ui.Clear();
    };
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 70000);
    tx.Enter(true);
    EXPECT_TRUE(link.sent.empty());
    expectRefused(70000);
    EXPECT_EQ(link.closeCount, 1);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DEVICE_CHECK));

    // The refusal closed the port, so it is opened again by hand. closeCount keeps its 1, which is
    // why 2 is expected at the end.
    link.open = true;
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 1);
    EnterIdentified();
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 255);
    // The first state poll is still unanswered, but it does not set busy, so the press is carried
    // out and reaches the address check.
    tx.FaultRead();
    expectRefused(255);
    EXPECT_TRUE(link.open) << "a command that fails leaves the port open";
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_FAULT_READ));

    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 1);
    EnterIdentified();
    store.WriteValue(store::kCommKey, store::kSlaveAddressValue, -1);
    // The address turned bad after the poll at 0, so it is the tick that finds -1, sends nothing
    // and closes the port.
    timers.AdvanceMs(2000);
    expectRefused(-1);
    EXPECT_EQ(link.closeCount, 2);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_POLL));
    EXPECT_EQ(link.Frames(), std::vector<Frame>{kStatePoll}) << "only the poll before";
}

// The port was closed elsewhere, so the tick stops the timer without a message. Unanswered polls
// on an open port end with one.
TEST_F(StatusTransactionTest, APollTickWithThePortClosedStopsPolling) {
    EnterIdentified();
    link.open = false;
    timers.AdvanceMs(2000);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_POLL));
    EXPECT_FALSE(tx.IsBusy());
    EXPECT_TRUE(ui.messages().empty());
}

// As on the Setting page, the second exception to the device check ends it; like every
// failed check of this page it also lets the relay go.
TEST_F(StatusTransactionTest, TheSecondExceptionToTheDeviceCheckClosesThePortWithTheAnswer) {
    OutcomeRecorder recorder;
    tx.SetObserver(&recorder);
    tx.Enter(true);
    Reply(test::ExceptionReply(3, 6));
    EXPECT_TRUE(ui.messages().empty());
    // The first exception changes nothing visible; the check stays pending and the timer sends it
    // again at 1000 ms.
    EXPECT_EQ(link.closeCount, 0);
    timers.AdvanceMs(1000);
    EXPECT_EQ(link.Frames(), std::vector<Frame>(2, kDeviceCheck));
    Reply(test::ExceptionReply(3, 6));
    ASSERT_EQ(ui.messages().size(), 1U);
    EXPECT_EQ(ui.messages()[0].text,
              "Communication error!\n\nthe relay answered the device check with exception 06 : "
              "Slave device busy   ");
    EXPECT_EQ(ui.messages()[0].caption, "Error");
    EXPECT_EQ(ui.messages()[0].icon, MessageIcon::kStop);
    EXPECT_EQ(link.closeCount, 1);
    EXPECT_FALSE(lock.held);
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_DEVICE_CHECK));
    EXPECT_FALSE(timers.IsArmed(Tx::TIMER_POLL));
    // One outcome for the whole check: the tolerated first exception is not reported, and the
    // final one carries its code 6.
    EXPECT_EQ(recorder.outcomes,
              std::vector<TransactionOutcome>{
                  TransactionOutcome::DeviceCheckRefused(TransactionStep::kStatusCheck, 6)});
}

// What the command-line tool reads from a Status page: the polls end only by a disconnect;
// a refused coil command is told from a silent one by its outcome, not by its text.
TEST_F(StatusTransactionTest, CommandsAndTheDisconnectReportTheirOutcomes) {
    OutcomeRecorder recorder;
    tx.SetObserver(&recorder);
    EnterIdentified();
    AnswerLast();
    EXPECT_TRUE(recorder.outcomes.empty()) << "a matched check and a poll reply end nothing";

    tx.RemoteReset();
    Reply(test::ExceptionReply(5, 4));
    tx.FaultClear();
    // The first answer is the echo of the clear, which sends the fault read; the second answers
    // that read. Each is reported as a success of its own.
    AnswerLast();  // the clear, then the read that follows it
    AnswerLast();
    tx.FaultRead();
    timers.AdvanceMs(4000);
    // Eight more seconds add no outcome, because polling is not resumed after a command that got
    // no reply.
    timers.AdvanceMs(8000);
    using O = TransactionOutcome;
    using S = TransactionStep;
    EXPECT_EQ(recorder.outcomes,
              (std::vector<O>{O::ExceptionReply(S::kRemoteReset, 4), O::Success(S::kFaultClear),
                              O::Success(S::kFaultRead), O::NoReply(S::kFaultRead)}));

    // Entering again restarts the polling. Its first poll goes out with the answer to the check,
    // and 8 s later the silence is reported as a poll without reply.
    tx.Enter(true);
    AnswerLast();
    timers.AdvanceMs(8000);
    EXPECT_EQ(recorder.outcomes.back(), O::NoReply(S::kPoll));
    // A single close over the whole test shows that neither the refused reset nor the silent fault
    // read closed the port.
    EXPECT_EQ(link.closeCount, 1);
}

}  // namespace
}  // namespace mzr::pages
