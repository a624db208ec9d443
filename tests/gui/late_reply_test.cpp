// A relay that answers late, through the main window offscreen, against a virtual relay on a
// pseudo-terminal with the fault plan's delay: the guard timers re-send, so the relay answers
// the same request more than once. Every message box and question is modal here, as on
// screen: the event loop runs on while the user reads it, and a reply that comes in meanwhile
// must not start or end its step again. One click asks one question and writes the settings
// once (and once more only as the guard's one re-send of the same block, when the relay has
// not echoed it within 3 s); each command of the Status page ends with one message.
//
// Also the upload from a relay that was never set: one question that lists what it holds
// outside the form's ranges, and the page keeps the user's values unless they are taken.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "app/session.h"
#include "app/shell_texts.h"
#include "connected_frame.h"
#include "gui/app/main_frame.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_lamp.h"
#include "gui/pages/status_page.h"
#include "serial/modbus_lxr.h"
#include "sim/pty_relay.h"
#include "store/registry_settings.h"
#include "support/a01_relay.h"
#include "support/event_wait.h"
#include "support/modal_user_interface.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;
using namespace std::chrono_literals;

// The texts of the messages from `first` on.
std::vector<std::string> TextsFrom(const std::vector<ui::Message>& messages, std::size_t first) {
    std::vector<std::string> texts;
    for (std::size_t i = first; i < messages.size(); ++i) {
        texts.push_back(messages[i].text);
    }
    return texts;
}

class LateReplyTest : public testing::Test {
  protected:
    void SetUp() override {
        relay_.SetObserver([this](const sim::PtyRelay::Exchange& exchange) {
            if (exchange.request.size() > 1) {
                if (exchange.request[1] == 16) {
                    ++writes_;
                } else if (exchange.request[1] == 5) {
                    ++coilWrites_;
                }
            }
        });
        ASSERT_NO_FATAL_FAILURE(
            OpenFrameConnectedToA01(frame_, relay_, session_, settings_, ui_, comm_));
    }

    CSettingPage& Setting() { return *frame_->relayView()->settingPage(); }
    CStatusPage& Status() { return *frame_->relayView()->statusPage(); }
    QLineEdit* Edit(const char* field) {
        return Setting().findChild<QLineEdit*>(QString::fromLatin1(field));
    }
    // Until the relay has finished with every request and nothing more has come for longer
    // than the longest guard period (3 s, a download's), so that no re-send is still due.
    void RunUntilTheLineIsQuiet(std::chrono::milliseconds limit) {
        std::size_t seen = relay_.RequestsReceived();
        auto changedAt = std::chrono::steady_clock::now();
        ASSERT_TRUE(test::WaitUntil(
            [&] {
                const auto now = std::chrono::steady_clock::now();
                if (relay_.RequestsReceived() != seen) {
                    seen = relay_.RequestsReceived();
                    changedAt = now;
                }
                return relay_.RequestsDone() == seen && now - changedAt > 3500ms &&
                       !Setting().transaction().IsBusy();
            },
            limit));
    }

    QTemporaryDir folder_;
    platform::CRegistrySettings settings_{folder_.filePath(QStringLiteral("SetMZRSeries.conf"))};
    // A user who reads each box for 2 s: long enough for the answer to a re-send to come in
    // while the download's question is up.
    test::ModalUserInterface ui_{2000ms};
    platform::CModbusLxr comm_;
    app::Session session_{app::kUntitledTitle};
    std::atomic<int> writes_{0};
    std::atomic<int> coilWrites_{0};
    sim::PtyRelay relay_{test::A01Profile()};
    std::unique_ptr<CMainFrame> frame_;
};

// 1200 ms: the device check is re-sent once, and its second answer comes while the question
// is up. 3000 ms: the relay works off three or four device checks before the write, whose
// echo comes after the download has given up; it is still taken, once, to say that the relay
// holds the settings, and the echo of the guard's re-send is not.
TEST_F(LateReplyTest, OneClickOnPcToRelayAsksOnceAndWritesOnce) {
    struct Case {
        int delayMs;
        int mostWrites;
    };
    for (const Case c : {Case{1200, 1}, Case{3000, 2}}) {
        SCOPED_TRACE(c.delayMs);
        relay_.SetFaultPlan(sim::FaultPlan::Delay(c.delayMs));
        const std::size_t questions = ui_.questions().size();
        const std::size_t messages = ui_.messages().size();
        writes_ = 0;
        // Were a second question asked, it would be answered too.
        ui_.QueueAnswer(true);
        ui_.QueueAnswer(true);
        frame_->action(C::kDownload)->trigger();
        RunUntilTheLineIsQuiet(30s);
        EXPECT_EQ(ui_.questions().size(), questions + 1);
        const std::vector<std::string> shown = TextsFrom(ui_.messages(), messages);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Download Success!   "), 1)
            << testing::PrintToString(shown);
        for (const std::string& text : shown) {
            EXPECT_TRUE(text == "Download Success!   " || text == "Download failure!   ") << text;
        }
        EXPECT_GE(writes_, 1);
        EXPECT_LE(writes_, c.mostWrites);
        EXPECT_FALSE(frame_->mouseCapture().IsHeld());
        ui_.ForgetAnswers();
    }
}

