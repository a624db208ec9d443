// The main window offscreen: menus and toolbar as the resources have them, the status panes,
// the enabling rules, Connect and Disconnect against virtual relays on pseudo-terminals (the
// built-in one also through a loopback listener), the relay selection and the view switch, and
// closing.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "app/relay_line_sizes.h"
#include "comm/device_identity.h"
#include "gui/app/main_frame.h"
#include "gui/app/set_mzr_series_view.h"
#include "gui/comm/port_connection.h"
#include "gui/comm/port_dlg.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/setting_page.h"
#include "gui/pages/status_page.h"
#include "gui_fixture.h"
#include "sim/pty_relay.h"
#include "store/registry_keys.h"
#include "support/event_wait.h"
#include "support/recorders.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;
using store::kCommKey;

// The window is built on first use, so a test can first write settings that the window's
// constructor will find. The window holds references to the fixture's session, settings, user and
// communication object, and base class members outlive those of this class, so the window is gone
// before what it refers to.
class MainFrameTest : public GuiFixture {
  protected:
    // The first call creates the window and later calls return the same one. The reference holds
    // until the fixture ends or a test resets `frame_`, as the closing test does.
    CMainFrame& Frame() {
        if (!frame_) {
            frame_ = std::make_unique<CMainFrame>(session_, settings_, ui_, comm_);
        }
        return *frame_;
    }
    bool Enabled(C id) { return Frame().action(id)->isEnabled(); }
    // The dialog runner answers the relay selection by clicking `type`, then OK or Cancel.
    void AnswerRelaySelection(int type, bool ok) {
        // The runner stands in for showing the dialog and stays installed, so a test calls this
        // before the selection is asked for and again for each different answer. It captures by
        // value because it runs after this function has returned.
        Frame().SetDialogRunner([type, ok](QDialog& dialog) {
            // A cast to a reference throws std::bad_cast when some other dialog reaches the
            // runner, so a wrong dialog cannot pass as an answered selection.
            auto& selection = dynamic_cast<CDlgRelaySel&>(dialog);
            // The click comes before OK or Cancel is decided, so a cancelled dialog has its radio
            // button changed too. The model selection test relies on this.
            selection.radioButton(type)->click();
            if (ok) {
                selection.accept();
            } else {
                selection.reject();
            }
            return selection.result();
        });
    }
    // Makes a virtual relay with the identity and register count that the program's own table
    // gives for `type`. The lookup result is dereferenced directly, so `type` must be one the
    // table holds.
    static sim::RelayProfile Profile(int type) {
        const auto sizes = *app::FindRelayLineSizes(type);
        sim::RelayProfile profile;
        profile.model = std::string(sizes.identity);
        profile.modelChars = static_cast<std::size_t>(sizes.modelChars);
        profile.registerCount = static_cast<std::uint16_t>(sizes.registerCount);
        return profile;
    }

    std::unique_ptr<CMainFrame> frame_;
};

// Separators become "-", so comparing the lists checks their number and places along with the
// order of the items.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions) {
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

