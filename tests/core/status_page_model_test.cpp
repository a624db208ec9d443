// How current the Status page's readings are, with MZR-A01's page fed by the real status
// transaction on a manual clock: live while the polls are answered; once a poll goes
// unanswered, the port closes or goes away, or the page is left, the lamps show no data and
// the measurement keeps its last text, marked as not current; the line tells why and when the
// last poll was answered, and the buttons are usable only while the port is open.
#include "pages/status_page_model.h"
#include "app/stored_address_source.h"

#include <gtest/gtest.h>

#include "models/model_catalogue.h"
#include "pages/status_transaction.h"
#include "runtime/manual_timers.h"
#include "store/memory_store.h"
#include "transaction_fakes.h"
#include "ui/scripted_user_interface.h"

namespace mzr::pages {
namespace {

using test::DeviceCheckReply;
using test::RegisterReply;
using L = LampState;

std::tm At(int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = 2027 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 2;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

class StatusPageModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page.SetLocalClock([this] { return now; });
        page.FollowPort(true);
        tx.Enter(true);
        tx.OnFrame(DeviceCheckReply("MZR-A01"));
    }
    // The state poll is out: CPU and Setting set, OCR Start set; then the measurement 1.234 kA.
    void AnswerBothPolls() {
        tx.OnFrame(RegisterReply(4, {0x000A, 0x0001}));
        timers.AdvanceMs(2000);
        tx.OnFrame(RegisterReply(4, {1234}));
    }
    bool AllLampsWithoutData() const {
        for (const LampState lamp : page.Lamps()) {
            if (lamp != L::kNoData) {
                return false;
            }
        }
        return true;
    }

    std::tm now = At(18, 20, 31);
    ManualClock clock;
    ManualTimers timers{clock};
    test::FakeLink link{clock};
    comm::CommSession shared{link};
    store::MemoryStore store;
    app::StoredAddressSource storedAddress{store};
    ui::ScriptedUserInterface ui;
    test::FakeInputLock lock;
    ReportFields fields;
    StatusPageModel page{models::MzrA01Description(), fields};
    StatusTransaction tx{TransactionContext{shared, storedAddress, ui, lock}, timers, page};
};

TEST_F(StatusPageModelTest, ANewPageHasNoReadingsAndItsButtonsFollowThePort) {
    ReportFields otherFields;
    StatusPageModel fresh(models::MzrA01Description(), otherFields);
    EXPECT_EQ(fresh.Readings(), ReadingsState::kNeverConnected);
    EXPECT_EQ(fresh.ReadingsText(), "Not connected.");
    EXPECT_FALSE(fresh.CommandsEnabled());
    EXPECT_FALSE(fresh.LastGoodPoll());
    fresh.FollowPort(true);
    EXPECT_EQ(fresh.ReadingsText(), "Waiting for the relay.");
    EXPECT_TRUE(fresh.CommandsEnabled());
}

TEST_F(StatusPageModelTest, AnsweredPollsAreLiveAndStampedWithTheirTime) {
    EXPECT_EQ(page.Readings(), ReadingsState::kWaiting);
    AnswerBothPolls();
    EXPECT_EQ(page.Readings(), ReadingsState::kLive);
    EXPECT_TRUE(page.MeasurementsCurrent());
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"1.234"});
    EXPECT_EQ(page.Lamps()[1], L::kSet);
    EXPECT_EQ(page.ReadingsText(), "Last good poll: 2027-01-02 18:20:31.");
    EXPECT_TRUE(page.CommandsEnabled());
}