// Read, RST and CLR against a relay that answers 1200 ms late: each is re-sent once, and the
// second answer, which comes while the success message is up, ends nothing a second time.
TEST_F(LateReplyTest, EachStatusCommandEndsOnceWhenTheRelayAnswersLate) {
    const std::uint16_t fault[] = {3, 1, 152, 4210};
    relay_.SetFaultRecord(fault);
    frame_->relayView()->sheet()->setCurrentIndex(1);
    // Polling: the device check of the page's entry has been answered.
    ASSERT_TRUE(test::WaitUntil(
        [&] { return Status().lamp(0)->state() != pages::LampState::kNoData; }, 5s));
    relay_.SetFaultPlan(sim::FaultPlan::Delay(1200));
    struct Case {
        const char* name;
        QPushButton* button;
        std::string message;  // empty: a fault read shows none
    };
    const Case cases[] = {
        {"Read", Status().readButton(), {}},
        {"RST", Status().resetButton(), "Remote Reset!   "},
        {"CLR", Status().clearButton(), "Fault data cleared!   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t messages = ui_.messages().size();
        coilWrites_ = 0;
        // The polls answer late too: a button is taken only between them.
        ASSERT_TRUE(test::WaitUntil([&] { return !Status().transaction().IsBusy(); }, 10s));
        ui_.QueueAnswer(true);  // should the command ask first
        c.button->click();
        test::RunEventsFor(6000ms);
        const std::vector<std::string> shown = TextsFrom(ui_.messages(), messages);
        if (c.message.empty()) {
            EXPECT_TRUE(shown.empty()) << testing::PrintToString(shown);
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{c.message});
            EXPECT_EQ(coilWrites_, 2) << "the command and its one re-send";
        }
        ui_.ForgetAnswers();
    }
    ASSERT_TRUE(test::WaitUntil([&] { return Status().faultList()->item(0)->text() == "0"; }, 10s))
        << "the record read after the clear";
    EXPECT_TRUE(comm_.channel().IsOpen());
}

// A relay that was never set holds zeros. One question names every setting outside the form's
// ranges; "no" leaves the page as the user had it, "yes" takes the relay's values with no
// message of the framework's on top.
TEST_F(LateReplyTest, AnUploadOutsideTheRangesAsksOnceAndKeepsThePageUnlessTaken) {
    ui_.QueueAnswer(false);
    QLineEdit* pickup = Edit("tocrPickup");
    pickup->selectAll();
    QTest::keyClicks(pickup, QStringLiteral("7.3"));
    frame_->action(C::kUpload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.questions().empty(); }));
    RunUntilTheLineIsQuiet(15s);
    ASSERT_EQ(ui_.questions().size(), 1U);
    const std::string& question = ui_.questions()[0].text;
    for (const char* line :
         {"Time OCR / Pickup: 0.0 A (range 2 to 12.5)",
          "Power System / Phase CT Ratio: 0 : 5 (range 5 to 10000)",
          "Modbus / Address: 0 (range 1 to 254)", "Take the relay's values anyway?"}) {
        EXPECT_NE(question.find(line), std::string::npos) << line << "\n" << question;
    }
    EXPECT_EQ(ui_.questions()[0].caption, "Relay -> PC");
    EXPECT_TRUE(ui_.messages().empty()) << ui_.messages()[0].text;
    EXPECT_EQ(pickup->text(), "7.3");
    EXPECT_EQ(Edit("phaseCtRatio")->text(), "5");
    EXPECT_EQ(Edit("modbusAddress")->text(), "1");
    EXPECT_FALSE(frame_->mouseCapture().IsHeld());

    ui_.QueueAnswer(true);
    frame_->action(C::kUpload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return Edit("phaseCtRatio")->text() == "0"; }, 10s));
    RunUntilTheLineIsQuiet(15s);
    EXPECT_EQ(ui_.questions().size(), 2U);
    EXPECT_TRUE(ui_.messages().empty()) << ui_.messages()[0].text;
    EXPECT_EQ(pickup->text(), "0.0");
    EXPECT_EQ(Edit("modbusAddress")->text(), "0");
}

}  // namespace
}  // namespace mzr::gui
