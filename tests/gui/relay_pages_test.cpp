// MZR-A01 through the main window, offscreen, against a virtual relay on a pseudo-terminal:
// the Relay view's three pages, PC -> Relay and Relay -> PC, the Status page's polling, fault
// read, remote reset and fault clear, a relay of another model, the report and its file, and
// what the pages let the user do when.
#include <algorithm>
#include <array>
#include <vector>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include "app/relay_line_sizes.h"
#include "gui/app/main_frame.h"
#include "gui/pages/page_surface.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/report_page.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_lamp.h"
#include "gui/pages/status_page.h"
#include "gui_fixture.h"
#include "sim/pty_relay.h"
#include "store/registry_keys.h"
#include "support/event_wait.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;
using namespace std::chrono_literals;

sim::RelayProfile ProfileOf(int type) {
    const auto sizes = *app::FindRelayLineSizes(type);
    sim::RelayProfile profile;
    profile.model = std::string(sizes.identity);
    profile.modelChars = static_cast<std::size_t>(sizes.modelChars);
    profile.registerCount = static_cast<std::uint16_t>(sizes.registerCount);
    return profile;
}

// MZR-A01's registers 4000..4025 for its initial settings with the Time OCR pickup at 7.3 A,
// worked out from its register table: curve 6 (KVI); pickup (7.3 + 0.0005) x 10 = 73; time
// dial 10.0 x 10 = 100; DT time (0.04 + 0.0005) x 100 = 4; mode 2 (DT); Inst. pickup 50 A;
// Inst. DT time 4; frequency 1 (60 Hz); CT 5; T/S 1..5 contact 1, 2, 3, 1, 1 with reset 0 and
// delay 0; baud rate 6 (19200); address 1.
const std::vector<std::uint16_t> kPickup73Block = {6, 73, 100, 4, 2, 50, 4, 1, 5, 1, 0, 0, 2,
                                                   0, 0,  3,   0, 0, 1,  0, 0, 1, 0, 0, 6, 1};

// The same registers for the initial settings as the page opens with: only the Time OCR pickup
// differs, (5.0 + 0.0005) x 10 = 50.
const std::vector<std::uint16_t> kInitialBlock = {6, 50, 100, 4, 2, 50, 4, 1, 5, 1, 0, 0, 2,
                                                  0, 0,  3,   0, 0, 1,  0, 0, 1, 0, 0, 6, 1};

constexpr const char* kModelMismatch =
    "Device type of setting tool and  \n\ndevice not matched!   ";

// Counts the pages' change notices as the document hears them.
class SettingChangeCounter : public app::SessionObserver {
  public:
    explicit SettingChangeCounter(app::Session& session) : session_(session) {
        session_.AddObserver(*this);
    }
    ~SettingChangeCounter() override { session_.RemoveObserver(*this); }
    void OnSettingChanged() override { ++count; }

    int count = 0;

  private:
    app::Session& session_;
};

class RelayPagesTest : public GuiFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(relay_.Start()) << relay_.Error();
        settings_.WriteText(store::kCommKey, store::kDeviceValue, relay_.DevicePath());
        frame_ = std::make_unique<CMainFrame>(session_, settings_, ui_, comm_);
        frame_->SetDialogRunner([](QDialog& dialog) {
            auto& selection = dynamic_cast<CDlgRelaySel&>(dialog);
            selection.radioButton(1)->click();
            selection.accept();
            return selection.result();
        });
        ASSERT_TRUE(frame_->session().SelectRelay());
        ASSERT_NE(frame_->relayView(), nullptr);
    }

    CRelayView& View() { return *frame_->relayView(); }
    CSettingPage& Setting() { return *View().settingPage(); }
    CStatusPage& Status() { return *View().statusPage(); }
    QLineEdit* Edit(const char* field) {
        return Setting().findChild<QLineEdit*>(QString::fromLatin1(field));
    }
    // Types into an edit as the user does: the old text selected and replaced.
    void Type(const char* field, const QString& text) {
        QLineEdit* edit = Edit(field);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void Connect() {
        frame_->action(C::kConnect)->trigger();
        ASSERT_TRUE(comm_.channel().IsOpen());
    }
    bool Enabled(C id) { return frame_->action(id)->isEnabled(); }
    void ShowPage(int index) { View().sheet()->setCurrentIndex(index); }

    sim::PtyRelay relay_{ProfileOf(1)};
    std::unique_ptr<CMainFrame> frame_;
    SettingChangeCounter settingChanges_{session_};
};

