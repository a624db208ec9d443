// What the transactions tell the one who shows the waits: a wait begins with every request
// the user started (with the address it went to), ends before any question or message, is
// not announced for the Status page's background polls, and the Status page says when it
// closed the port. Driven on the manual clock against the fake link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/stored_address_source.h"
#include "pages/setting_transaction.h"
#include "pages/status_transaction.h"
#include "pages/wait_watcher.h"
#include "runtime/manual_timers.h"
#include "store/memory_store.h"
#include "store/registry_keys.h"
#include "transaction_fakes.h"

namespace mzr::pages {
namespace {

using Step = TransactionStep;

// Turns a step into the word the expected event lists use. A value that matches no case falls out
// of the switch and comes back as "?", so it shows up in a failed comparison instead of passing
// for a known step.
std::string StepName(Step step) {
    switch (step) {
        case Step::kDeviceCheck:
            return "device check";
        case Step::kDownload:
            return "download";
        case Step::kUpload:
            return "upload";
        case Step::kStatusCheck:
            return "status check";
        case Step::kPoll:
            return "poll";
        case Step::kFaultRead:
            return "fault read";
        case Step::kRemoteReset:
            return "remote reset";
        case Step::kFaultClear:
            return "fault clear";
    }
    return "?";
}

// Writes every event into one log, the user's questions and messages included, so that the
// order is what is tested.
class EventLog final : public WaitWatcher, public ui::UserInterface {
  public:
    using ui::UserInterface::ShowMessage;

    void OnWaitBegins(const PendingWait& wait) override {
        events.push_back("wait " + StepName(wait.step) + " at " +
                         std::to_string(wait.slaveAddress));
    }
    void OnWaitEnds() override { events.push_back("end"); }
    void OnPortClosed() override { events.push_back("port closed"); }
    // Adds nothing to `events`: the text only comes back to the caller, and the tests find it
    // again in a message's `detail`.
    std::string NoReplyDetail(const PendingWait& wait) const override {
        return "detail for " + StepName(wait.step) + " at " + std::to_string(wait.slaveAddress);
    }
    // The log line holds the text alone; the whole message is kept as well so that a test can
    // check its `detail`.
    void ShowMessage(const ui::Message& message) override {
        events.push_back("message " + message.text);
        messages.push_back(message);
    }
    // The answer is yes each time, so a download goes on from its device check to the write
    // without a test having to queue anything.
    bool AskYesNo(const std::string&, const std::string&) override {
        events.push_back("question");
        return true;
    }

    // Tests clear this between phases; `messages` is not cleared with it and keeps counting
    // through a test.
    std::vector<std::string> events;
    std::vector<ui::Message> messages;
};

class FakeSettingPage final : public SettingPageHooks {
  public:
    const DeviceIdentitySpec& Identity() const override { return identity_; }
    std::uint16_t RegisterCount() const override { return 26; }
    void OnDeviceIdentified(const std::string&, const std::string&) override {}
    // As many registers as `RegisterCount()` reports, all zero; the tests look at the order of
    // events, not at the values.
    std::vector<std::uint16_t> EncodeSettings() override { return std::vector<std::uint16_t>(26); }
    UploadApplied ApplyUpload(const comm::ReplyView&) override { return {}; }

  private:
    DeviceIdentitySpec identity_{{"MZR-A01"}, 7};
};

class FakeStatusPage final : public StatusPageHooks {
  public:
    const DeviceIdentitySpec& Identity() const override { return identity_; }
    std::uint16_t MeasurementCount() const override { return 1; }
    std::uint16_t FaultCount() const override { return 4; }
    void ShowStateFlags(std::uint16_t, std::uint16_t) override {}
    void ShowMeasurements(const comm::ReplyView&) override {}
    void ShowFaultRecord(const comm::ReplyView&) override {}

  private:
    DeviceIdentitySpec identity_{{"MZR-A01"}, 7};
};

class WaitWatcherTest : public ::testing::Test {
  protected:
    // The address is in the store before a transaction asks for it; this is the 7 in every "at 7"
    // below.
    void SetUp() override { store.WriteValue(store::kCommKey, store::kSlaveAddressValue, 7); }
    // Replies to the request the link sent last, straight into the current receiver. A receiver
    // must be set and a request sent first, and each call answers one request.
    void Answer() { link.receiver->OnFrame(test::AnswerTo(link.Last(), "MZR-A01")); }