// The relay stops answering: at the tick that finds a poll unanswered the readings are no
// longer the relay's; the give-up at 8 s closes the port, and a reply brings them back before.
TEST_F(StatusPageModelTest, UnansweredPollsThenTheGiveUpMakeTheReadingsUnknown) {
    AnswerBothPolls();
    now = At(18, 20, 40);
    timers.AdvanceMs(2000);  // the state poll goes out
    EXPECT_EQ(page.Readings(), ReadingsState::kLive);
    timers.AdvanceMs(2000);  // it was not answered
    EXPECT_EQ(page.Readings(), ReadingsState::kNoReply);
    EXPECT_TRUE(AllLampsWithoutData());
    EXPECT_FALSE(page.MeasurementsCurrent());
    EXPECT_EQ(page.MeasurementTexts(), std::vector<std::string>{"1.234"}) << "kept, greyed";
    EXPECT_EQ(page.ReadingsText(), "No reply from the relay. Last good poll: 2027-01-02 18:20:31.");

    // An answer in between makes them live again.
    tx.OnFrame(RegisterReply(4, {0x0000, 0x0001}));
    EXPECT_EQ(page.Readings(), ReadingsState::kLive);
    EXPECT_EQ(page.Lamps()[4], L::kSet);
    EXPECT_FALSE(page.MeasurementsCurrent()) << "the measurement is not polled yet";
    EXPECT_EQ(page.ReadingsText(), "Last good poll: 2027-01-02 18:20:40.");

    // Four ticks without an answer: the page lets the relay go and closes the port.
    for (int tick = 0; tick < 4; ++tick) {
        timers.AdvanceMs(2000);
    }
    ASSERT_EQ(link.closeCount, 1);
    now = At(18, 20, 48);
    page.FollowPort(link.IsOpen());
    EXPECT_EQ(page.Readings(), ReadingsState::kPortClosed);
    EXPECT_TRUE(AllLampsWithoutData());
    EXPECT_FALSE(page.CommandsEnabled());
    EXPECT_EQ(page.ReadingsText(),
              "Port closed at 2027-01-02 18:20:48. Last good poll: 2027-01-02 18:20:40.");
}

TEST_F(StatusPageModelTest, APortClosedOrLostEndsTheReadings) {
    const struct {
        const char* name;
        bool lost;
        const char* text;
    } cases[] = {
        {"Disconnect", false,
         "Port closed at 2027-01-02 18:21:05. Last good poll: 2027-01-02 18:20:31."},
        {"adapter pulled out", true,
         "Port lost at 2027-01-02 18:21:05: The serial port /dev/ttyUSB0 went away. Last good "
         "poll: "
         "2027-01-02 18:20:31."},
    };
    for (const auto& c : cases) {
        ReportFields caseFields;
        StatusPageModel model(models::MzrA01Description(), caseFields);
        std::tm time = At(18, 20, 31);
        model.SetLocalClock([&time] { return time; });
        model.FollowPort(true);
        model.ShowStateFlags(0x000A, 0x0001);
        const auto measurement = RegisterReply(4, {1234});
        model.ShowMeasurements(comm::ReplyView(measurement));
        const auto fault = RegisterReply(4, {3, 1, 152, 4210});
        model.ShowFaultRecord(comm::ReplyView(fault));
        time = At(18, 21, 5);
        if (c.lost) {
            model.OnPortLost("The serial port /dev/ttyUSB0 went away.");
            model.FollowPort(false);  // the window finds it closed afterwards: no change
        } else {
            model.FollowPort(false);
        }
        EXPECT_EQ(model.ReadingsText(), c.text) << c.name;
        EXPECT_FALSE(model.CommandsEnabled()) << c.name;
        EXPECT_FALSE(model.MeasurementsCurrent()) << c.name;
        EXPECT_EQ(model.Lamps(), std::vector<L>(7, L::kNoData)) << c.name;
        EXPECT_EQ(model.FaultLines()[0], "3") << c.name << ": the record read stays as read";

        // Connected again: waiting for the first answer, the last one still named.
        model.FollowPort(true);
        EXPECT_EQ(model.ReadingsText(),
                  "Waiting for the relay. Last good poll: 2027-01-02 18:20:31.")
            << c.name;
        EXPECT_TRUE(model.CommandsEnabled());
    }
}

TEST_F(StatusPageModelTest, LeavingThePageEndsItsWatch) {
    AnswerBothPolls();
    page.OnKillActive();
    tx.OnKillActive();
    EXPECT_EQ(page.Readings(), ReadingsState::kWaiting);
    EXPECT_TRUE(AllLampsWithoutData());
    EXPECT_FALSE(page.MeasurementsCurrent());
    EXPECT_TRUE(page.CommandsEnabled()) << "the port is still open";
}

}  // namespace
}  // namespace mzr::pages