TEST_F(RelayPagesTest, TheViewHasThreePagesAndOpensOnTheSettingPageWithTheInitialValues) {
    const QTabWidget* sheet = View().sheet();
    ASSERT_EQ(sheet->count(), 3);
    EXPECT_EQ(sheet->tabText(0), "Setting");
    EXPECT_EQ(sheet->tabText(1), "Status");
    EXPECT_EQ(sheet->tabText(2), "Report");
    EXPECT_EQ(sheet->currentIndex(), 0);
    EXPECT_EQ(View().activePage(), app::RelayPage::kSetting);

    // The first entry redisplays the delays as "0.00"; Curve KVI leaves DT Time disabled.
    EXPECT_EQ(Edit("tocrPickup")->text(), "5.0");
    EXPECT_EQ(Edit("tsDelay[1]")->text(), "0.00");
    EXPECT_FALSE(Edit("tocrDtTime")->isEnabled());
    EXPECT_TRUE(Edit("tocrTimeDial")->isEnabled());
    auto* curve = Setting().findChild<QComboBox*>(QStringLiteral("tocrCurve"));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->currentText(), "KVI");

    // Picking "DT" runs the curve's enabling rule and counts as a change.
    curve->setCurrentIndex(5);
    emit curve->activated(5);
    EXPECT_TRUE(Edit("tocrDtTime")->isEnabled());
    EXPECT_FALSE(Edit("tocrTimeDial")->isEnabled());
    EXPECT_EQ(settingChanges_.count, 1);
}

TEST_F(RelayPagesTest, DownloadWritesTheEncodedSettingsAndUploadBringsThemBack) {
    Connect();
    EXPECT_TRUE(Enabled(C::kDownload));
    EXPECT_TRUE(Enabled(C::kUpload));
    Type("tocrPickup", QStringLiteral("7.3"));
    EXPECT_GT(settingChanges_.count, 0) << "typing marks the document modified";

    ui_.QueueAnswer(true);
    frame_->action(C::kDownload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }));
    ASSERT_EQ(ui_.questions().size(), 1U) << "the download is confirmed first";
    EXPECT_EQ(ui_.messages()[0].text, "Download Success!   ");
    EXPECT_EQ(ui_.messages()[0].caption, "Success");
    EXPECT_EQ(relay_.DownloadBlock(), kPickup73Block);
    EXPECT_FALSE(frame_->mouseCapture().IsHeld());

    // The page changes; the upload puts the relay's values back without a message.
    ui_.Clear();
    Type("tocrPickup", QStringLiteral("9.9"));
    Type("iocrPickup", QStringLiteral("80"));
    frame_->action(C::kUpload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return Edit("tocrPickup")->text() == "7.3"; }))
        << Edit("tocrPickup")->text().toStdString();
    EXPECT_EQ(Edit("iocrPickup")->text(), "50");
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_FALSE(frame_->mouseCapture().IsHeld());
}

TEST_F(RelayPagesTest, TheInitialSettingsDownloadAsTheirRegisters) {
    Connect();
    ui_.QueueAnswer(true);
    frame_->action(C::kDownload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }));
    ASSERT_EQ(ui_.questions().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Download Success!   ");
    EXPECT_EQ(relay_.DownloadBlock(), kInitialBlock);
}