TEST_F(MainFrameTest, MenusInTheResourcesOrderWithTheirTexts) {
    QList<QAction*> menus = Frame().menuBar()->actions();
    ASSERT_EQ(Texts(menus),
              (QStringList{"파일(&F)", "편집(&E)", "통신(&C)", "보기(&V)", "도움말(&H)"}));
    // The part after the tab, such as "Ctrl+N(&N)", belongs to the action's text and is compared
    // with it. The key that really triggers the action is a separate property, checked at the end
    // of this test.
    EXPECT_EQ(
        Texts(menus[0]->menu()->actions()),
        (QStringList{"Relay Selecting...\tCtrl+N(&N)", "열기...\tCtrl+O(&O)", "Open Project...",
                     "-", "저장\tCtrl+S(&S)", "다른 이름으로 저장(&A)...", "Report save...(&R)",
                     "Compare with file...", "-", "Export PDF of several files...",
                     "Print several files...", "-", "최근에 사용한 파일", "-", "끝내기(&X)"}));
    // `menus` is a copy of the list, so the menu bar keeps its Edit menu. The later indexes move
    // down by one: 1 is now the communication menu, 2 the view menu and 3 the help menu.
    menus.removeAt(1);  // the Edit menu, whose test is its own
    EXPECT_EQ(
        Texts(menus[1]->menu()->actions()),
        (QStringList{"포트설정(&P)", "-", "Connect(&N)", "Disconnect(&D)", "-", "PC -> Relay(&O)",
                     "Relay -> PC(&U)", "Read fault", "-", "Compare with relay",
                     "Verify after download", "As-left record folder..."}));
    // The View menu shows the activity log's dock too, and ends with the languages the window
    // speaks.
    EXPECT_EQ(Texts(menus[2]->menu()->actions()),
              (QStringList{"도구 모음(&T)", "상태 표시줄(&S)", "Activity log(&A)", "언어(&L)"}));
    EXPECT_EQ(
        Texts(menus[3]->menu()->actions()),
        (QStringList{"SetMZRSeries 정보(&A)...", "-", "고객지원(&S)", "홈페이지바로가기(&G)..."}));
    EXPECT_EQ(Frame().action(C::kRelaySelect)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(Frame().action(C::kSave)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

TEST_F(MainFrameTest, ToolbarInOrderWithTipsAndPrompts) {
    QList<int> ids;
    for (const QAction* action : Frame().chrome().toolBar()->actions()) {
        // Each button's action carries its command number as data. A separator has none and is
        // entered as 0, so the expected list fixes the grouping as well as the order.
        ids << (action->isSeparator() ? 0 : action->data().toInt());
    }
    EXPECT_EQ(ids,
              (QList<int>{57600, 57601, 57603, 32777, 0, 133, 134, 135, 0, 130, 131, 0, 57664}));
    struct Tip {
        C id;
        const char* prompt;
        const char* tooltip;
    };
    const Tip tips[] = {
        {C::kDownload, "Download data to Relay", "PC -> Relay"},
        {C::kUpload, "Upload data from Relay", "Relay -> PC"},
        {C::kPortSettings, "Communication fort set.", "ComPort Set"},
        {C::kConnect, "Comport open.", "Connect"},
        {C::kDisconnect, "Comport close.", "Disconnect"},
        {C::kReportSave, "Report file save.", "Report save..."},
        {C::kRelaySelect, "제어할 계전기를 선택합니다.", "Relay select"},
    };
    for (const auto& tip : tips) {
        // The status tip is the longer prompt and the tooltip the short name. One prompt is
        // Korean, so the literals are converted explicitly from UTF-8.
        EXPECT_EQ(Frame().action(tip.id)->statusTip(), QString::fromUtf8(tip.prompt));
        EXPECT_EQ(Frame().action(tip.id)->toolTip(), QString::fromUtf8(tip.tooltip));
        EXPECT_FALSE(Frame().action(tip.id)->icon().isNull());
    }
}

TEST_F(MainFrameTest, StartsWithThePortClosedTheClockRunningAndNoModel) {
    EXPECT_EQ(Frame().chrome().paneText(0), "준비");
    EXPECT_EQ(Frame().chrome().paneText(1), "");
    // The text at the start has a small "p", while a disconnect writes "Port close" with a capital
    // one. The difference lets the failed connect test see that the pane was left alone.
    EXPECT_EQ(Frame().chrome().paneText(2), "port close");
    // The clock's value changes from run to run, so just its shape is checked: date, one space,
    // then time with seconds, and nothing before or after.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(Frame().chrome().paneText(3))
                    .hasMatch())
        << Frame().chrome().paneText(3).toStdString();
    EXPECT_EQ(Frame().windowTitle(), "제목 없음 - Set MZR Series");
    // qobject_cast gives null for a widget of another class, so this shows that the initial view,
    // not a relay's pages, fills the window until a model is chosen.
    EXPECT_NE(qobject_cast<CSetMZRSeriesView*>(Frame().centralWidget()), nullptr);

    // Without a model there is nothing to save under the current name, yet Save As stays
    // available. The model selection test sees Save become enabled.
    EXPECT_FALSE(Enabled(C::kSave));
    EXPECT_TRUE(Enabled(C::kSaveAs));
    EXPECT_FALSE(Enabled(C::kReportSave));
    EXPECT_TRUE(Enabled(C::kPortSettings));
    EXPECT_TRUE(Enabled(C::kConnect));
    EXPECT_FALSE(Enabled(C::kDisconnect));
    EXPECT_FALSE(Enabled(C::kDownload));
    EXPECT_FALSE(Enabled(C::kUpload));
}

// The window is sized before it is shown, when its frame is not yet known; once shown and
// framed it must still fit, frame and status bar included.
TEST_F(MainFrameTest, ShownWithItsFrameTheWindowStaysInsideTheAvailableArea) {
    Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
    // Layout and geometry events may still be queued after the window is exposed. They are handled
    // here so that the sizes read below are the final ones.
    QApplication::processEvents();
    const QRect area = Frame().screen()->availableGeometry();
    EXPECT_TRUE(area.contains(Frame().frameGeometry()))
        << "frame " << Frame().frameGeometry().width() << "x" << Frame().frameGeometry().height()
        << " in " << area.width() << "x" << area.height();
    // The bar's own position is relative to its parent, so its corner is mapped to screen
    // coordinates before it is compared with the screen's area.
    const QWidget* bar = Frame().statusBar();
    EXPECT_TRUE(area.contains(QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size())));
}

TEST_F(MainFrameTest, ConnectAndDisconnectThroughAStoredDevicePath) {
    sim::PtyRelay relay(Profile(10));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    // A stored device path takes the place of a port number, which lets Connect open the
    // pseudo-terminal whose name the system chose when the relay started.
    settings_.WriteText(kCommKey, store::kDeviceValue, relay.DevicePath());

    Frame().action(C::kConnect)->trigger();
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_TRUE(comm_.channel().IsOpen());
    EXPECT_EQ(comm_.channel().DevicePath(), relay.DevicePath());
    EXPECT_EQ(Frame().chrome().paneText(2), "Port open");
    EXPECT_FALSE(Enabled(C::kConnect));
    EXPECT_FALSE(Enabled(C::kPortSettings));
    EXPECT_TRUE(Enabled(C::kDisconnect));
    EXPECT_FALSE(Enabled(C::kDownload)) << "no Setting page is active";

    Frame().action(C::kDisconnect)->trigger();
    EXPECT_FALSE(comm_.channel().IsOpen());
    EXPECT_EQ(Frame().chrome().paneText(2), "Port close");
    EXPECT_TRUE(Enabled(C::kConnect));
}

// The link commands have keys of their own (shown in the menus beside the items); the
// resources' accelerators stay, and in the production mode only those stay.
TEST_F(MainFrameTest, KeysForTheLinkCommandsAndReadFaultFromTheStatusPage) {
    const struct {
        C id;
        QKeySequence key;
    } keys[] = {
        {C::kRelaySelect, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {C::kOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {C::kSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {C::kConnect, QKeySequence(Qt::Key_F5)},
        {C::kDisconnect, QKeySequence(Qt::SHIFT | Qt::Key_F5)},
        {C::kDownload, QKeySequence(Qt::Key_F7)},
        {C::kUpload, QKeySequence(Qt::Key_F8)},
        {C::kReadFault, QKeySequence(Qt::Key_F9)},
    };
    for (const auto& key : keys) {
        EXPECT_EQ(Frame().action(key.id)->shortcut(), key.key) << static_cast<int>(key.id);
    }

    sim::PtyRelay relay(Profile(1));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    settings_.WriteText(kCommKey, store::kDeviceValue, relay.DevicePath());
    // The runner must be in place before SelectRelay, which asks through the dialog. Model 1
    // matches the profile the virtual relay was started with.
    AnswerRelaySelection(1, true);
    Frame().session().SelectRelay();
    Frame().show();
    // Qt delivers a window's shortcuts while that window is active, so the key presses below would
    // do nothing without this and the wait that follows.
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    QTest::keyClick(&Frame(), Qt::Key_F5);
    ASSERT_TRUE(comm_.channel().IsOpen()) << "F5 connects";
    EXPECT_FALSE(Enabled(C::kReadFault)) << "the Setting page is active";

    CRelayView* view = Frame().relayView();
    const std::uint16_t fault[] = {3, 1, 152, 4210};
    relay.SetFaultRecord(fault);
    view->sheet()->setCurrentIndex(1);
    // Enabled once the page's first question has its answer.
    CStatusPage& status = *view->statusPage();
    // Three things have to agree: the page has no transaction running, its own button is enabled,
    // and the window's command has followed. A key pressed before that would be lost, since a
    // disabled action ignores its shortcut.
    ASSERT_TRUE(test::WaitUntil([&] {
        return !status.transaction().IsBusy() && status.readButton()->isEnabled() &&
               Enabled(C::kReadFault);
    }));
    QTest::keyClick(&Frame(), Qt::Key_F9);
    EXPECT_TRUE(test::WaitUntil([&] {
        return status.faultList()->count() > 0 && status.faultList()->item(0)->text() == "3";
    })) << "F9 reads the fault record";

    // Once the production mode runs, a stray key sends nothing; the menus still do.
    Frame().SetAutoDownload(pages::AutoDownload{[] { return true; }, [](int) {}});
    // The commands' state is refreshed by hand here, so the test need not wait for the event loop
    // to do it.
    Frame().UpdateCommandUi();
    EXPECT_EQ(Frame().action(C::kRelaySelect)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    for (const C id : {C::kConnect, C::kDisconnect, C::kDownload, C::kUpload, C::kReadFault}) {
        EXPECT_TRUE(Frame().action(id)->shortcut().isEmpty()) << static_cast<int>(id);
    }
    // The relay is local to this test and ends before the fixture's window does, so the port is
    // closed while the other end still exists.
    Frame().connection().OnDisconnect();
}

// The built-in virtual relay is reached by its pseudo-terminal, or (as on Windows, which has
// none) through a listener on the loopback address in front of its line: the relay, its model
// and its following the model are the same either way.
TEST_F(MainFrameTest, TheVirtualRelayPlaysTheCurrentModelAndAnswersTheDeviceCheck) {
    // This stored value is a marker, not a path: Connect then starts a relay of its own, which
    // `virtualRelay()` returns until the disconnect.
    settings_.WriteText(kCommKey, store::kDeviceValue, store::kVirtualDevice);
    PortConnection& connection = Frame().connection().portConnection();
    EXPECT_EQ(connection.virtualRelayLink(), kSystemVirtualRelayLink);
    // The order of the cases matters. The first ends by selecting type 13, so the second must find
    // MZR-ACD01 playing at its Connect. The character count is not the length of the name:
    // MZR-ACD01 has 9 letters but a count of 11.
    const struct {
        VirtualRelayLink link;
        const char* model;  // the one the relay plays at Connect
        int nextType;       // then selected
        const char* nextModel;
        std::size_t nextModelChars;
    } cases[] = {
        // No model chosen yet: the preselected one.
        {VirtualRelayLink::kDevice, "MZR-AB01", 13, "MZR-ACD01", 11},
        {VirtualRelayLink::kLoopbackListener, "MZR-ACD01", 1, "MZR-A01", 7},
    };
    for (const auto& c : cases) {
        const bool listener = c.link == VirtualRelayLink::kLoopbackListener;
        SCOPED_TRACE(listener ? "loopback listener" : "pseudo-terminal");
        connection.SetVirtualRelayLink(c.link);
        Frame().connection().OnConnect();
        // The streamed text is evaluated only when the assertion fails, that is when there is a
        // message, so the index is valid there.
        ASSERT_TRUE(ui_.messages().empty()) << ui_.messages()[0].detail;
        ASSERT_NE(connection.virtualRelay(), nullptr);
        EXPECT_EQ(connection.virtualRelay()->Profile().model, c.model);
        EXPECT_EQ(Frame().chrome().paneText(2), "Port open");
        // The channel opens the relay's device, or the listener's URL on the loopback
        // address at the port the system gave it.
        const std::string place = comm_.channel().DevicePath();
        if (listener) {
            ASSERT_EQ(place.rfind("tcp://127.0.0.1:", 0), 0U) << place;
            // Port 0 is a request to the system to pick a free port. Seeing it here would mean the
            // URL held the requested port and not the one given.
            EXPECT_NE(place, "tcp://127.0.0.1:0");
        } else {
            EXPECT_EQ(place, connection.virtualRelay()->DevicePath());
        }
        EXPECT_EQ(connection.Description().toStdString(),
                  std::string("Virtual relay ") + c.model + " on " + place);
        EXPECT_EQ(connection.PortName(), "the virtual relay on " + place);

        // A device check over the channel: 20 registers, the name in the low bytes of 1...
        test::RecordingReceiver receiver;
        comm_.channel().SetReceiver(&receiver);
        ASSERT_GT(comm_.channel().ReadHoldingRegisters(1, 0, 20), 0U);
        ASSERT_TRUE(test::WaitUntil([&] { return !receiver.frames.empty(); }));
        const comm::Frame& reply = receiver.frames.front();
        ASSERT_EQ(reply.size(), 45U);  // address, function, byte count 40, 40 bytes, CRC
        std::string name;
        // Register r starts at byte 3 + 2r, high byte first, so its low byte is at 3 + 2r + 1.
        // Register 0 is skipped: the first letter is reply[6], and the eighth of MZR-AB01 is
        // reply[20].
        for (std::size_t r = 1; r <= std::string_view(c.model).size(); ++r) {
            name += static_cast<char>(reply[3 + 2 * r + 1]);
        }
        EXPECT_EQ(name, c.model);
        // The receiver lives for one pass of the loop while the channel keeps a pointer to it, so
        // it is detached before it goes out of scope.
        comm_.channel().SetReceiver(nullptr);

        // Selecting another model restarts the relay as that model, reached the same way.
        AnswerRelaySelection(c.nextType, true);
        Frame().session().SelectRelay();
        ASSERT_NE(connection.virtualRelay(), nullptr);
        EXPECT_EQ(connection.virtualRelay()->Profile().model, c.nextModel);
        EXPECT_EQ(connection.virtualRelay()->Profile().modelChars, c.nextModelChars);
        EXPECT_TRUE(comm_.channel().IsOpen());
        // The path is read again because the restarted relay may have another device or port. What
        // has to stay the same is the kind of link.
        EXPECT_EQ(comm_.channel().DevicePath().rfind("tcp://127.0.0.1:", 0) == 0, listener);

        Frame().connection().OnDisconnect();
        EXPECT_EQ(connection.virtualRelay(), nullptr);
        EXPECT_FALSE(comm_.channel().IsOpen());
        if (listener) {
            // The listener went with the relay: nothing listens at its port any more.
            comm_.channel().SetDevicePath(place);
            EXPECT_FALSE(comm_.channel().Open());
            // A refusal is the answer of a reachable host with no listener on that port, which
            // tells this case from a malformed address or a timeout.
            EXPECT_EQ(comm_.channel().LastOpenError().error, comm::OpenError::kConnectionRefused);
        }
    }
}

// What the window does with a relay goes through the loopback listener as through the relay's
// pseudo-terminal: the Setting page's download lands in the relay's registers, and an upload
// brings them back.
TEST_F(MainFrameTest, ThroughTheLoopbackListenerTheSettingsGoDownAndComeBack) {
    settings_.WriteText(kCommKey, store::kDeviceValue, store::kVirtualDevice);
    AnswerRelaySelection(1, true);
    ASSERT_TRUE(Frame().session().SelectRelay());
    PortConnection& connection = Frame().connection().portConnection();
    connection.SetVirtualRelayLink(VirtualRelayLink::kLoopbackListener);
    Frame().action(C::kConnect)->trigger();
    ASSERT_TRUE(comm_.channel().IsOpen()) << ui_.messages().at(0).detail;
    ASSERT_NE(connection.virtualRelay(), nullptr);
    EXPECT_EQ(connection.virtualRelay()->Profile().model, "MZR-A01");
    CSettingPage& page = *Frame().relayView()->settingPage();
    QLineEdit* pickup = page.findChild<QLineEdit*>(QStringLiteral("tocrPickup"));
    ASSERT_NE(pickup, nullptr);
    // Selecting the old text first makes the typed keys replace it; otherwise they would be
    // inserted into it.
    pickup->selectAll();
    QTest::keyClicks(pickup, QStringLiteral("7.3"));

    // The download asks before it writes, and the scripted user takes its answer from the queue,
    // so the answer must be there before the command is triggered.
    ui_.QueueAnswer(true);
    Frame().action(C::kDownload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }));
    EXPECT_EQ(ui_.messages()[0].text, "Download Success!   ");
    // Register 4001, the Time OCR pickup: (7.3 + 0.0005) x 10 = 73; 4000 the curve KVI (6).
    const std::vector<std::uint16_t> block = connection.virtualRelay()->DownloadBlock();
    ASSERT_EQ(block.size(), 26U);
    EXPECT_EQ(block[0], 6);
    EXPECT_EQ(block[1], 73);

    // Removes the download's success message, so that the check for no messages at the end speaks
    // of the upload alone.
    ui_.Clear();
    pickup->selectAll();
    // A value other than the downloaded one is typed, so 7.3 can return to the field only by being
    // read from the relay.
    QTest::keyClicks(pickup, QStringLiteral("9.9"));
    Frame().action(C::kUpload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return pickup->text() == "7.3"; }))
        << pickup->text().toStdString();
    EXPECT_TRUE(ui_.messages().empty());
    Frame().connection().OnDisconnect();
}

TEST_F(MainFrameTest, AFailedConnectShowsTheMessageWithWhatIsWrong) {
    // The path lies in this test's own temporary folder, where nothing creates such a file, so the
    // open must fail on any machine.
    const std::string missing = folder_.filePath(QStringLiteral("no-such-port")).toStdString();
    settings_.WriteText(kCommKey, store::kDeviceValue, missing);
    Frame().connection().OnConnect();
    ASSERT_EQ(ui_.messages().size(), 1U);
    const ui::Message& message = ui_.messages()[0];
    EXPECT_EQ(message.text, "Failed to open Comport!   ");
    EXPECT_EQ(message.caption, "COMPORT");
    EXPECT_EQ(message.icon, ui::MessageIcon::kStop);
    EXPECT_NE(message.detail.find(missing), std::string::npos) << message.detail;
    EXPECT_EQ(Frame().chrome().paneText(2), "port close") << "pane unchanged";
    EXPECT_TRUE(Enabled(C::kConnect));
}

// Every transaction would send to the stored address's low byte (70000 to relay 112): Connect
// refuses it, naming it, and opens nothing, so nothing can be sent.
TEST_F(MainFrameTest, AStoredSlaveAddressOutsideItsRangeIsRefusedByConnect) {
    sim::PtyRelay relay(Profile(10));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    settings_.WriteText(kCommKey, store::kDeviceValue, relay.DevicePath());
    // The low byte would hide each of these: 0 and 256 both give 0, -1 gives 255 and 70000 gives
    // 70000 - 273 x 256 = 112. The check therefore has to look at the whole stored number.
    for (const int stored : {0, 256, -1, 70000}) {
        ui_.Clear();
        // The address is changed while the window exists, so Connect has to read it anew each
        // time. The device path stays valid, which leaves the address as the one reason to refuse.
        settings_.WriteValue(kCommKey, store::kSlaveAddressValue, stored);
        Frame().connection().OnConnect();
        ASSERT_EQ(ui_.messages().size(), 1U) << stored;
        const ui::Message& message = ui_.messages()[0];
        EXPECT_EQ(message.caption, "COMPORT");
        EXPECT_EQ(message.icon, ui::MessageIcon::kStop);
        EXPECT_NE(message.detail.find("the stored slave address is " + std::to_string(stored) +
                                      " (COMM/Slave Address)"),
                  std::string::npos)
            << message.detail;
        EXPECT_FALSE(comm_.channel().IsOpen()) << stored;
        EXPECT_TRUE(Enabled(C::kConnect));
    }
    EXPECT_EQ(relay.RequestsReceived(), 0U);
}

TEST_F(MainFrameTest, SelectingAModelSwitchesTheViewPaneAndTitleButMzrThKeepsTheTitle) {
    AnswerRelaySelection(13, true);
    EXPECT_TRUE(Frame().session().SelectRelay());
    EXPECT_EQ(Frame().session().relayType(), 13);
    EXPECT_EQ(Frame().chrome().paneText(1), "MZR-ACD01");
    EXPECT_EQ(Frame().windowTitle(), "MZR-ACD01 - Set MZR Series");
    ASSERT_NE(Frame().relayView(), nullptr);
    EXPECT_EQ(Frame().relayView()->relayType(), 13);
    EXPECT_EQ(Frame().relayView()->model().modelName, "MZR-ACD01");
    EXPECT_EQ(settings_.ReadValue(store::kRelayKey, store::kTypeValue, 0), 13);
    EXPECT_TRUE(Enabled(C::kSave));

    // Type 17 changes the session, the pane and the stored type like any other, but the title
    // still names the model chosen before it.
    AnswerRelaySelection(17, true);
    EXPECT_TRUE(Frame().session().SelectRelay());
    EXPECT_EQ(Frame().chrome().paneText(1), "MZR-TH00");
    EXPECT_EQ(Frame().windowTitle(), "MZR-ACD01 - Set MZR Series");

    // After a cancel the session, the pane and the stored type stay at 17. The dialog object is
    // kept, however, so the radio button clicked before the cancel is still the checked one.
    AnswerRelaySelection(3, false);
    EXPECT_FALSE(Frame().session().SelectRelay());
    EXPECT_EQ(Frame().session().relayType(), 17);
    EXPECT_EQ(Frame().chrome().paneText(1), "MZR-TH00");
    EXPECT_EQ(settings_.ReadValue(store::kRelayKey, store::kTypeValue, 0), 17);
    EXPECT_TRUE(Frame().views().relaySelectDialog().radioButton(3)->isChecked());

    Frame().session().SetRelayType(0);
    EXPECT_EQ(Frame().chrome().paneText(1), "MZR-TH00") << "outside 1..17 nothing happens";
}

TEST_F(MainFrameTest, AClickOnTheInitialViewAsksForTheModel) {
    AnswerRelaySelection(1, true);
    // mouseClick without a position hits the middle of the widget. The window is not shown in this
    // test, so it is given a size first.
    Frame().resize(800, 600);
    QTest::mouseClick(Frame().centralWidget(), Qt::LeftButton);
    EXPECT_EQ(Frame().session().relayType(), 1);
    EXPECT_EQ(Frame().chrome().paneText(1), "MZR-A01");
}

TEST_F(MainFrameTest, PortSettingsConfigureTheChannelWithoutOpeningIt) {
    Frame().SetDialogRunner([](QDialog& dialog) {
        auto& port = dynamic_cast<CPortDlg&>(dialog);
        // The text is typed into the list's edit field, so COM3 need not exist on the machine. The
        // number 3 is what gets stored, and the channel is given the full name.
        port.portList()->setEditText(QStringLiteral("COM3"));
        port.accept();
        return port.result();
    });
    Frame().action(C::kPortSettings)->trigger();
    EXPECT_EQ(settings_.ReadValue(kCommKey, store::kComPortValue, 0), 3);
    EXPECT_EQ(comm_.channel().PortName(), "COM3");
    EXPECT_FALSE(comm_.channel().IsOpen());
}

TEST_F(MainFrameTest, HomePageComesFromTheProfile) {
    QString opened;
    // The replaced opener records the address, so no browser is started. The test stores no
    // address itself and expects what a fresh settings file yields.
    Frame().SetAddressOpener([&](const QString& address) { opened = address; });
    Frame().action(C::kHomepage)->trigger();
    EXPECT_EQ(opened, "https://www.example.com/");
}

// A document that answers the close question as told and takes no other command.
class ClosingDocument : public app::DocumentCommands {
  public:
    void FileNew() override {}
    void FileOpen() override {}
    void FileSave() override {}
    void FileSaveAs() override {}
    bool NewDocument() override { return false; }
    bool OpenFile(const std::string&) override { return false; }
    // The window asks this before it closes: false keeps it open, true lets it go.
    bool SaveModified() override { return allow; }

    bool allow = false;
};

TEST_F(MainFrameTest, CloseAsksTheDocumentAndTheEndClosesThePort) {
    Frame().show();
    ClosingDocument document;
    session_.RegisterDocument(document);
    bool& allow = document.allow;
    // close() returns false when the window refuses its close event, so both the result and the
    // visibility show that the document's answer was obeyed.
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());
    allow = true;
    EXPECT_TRUE(Frame().close());
    // The session belongs to the fixture and outlives this local document, so it must let go of
    // the document before the test body ends.
    session_.UnregisterDocument(document);

    sim::PtyRelay relay(Profile(1));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    settings_.WriteText(kCommKey, store::kDeviceValue, relay.DevicePath());
    Frame().connection().OnConnect();
    ASSERT_TRUE(comm_.channel().IsOpen());
    // Closing merely hid the window, which could still connect afterwards; destroying it is what
    // ends the connection. The channel belongs to the fixture's `comm_`, so it can still be asked
    // once the window is gone.
    frame_.reset();
    EXPECT_FALSE(comm_.channel().IsOpen());
}

}  // namespace
}  // namespace mzr::gui