    // The order of these members matters: later ones are built on earlier ones (timers and link on
    // the clock, the session on the link, the context on most of the rest), and they are destroyed
    // in reverse.
    ManualClock clock;
    ManualTimers settingTimers{clock};
    ManualTimers statusTimers{clock};
    test::FakeLink link{clock};
    comm::CommSession shared{link};
    store::MemoryStore store;
    app::StoredAddressSource storedAddress{store};
    test::FakeInputLock lock;
    EventLog log;
    // `log` goes in twice, as the user interface and as the wait watcher, which is what puts both
    // kinds of event into one sequence.
    TransactionContext context{shared, storedAddress, log, lock, &log};
    FakeSettingPage settingPage;
    FakeStatusPage statusPage;
};

TEST_F(WaitWatcherTest, EachRequestOfADownloadOrUploadIsAWaitThatEndsBeforeItsQuestionOrMessage) {
    const struct {
        SettingOperation operation;
        std::vector<std::string> events;
    } cases[] = {
        {SettingOperation::OP_DOWNLOAD,
         {"wait device check at 7", "end", "question", "wait download at 7", "end",
          "message Download Success!   "}},
        {SettingOperation::OP_UPLOAD, {"wait device check at 7", "end", "wait upload at 7", "end"}},
    };
    for (const auto& c : cases) {
        log.events.clear();
        SettingTransaction tx{context, settingTimers, settingPage, AutoDownload{}};
        link.SetReceiver(&tx);
        ASSERT_TRUE(tx.StartTransaction(c.operation));
        // The first answer settles the device check. For a download the question is asked and the
        // write sent before this call returns, so the second answer already meets the write; an
        // upload goes on without a question.
        Answer();
        Answer();
        EXPECT_EQ(log.events, c.events);
        // The link outlives `tx`, which ends with this pass of the loop, so it must let go of it
        // first.
        link.SetReceiver(nullptr);
    }
}

TEST_F(WaitWatcherTest, OnlyAnUnansweredDeviceCheckCarriesTheDetailOfWhereItWent) {
    SettingTransaction tx{context, settingTimers, settingPage, AutoDownload{}};
    link.SetReceiver(&tx);
    ASSERT_TRUE(tx.StartTransaction(SettingOperation::OP_DOWNLOAD));
    // Four device-check periods of 1000 ms. The re-sends in between belong to the same wait: the
    // log shows one beginning and one end, not four.
    settingTimers.AdvanceMs(4000);
    EXPECT_EQ(log.events, (std::vector<std::string>{"wait device check at 7", "end",
                                                    "message Communication failure!   "}));
    ASSERT_EQ(log.messages.size(), 1U);
    EXPECT_EQ(log.messages[0].detail, "detail for device check at 7");

    // A download that goes unanswered says what it always said, alone.
    ASSERT_TRUE(tx.StartTransaction(SettingOperation::OP_DOWNLOAD));
    Answer();
    // The check was answered at once, so this time all goes to the write: two periods of 3000 ms,
    // then the give-up.
    settingTimers.AdvanceMs(6000);
    // The log was not cleared after the first half, so this failure is the second message, at
    // index 1.
    ASSERT_EQ(log.messages.size(), 2U);
    EXPECT_EQ(log.messages[1].text, "Download failure!   ");
    EXPECT_EQ(log.messages[1].detail, "");
    link.SetReceiver(nullptr);
}

TEST_F(WaitWatcherTest, TheStatusPageShowsItsChecksAndCommandsButNotItsPolls) {
    StatusTransaction tx{context, statusTimers, statusPage};
    link.SetReceiver(&tx);
    tx.Enter(true);
    Answer();  // the device check: polling starts
    statusTimers.AdvanceMs(2000);
    Answer();  // a poll
    tx.FaultRead();
    Answer();
    // The poll was sent and answered between the first "end" and the fault read, yet leaves no
    // entry.
    EXPECT_EQ(log.events, (std::vector<std::string>{"wait status check at 7", "end",
                                                    "wait fault read at 7", "end"}));

    // Silent from here: the polls give up and the page lets the relay go, closing the port
    // before it says so.
    log.events.clear();
    statusTimers.AdvanceMs(10000);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{
                  "port closed",
                  "message Machine is not conected!\n\nCommunication line disconnect!   "}));
    // Counted over the whole test, since clearing the log does not touch it: the port was not
    // closed earlier, nor twice.
    EXPECT_EQ(link.closeCount, 1);
    link.SetReceiver(nullptr);
}

}  // namespace
}  // namespace mzr::pages