TEST_F(RelayPagesTest, ARelayOfAnotherModelIsRefused) {
    relay_.SetFaultPlan(sim::FaultPlan::WrongModel("MZR-B01"));
    const std::vector<std::uint16_t> before = relay_.DownloadBlock();
    Connect();

    // On the Setting page the check refuses before the confirmation; the port stays open.
    frame_->action(C::kDownload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }));
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, kModelMismatch);
    EXPECT_EQ(ui_.messages()[0].caption, "Fail");
    EXPECT_TRUE(ui_.questions().empty());
    EXPECT_EQ(relay_.DownloadBlock(), before);
    EXPECT_FALSE(frame_->mouseCapture().IsHeld());
    EXPECT_TRUE(comm_.channel().IsOpen());

    // Entering the Status page checks again, and there the mismatch closes the port.
    ui_.Clear();
    ShowPage(1);
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }));
    EXPECT_EQ(ui_.messages()[0].text, kModelMismatch);
    EXPECT_EQ(ui_.messages()[0].caption, "Fail");
    EXPECT_FALSE(comm_.channel().IsOpen());
    EXPECT_EQ(Status().lamp(0)->state(), pages::LampState::kNoData) << "no poll followed";
}

TEST_F(RelayPagesTest, AValueOutOfRangeBlocksTheDownloadAndKeepsTheUserOnThePage) {
    frame_->show();
    QApplication::setActiveWindow(frame_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    Connect();
    Type("tocrPickup", QStringLiteral("12.6"));
    QTest::keyClick(Edit("tocrPickup"), Qt::Key_Return);
    EXPECT_TRUE(Edit("tocrPickup")->property(CSettingPage::kMarkedProperty).toBool())
        << "marked when left";
    // Still being typed in when the download starts.
    Type("tocrTimeDial", QStringLiteral("abc"));

    // One message names every refused field, in the exchange's order; the first has the focus.
    frame_->action(C::kDownload)->trigger();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text,
              "Time OCR / Pickup: Please enter a number between 2 and 12.5.\n"
              "Time OCR / Time Dial: Please enter a number.");
    for (const char* field : {"tocrPickup", "tocrTimeDial"}) {
        EXPECT_TRUE(Edit(field)->property(CSettingPage::kMarkedProperty).toBool()) << field;
    }
    EXPECT_EQ(Edit("tocrTimeDial")->toolTip(), "Please enter a number between 0.1 and 10.");
    EXPECT_TRUE(ui_.questions().empty());
    EXPECT_TRUE(test::SpinUntil([&] { return relay_.RequestsReceived() == 0; }, 300ms))
        << "nothing was sent";
    EXPECT_FALSE(frame_->mouseCapture().IsHeld());
    EXPECT_EQ(QApplication::focusWidget(), Edit("tocrPickup"));

    // Leaving the page reads it back too: the same message, and the Setting page stays.
    ui_.Clear();
    ShowPage(2);
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text,
              "Time OCR / Pickup: Please enter a number between 2 and 12.5.\n"
              "Time OCR / Time Dial: Please enter a number.");
    EXPECT_EQ(View().sheet()->currentIndex(), 0);
    EXPECT_EQ(View().activePage(), app::RelayPage::kSetting);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), Edit("tocrPickup"));

    // A click on the page's empty area takes the focus off the edit.
    QTest::mouseClick(Setting().surface(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_NE(QApplication::focusWidget(), Edit("tocrPickup"));
    EXPECT_EQ(QApplication::focusWidget(), Setting().surface()->focusSink());
}

// What the page shows when an edit is left is what the relay gets: an off-step value is
// snapped at once, a refused one is coloured with the range in its tool tip, and the colour
// goes as soon as the text would be taken.
TEST_F(RelayPagesTest, AnEditIsSnappedOrMarkedWhenLeft) {
    frame_->show();
    QApplication::setActiveWindow(frame_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_.get()));
    QLineEdit* pickup = Edit("tocrPickup");
    const QColor plain = pickup->palette().color(QPalette::Base);
    pickup->setFocus();
    Type("tocrPickup", QStringLiteral("7.37"));
    EXPECT_EQ(pickup->text(), "7.37") << "nothing changes while typing";
    Edit("tocrTimeDial")->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(pickup->text(), "7.3");
    EXPECT_FALSE(pickup->property(CSettingPage::kMarkedProperty).toBool());

    Type("phaseCtRatio", QStringLiteral("1502"));
    QTest::keyClick(Edit("phaseCtRatio"), Qt::Key_Return);
    EXPECT_EQ(Edit("phaseCtRatio")->text(), "1500");

    pickup->setFocus();
    Type("tocrPickup", QStringLiteral("20"));
    QTest::keyClick(pickup, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(pickup->text(), "20") << "a refused value stays as typed";
    EXPECT_TRUE(pickup->property(CSettingPage::kMarkedProperty).toBool());
    EXPECT_EQ(pickup->toolTip(), "Please enter a number between 2 and 12.5.");
    EXPECT_NE(pickup->palette().color(QPalette::Base), plain);
    EXPECT_TRUE(ui_.messages().empty()) << "a mark, not a message";

    QTest::keyClick(pickup, Qt::Key_Backspace);
    EXPECT_FALSE(pickup->property(CSettingPage::kMarkedProperty).toBool()) << "2 is taken";
    EXPECT_EQ(pickup->toolTip(), QString());
    EXPECT_EQ(pickup->palette().color(QPalette::Base), plain);

    // The download sends what the page shows.
    Type("tocrPickup", QStringLiteral("7.3"));
    QTest::keyClick(pickup, Qt::Key_Return);
    Connect();
    ui_.QueueAnswer(true);
    frame_->action(C::kDownload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }));
    std::vector<std::uint16_t> block = kPickup73Block;
    block[8] = 1500;
    EXPECT_EQ(relay_.DownloadBlock(), block);
}

// An upload is one step: its undo brings back every value the page held before it.
// "Revert to the relay's last read" puts the relay's settings back as that upload showed them.
TEST_F(RelayPagesTest, AnUploadUndoesAsOneStepAndTheRelaysReadComesBack) {
    Connect();
    // The relay holds the initial settings.
    ui_.QueueAnswer(true);
    frame_->action(C::kDownload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }));
    ASSERT_EQ(relay_.DownloadBlock(), kInitialBlock);
    EXPECT_FALSE(Enabled(C::kRevertToRelay));
    Type("tocrPickup", QStringLiteral("9.9"));
    QTest::keyClick(Edit("tocrPickup"), Qt::Key_Return);
    Type("iocrPickup", QStringLiteral("80"));
    frame_->action(C::kUpload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return Edit("tocrPickup")->text() == "5.0"; }));
    EXPECT_EQ(Edit("iocrPickup")->text(), "50");
    EXPECT_EQ(Setting().undoStack()->count(), 3) << "two edits, one upload";

    frame_->UpdateCommandUi();
    frame_->action(C::kUndo)->trigger();
    EXPECT_EQ(Edit("tocrPickup")->text(), "9.9");
    EXPECT_EQ(Edit("iocrPickup")->text(), "80");
    frame_->action(C::kRedo)->trigger();
    EXPECT_EQ(Edit("tocrPickup")->text(), "5.0");

    Type("tocrPickup", QStringLiteral("7.3"));
    QTest::keyClick(Edit("tocrPickup"), Qt::Key_Return);
    EXPECT_TRUE(Enabled(C::kRevertToRelay));
    frame_->action(C::kRevertToRelay)->trigger();
    EXPECT_EQ(Edit("tocrPickup")->text(), "5.0");
    EXPECT_EQ(Edit("tsDelay[1]")->text(), "0.00");
    frame_->action(C::kUndo)->trigger();
    EXPECT_EQ(Edit("tocrPickup")->text(), "7.3");
    EXPECT_EQ(relay_.RequestsReceived(), 4U) << "a revert asks the relay nothing";
}

TEST_F(RelayPagesTest, KeysDoNothingWhileATransactionIsOutstanding) {
    comm_.session().commBusy = 1;
    QTest::keyClicks(Edit("tocrPickup"), QStringLiteral("99"));
    EXPECT_EQ(Edit("tocrPickup")->text(), "5.0");
    comm_.session().commBusy = 0;
    QTest::keyClicks(Edit("tocrPickup"), QStringLiteral("9"));
    EXPECT_EQ(Edit("tocrPickup")->text(), "5.09");
}

TEST_F(RelayPagesTest, TheStatusPagePollsAfterConnectAndReadFillsTheFaultList) {
    relay_.SetStateFlags(0x0005, 0x0001);  // Power Fail and Memory; OCR Start
    const std::uint16_t ip[] = {1234};     // 1.234 kA
    relay_.SetMeasurements(ip);

    // Entered with the port closed: nothing sent, every lamp without data.
    ShowPage(1);
    EXPECT_EQ(View().activePage(), app::RelayPage::kStatus);
    EXPECT_EQ(Status().lamp(0)->state(), pages::LampState::kNoData);
    EXPECT_EQ(Status().measurement(0)->text(), "0.00");
    EXPECT_EQ(Status().faultList()->item(0)->text(), "none");
    EXPECT_FALSE(Enabled(C::kDownload));
    EXPECT_FALSE(Enabled(C::kUpload));
    EXPECT_FALSE(Enabled(C::kReportSave));

    // Connect runs the page's entry again: device check, then the polls.
    Connect();
    EXPECT_FALSE(Enabled(C::kDownload)) << "the port is open but the Status page is active";
    EXPECT_FALSE(Enabled(C::kUpload));
    ASSERT_TRUE(
        test::WaitUntil([&] { return Status().lamp(0)->state() == pages::LampState::kSet; }, 5s));
    const pages::LampState expected[] = {pages::LampState::kSet,  pages::LampState::kClear,
                                         pages::LampState::kSet,  pages::LampState::kClear,
                                         pages::LampState::kSet,  pages::LampState::kClear,
                                         pages::LampState::kClear};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(Status().lamp(i)->state(), expected[i]) << "lamp " << i;
    }
    EXPECT_NE(Status().lamp(4)->colour(), Status().lamp(0)->colour()) << "a start lamp is amber";
    ASSERT_TRUE(test::WaitUntil([&] { return Status().measurement(0)->text() == "1.234"; }, 5s))
        << Status().measurement(0)->text().toStdString();

    // Read: count 3, element 1 (TOCR), 1.52 s, 42.10 A.
    const std::uint16_t fault[] = {3, 1, 152, 4210};
    relay_.SetFaultRecord(fault);
    ASSERT_TRUE(test::WaitUntil([&] { return !Status().transaction().IsBusy(); }));
    Status().readButton()->click();
    ASSERT_TRUE(test::WaitUntil([&] { return Status().faultList()->item(0)->text() == "3"; }, 5s));
    QStringList lines;
    for (int line = 0; line < Status().faultList()->count(); ++line) {
        lines << Status().faultList()->item(line)->text();
    }
    EXPECT_EQ(lines, (QStringList{"3", "", "TOCR", "", "1.520", "", "42.10"}));
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(frame_->session().reportFields().faultFields[2], "1.520 sec");

    // Leaving the page stops the polling: no request follows the last one done.
    ShowPage(0);
    ASSERT_TRUE(
        test::WaitUntil([&] { return relay_.RequestsDone() == relay_.RequestsReceived(); }));
    const std::size_t requests = relay_.RequestsReceived();
    test::RunEventsFor(2500ms);
    EXPECT_EQ(relay_.RequestsReceived(), requests);
}

TEST_F(RelayPagesTest, RemoteResetAndFaultClearFromTheStatusPage) {
    relay_.SetStateFlags(0x0005, 0x0001);
    const std::uint16_t fault[] = {3, 1, 152, 4210};
    relay_.SetFaultRecord(fault);
    Connect();
    ShowPage(1);
    ASSERT_TRUE(
        test::WaitUntil([&] { return Status().lamp(0)->state() == pages::LampState::kSet; }, 5s));

    ASSERT_TRUE(test::WaitUntil([&] { return !Status().transaction().IsBusy(); }));
    Status().resetButton()->click();
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }, 5s));
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Remote Reset!   ");
    EXPECT_EQ(ui_.messages()[0].caption, "Success");
    EXPECT_EQ(relay_.StateFlags(), (std::array<std::uint16_t, sim::kStateFlagsCount>{0, 0}));
    // The state poll sent right after the reset shows the cleared flags; only then is no
    // reply outstanding that the clear below could take for its own.
    ASSERT_TRUE(
        test::WaitUntil([&] { return Status().lamp(0)->state() == pages::LampState::kClear; }));

    // CLR asks first: the relay keeps its only fault record unless the user says yes.
    ui_.Clear();
    ASSERT_TRUE(test::WaitUntil([&] { return !Status().transaction().IsBusy(); }));
    ui_.QueueAnswer(false);
    Status().clearButton()->click();
    ASSERT_EQ(ui_.questions().size(), 1U);
    EXPECT_EQ(ui_.questions()[0].text,
              "계전기의 고장 기록을 지우시겠습니까?\n\n지운 기록은 되돌릴 수 없습니다.");
    EXPECT_EQ(ui_.questions()[0].caption, "Fault Clear");
    test::RunEventsFor(300ms);
    EXPECT_EQ(relay_.FaultRecord()[0], 3) << "not cleared";
    EXPECT_TRUE(ui_.messages().empty());

    ui_.Clear();
    ASSERT_TRUE(test::WaitUntil([&] { return !Status().transaction().IsBusy(); }));
    ui_.QueueAnswer(true);
    Status().clearButton()->click();
    EXPECT_EQ(ui_.questions().size(), 1U);
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }, 5s));
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Fault data cleared!   ");
    EXPECT_EQ(ui_.messages()[0].caption, "Success");
    // The clear reads the record again by itself: the count 3 becomes 0.
    ASSERT_TRUE(test::WaitUntil([&] { return Status().faultList()->item(0)->text() == "0"; }, 5s))
        << Status().faultList()->item(0)->text().toStdString();
    // The relay keeps room for the largest model's record; all of it is cleared.
    const std::vector<std::uint16_t> record = relay_.FaultRecord();
    EXPECT_TRUE(std::ranges::all_of(record, [](std::uint16_t word) { return word == 0; }));
    EXPECT_EQ(ui_.messages().size(), 1U) << "the read after the clear shows nothing";
}

// After the relay goes away the Status page does not pass old readings off as live: the lamps
// show no data, the measurement keeps its last value greyed, a line says why and when the last
// poll was answered, and Read, RST and CLR are disabled while the port is closed.
TEST_F(RelayPagesTest, TheStatusPageTellsWhatIsNoLongerKnown) {
    relay_.SetStateFlags(0x0005, 0x0001);
    const std::uint16_t ip[] = {1234};
    relay_.SetMeasurements(ip);
    const auto buttonsEnabled = [&] {
        return Status().readButton()->isEnabled() && Status().resetButton()->isEnabled() &&
               Status().clearButton()->isEnabled();
    };
    const auto buttonsDisabled = [&] {
        return !Status().readButton()->isEnabled() && !Status().resetButton()->isEnabled() &&
               !Status().clearButton()->isEnabled();
    };
    const auto lampsWithoutData = [&] {
        for (std::size_t i = 0; i < 7; ++i) {
            if (Status().lamp(i)->state() != pages::LampState::kNoData) {
                return false;
            }
        }
        return true;
    };
    const auto line = [&] { return Status().readingsLine()->text().toStdString(); };
    const auto live = [&] {
        return Status().lamp(0)->state() == pages::LampState::kSet &&
               Status().measurement(0)->text() == "1.234" && Status().measurement(0)->isEnabled();
    };

    ShowPage(1);
    EXPECT_TRUE(buttonsDisabled());
    EXPECT_EQ(line(), "Not connected.");

    Connect();
    EXPECT_TRUE(buttonsEnabled());
    ASSERT_TRUE(test::WaitUntil(live, 5s));
    EXPECT_EQ(line().rfind("Last good poll: ", 0), 0U) << line();

    // Disconnect: nothing the page shows is the relay's state any more.
    frame_->action(C::kDisconnect)->trigger();
    EXPECT_TRUE(lampsWithoutData());
    EXPECT_EQ(Status().measurement(0)->text(), "1.234");
    EXPECT_FALSE(Status().measurement(0)->isEnabled());
    EXPECT_EQ(line().rfind("Port closed at ", 0), 0U) << line();
    EXPECT_NE(line().find(". Last good poll: "), std::string::npos) << line();
    EXPECT_TRUE(buttonsDisabled());
    EXPECT_TRUE(ui_.messages().empty()) << "the user closed it";

    // Connected again: live again.
    Connect();
    EXPECT_TRUE(buttonsEnabled());
    ASSERT_TRUE(test::WaitUntil(live, 5s));

    // The relay falls silent: the tick that finds a poll unanswered ends the readings, long
    // before the page lets the relay go; its answer brings them back.
    relay_.SetFaultPlan(sim::FaultPlan::Silent());
    ASSERT_TRUE(
        test::WaitUntil([&] { return line().rfind("No reply from the relay.", 0) == 0; }, 8s))
        << line();
    EXPECT_TRUE(lampsWithoutData());
    EXPECT_FALSE(Status().measurement(0)->isEnabled());
    EXPECT_TRUE(comm_.channel().IsOpen());
    EXPECT_TRUE(ui_.messages().empty());
    relay_.SetFaultPlan({});
    ASSERT_TRUE(test::WaitUntil(live, 8s));
    frame_->action(C::kDisconnect)->trigger();
}

TEST_F(RelayPagesTest, APortLostUnderTheStatusPageIsTold) {
    auto lost = std::make_unique<sim::PtyRelay>(ProfileOf(1));
    ASSERT_TRUE(lost->Start()) << lost->Error();
    settings_.WriteText(store::kCommKey, store::kDeviceValue, lost->DevicePath());
    lost->SetStateFlags(0x0005, 0x0001);
    ShowPage(1);
    Connect();
    ASSERT_TRUE(
        test::WaitUntil([&] { return Status().lamp(0)->state() == pages::LampState::kSet; }, 5s));

    // The relay's end of the line goes away, as a USB adapter pulled out does.
    lost.reset();
    const auto line = [&] { return Status().readingsLine()->text().toStdString(); };
    ASSERT_TRUE(test::WaitUntil([&] { return line().rfind("Port lost at ", 0) == 0; }, 5s))
        << line();
    EXPECT_NE(line().find(". Last good poll: "), std::string::npos) << line();
    EXPECT_NE(line().find("went away (the device hung up). Last good poll: "), std::string::npos)
        << line();
    EXPECT_EQ(Status().lamp(0)->state(), pages::LampState::kNoData);
    EXPECT_FALSE(Status().readButton()->isEnabled());
    EXPECT_FALSE(comm_.channel().IsOpen());
}

// A user who takes time over the question: while it is shown the polls go on, and the answer
// comes while one of them is outstanding.
class SlowUser final : public ui::UserInterface {
  public:
    SlowUser(ui::ScriptedUserInterface& record, std::function<bool()> pollOutstanding)
        : record_(record), pollOutstanding_(std::move(pollOutstanding)) {}
    void ShowMessage(const ui::Message& message) override { record_.ShowMessage(message); }
    bool AskYesNo(const std::string& text, const std::string& caption) override {
        record_.AskYesNo(text, caption);
        answeredDuringPoll = test::WaitUntil(pollOutstanding_, 5s);
        return true;
    }

    bool answeredDuringPoll = false;

  private:
    ui::ScriptedUserInterface& record_;
    std::function<bool()> pollOutstanding_;
};

// The clear the user said yes to is sent once that poll is answered, not dropped because the
// page was busy at the moment of the answer.
TEST_F(RelayPagesTest, AClearAnsweredWhileAPollIsOutstandingIsSentAfterIt) {
    const std::uint16_t fault[] = {3, 1, 152, 4210};
    relay_.SetFaultRecord(fault);
    // Replies 300 ms late keep each poll outstanding long enough to answer in.
    relay_.SetFaultPlan(sim::FaultPlan::Delay(300));
    SlowUser user(ui_, [this] { return Status().transaction().IsBusy(); });
    frame_ = std::make_unique<CMainFrame>(session_, settings_, user, comm_);
    frame_->SetDialogRunner([](QDialog& dialog) {
        auto& selection = dynamic_cast<CDlgRelaySel&>(dialog);
        selection.radioButton(1)->click();
        selection.accept();
        return selection.result();
    });
    ASSERT_TRUE(frame_->session().SelectRelay());
    Connect();
    ShowPage(1);
    ASSERT_TRUE(test::WaitUntil(
        [&] { return Status().lamp(0)->state() != pages::LampState::kNoData; }, 5s));
    ASSERT_TRUE(test::WaitUntil([&] { return !Status().transaction().IsBusy(); }));

    Status().clearButton()->click();
    ASSERT_TRUE(user.answeredDuringPoll);
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }, 8s));
    EXPECT_EQ(ui_.messages()[0].text, "Fault data cleared!   ");
    EXPECT_EQ(relay_.FaultRecord()[0], 0);
    frame_->action(C::kDisconnect)->trigger();
}

TEST_F(RelayPagesTest, TheReportPageShowsTheSettingsAndSavesThemAsCrlfCp949) {
    Type("tocrPickup", QStringLiteral("7.3"));
    ShowPage(2);
    EXPECT_EQ(View().activePage(), app::RelayPage::kReport);
    EXPECT_TRUE(Enabled(C::kReportSave));
    EXPECT_FALSE(Enabled(C::kDownload));
    EXPECT_FALSE(Enabled(C::kUpload));
    CReportPage& report = *View().reportPage();
    const QString text = report.text();
    EXPECT_TRUE(text.contains("     TYPE         : MZR-A01 (ver ")) << text.toStdString();
    EXPECT_TRUE(text.contains("            Pickup        : 7.3 A"));
    EXPECT_TRUE(text.contains("     Phase CT Ratio          : 5 : 5"));
    EXPECT_TRUE(report.editor()->font().fixedPitch());

    // The user's own line is saved with the report, in CP949.
    const int changesBefore = settingChanges_.count;
    report.editor()->appendPlainText(QStringLiteral("시험 완료"));
    EXPECT_GT(settingChanges_.count, changesBefore);
    const QString path = folder_.filePath(QStringLiteral("report.txt"));
    QString askedFilter;
    QString askedSuffix;
    frame_->SetSaveFileChooser([&](const QString& filter, const QString& suffix, const QString&) {
        askedFilter = filter;
        askedSuffix = suffix;
        return path;
    });
    frame_->action(C::kReportSave)->trigger();
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(askedFilter, "TEXT문서(*.txt)");
    EXPECT_EQ(askedSuffix, "txt");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith(QByteArray(66, '*') + "\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n     TYPE         : MZR-A01 (ver "));
    // "시험 완료" in CP949 (as iconv gives it): 시 BD C3, 험 C7 E8, space, 완 BF CF, 료 B7 E1.
    EXPECT_TRUE(bytes.endsWith("\r\n\xBD\xC3\xC7\xE8 \xBF\xCF\xB7\xE1"));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a bare line feed at byte " << i;
        }
    }

    // A file that cannot be created says so.
    frame_->SetSaveFileChooser([&](const QString&, const QString&, const QString&) {
        return folder_.filePath(QStringLiteral("no-such-folder/report.txt"));
    });
    frame_->action(C::kReportSave)->trigger();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Report file could not be saved!   ");
    EXPECT_NE(ui_.messages()[0].detail.find("no-such-folder"), std::string::npos);
}

}  // namespace
}  // namespace mzr::gui
