// What the window shows while it waits for a relay that does not answer (a virtual relay on a
// pseudo-terminal that never replies): the busy cursor, the status text naming the request,
// port and address, the commands that cannot run disabled, the detail below "Communication
// failure!   ", and the port pane when the Status page lets the relay go. Each wait runs into
// the transactions' own give-up (about four seconds), bounded by the test's wait.
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>

#include "app/relay_line_sizes.h"
#include "gui/app/main_frame.h"
#include "gui/app/message_box_width.h"
#include "gui/pages/relay_view.h"
#include "gui_fixture.h"
#include "sim/pty_relay.h"
#include "store/registry_keys.h"
#include "support/broken_words.h"
#include "support/event_wait.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;
using namespace std::chrono_literals;

// A user who notes, for every message, whether the busy cursor was still up when it came.
class CursorNotingUi final : public ui::UserInterface {
  public:
    using ui::UserInterface::ShowMessage;
    // Both lists grow by one entry per message, so the same index in each belongs to the same
    // message. The cursor has to be sampled here, during the call, because by the time a test
    // looks at the lists the window may have changed it.
    void ShowMessage(const ui::Message& message) override {
        messages.push_back(message);
        busyUnderMessage.push_back(QApplication::overrideCursor() != nullptr);
    }
    // Answers yes at once, so a confirmation never holds up a command under test.
    bool AskYesNo(const std::string&, const std::string&) override { return true; }

    std::vector<ui::Message> messages;
    std::vector<bool> busyUnderMessage;
};

// Qt returns null when no override cursor is set, hence the check before the shape is read. This
// asks for the wait shape, while the flag noted in ShowMessage counts an override cursor of any
// shape.
bool BusyCursor() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
}

// Members are destroyed in reverse order, so the window goes first, while the relay and the user
// it was given still exist. Keep frame_ last.
class WaitFeedbackTest : public GuiFixture {
  protected:
    void SetUp() override {
        // The virtual relay takes its identity and sizes from the entry for type 1, the same type
        // the session selects below. Change both numbers together.
        const auto sizes = *app::FindRelayLineSizes(1);
        sim::RelayProfile profile;
        profile.model = std::string(sizes.identity);
        profile.modelChars = static_cast<std::size_t>(sizes.modelChars);
        profile.registerCount = static_cast<std::uint16_t>(sizes.registerCount);
        // The same address is written to the settings below and appears in the expected texts as
        // "address 3".
        profile.slaveAddress = 3;
        relay_ = std::make_unique<sim::PtyRelay>(profile);
        ASSERT_TRUE(relay_->Start()) << relay_->Error();
        // Silence affects the replies only: the pseudo-terminal stays there, so Connect still
        // opens the port and each test starts with an open line.
        relay_->SetFaultPlan(sim::FaultPlan::Silent());
        settings_.WriteText(store::kCommKey, store::kDeviceValue, relay_->DevicePath());
        settings_.WriteValue(store::kCommKey, store::kSlaveAddressValue, 3);
        frame_ = std::make_unique<CMainFrame>(session_, settings_, user_, comm_);
        session_.SetRelayType(1);
        ASSERT_NE(frame_->relayView(), nullptr);
        frame_->action(C::kConnect)->trigger();
        ASSERT_TRUE(comm_.channel().IsOpen());
    }
    bool Enabled(C id) { return frame_->action(id)->isEnabled(); }
    // Returns at once if a message is already in the list, so a test that waits a second time has
    // to clear the lists first.
    bool WaitForMessage() {
        return test::WaitUntil([&] { return !user_.messages.empty(); }, 10s);
    }
    QString Device() const { return QString::fromStdString(relay_->DevicePath()); }

    CursorNotingUi user_;
    std::unique_ptr<sim::PtyRelay> relay_;
    std::unique_ptr<CMainFrame> frame_;
};

TEST_F(WaitFeedbackTest, AnUnansweredDeviceCheckShowsTheWaitThenNamesWhereItWentAndWhatToCheck) {
    for (const C command : {C::kDownload, C::kUpload}) {
        user_.messages.clear();
        user_.busyUnderMessage.clear();
        frame_->action(command)->trigger();

        EXPECT_TRUE(BusyCursor());
        EXPECT_EQ(frame_->chrome().paneText(0),
                  QStringLiteral("Device check on %1, address 3...").arg(Device()));
        for (const C id : {C::kDownload, C::kUpload, C::kDisconnect, C::kRelaySelect, C::kOpen,
                           C::kSave, C::kSaveAs}) {
            EXPECT_FALSE(Enabled(id)) << static_cast<int>(id);
        }
        EXPECT_TRUE(Enabled(C::kAbout)) << "the help does not touch the link";
        EXPECT_TRUE(Enabled(C::kExit));

        ASSERT_TRUE(WaitForMessage());
        const ui::Message& failure = user_.messages.front();
        EXPECT_EQ(failure.text, "Communication failure!   ") << "the text as it always was";
        EXPECT_EQ(failure.caption, "Fail");
        const QString detail = QString::fromStdString(failure.detail);
        EXPECT_TRUE(detail.contains(Device())) << failure.detail;
        EXPECT_TRUE(detail.contains(QStringLiteral("address 3"))) << failure.detail;
        EXPECT_TRUE(detail.contains(QStringLiteral("19200 baud, 8 data bits, no parity")))
            << failure.detail;
        for (const char* check : {"cable", "its baud rate 19200", "no other program"}) {
            EXPECT_TRUE(detail.contains(QString::fromLatin1(check))) << check;
        }
        EXPECT_FALSE(user_.busyUnderMessage.front()) << "no busy cursor over the message";

        EXPECT_FALSE(BusyCursor());
        EXPECT_EQ(frame_->chrome().paneText(0), QString::fromUtf8(app::kReadyText));
        EXPECT_TRUE(Enabled(command));
        EXPECT_TRUE(Enabled(C::kRelaySelect));
    }
}

TEST_F(WaitFeedbackTest, WhenTheStatusPageLetsASilentRelayGoThePaneSaysThePortIsClosed) {
    frame_->relayView()->sheet()->setCurrentIndex(1);
    EXPECT_TRUE(BusyCursor());
    EXPECT_EQ(frame_->chrome().paneText(0),
              QStringLiteral("Device check on %1, address 3...").arg(Device()));
    EXPECT_EQ(frame_->chrome().paneText(2), QString::fromUtf8(app::kPortOpenText));

    ASSERT_TRUE(WaitForMessage());
    EXPECT_EQ(user_.messages.front().text,
              "Machine is not conected!\n\nCommunication line disconnect!   ");
    EXPECT_FALSE(user_.busyUnderMessage.front());
    EXPECT_FALSE(comm_.channel().IsOpen());
    EXPECT_EQ(frame_->chrome().paneText(2), QString::fromUtf8(app::kPortCloseText));
    EXPECT_TRUE(Enabled(C::kConnect));
    EXPECT_FALSE(Enabled(C::kDisconnect));
    EXPECT_FALSE(BusyCursor());
}

// The width a box grows by to keep a device path whole: the narrowest at which no line ends
// inside a word, and none at all when the screen's limit leaves no such width.
TEST(MessageBoxWidthTest, ALongDevicePathIsKeptWholeWhereTheLimitAllows) {
    const QString detail = QStringLiteral(
        "No reply from address 1 on "
        "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KXYZW-if00-port0 (19200 baud, 8 data "
        "bits, no parity, 1 stop bit).");
    const QFont font = QApplication::font();
    const int narrow =
        QFontMetrics(font).horizontalAdvance(QStringLiteral("No reply from address"));
    ASSERT_NE(test::FirstBrokenWord(detail, font, narrow), QString()) << "the path breaks";

    const int extra = ExtraWidthKeepingWordsWhole({{detail, font, narrow}}, 2000);
    ASSERT_GT(extra, 0);
    EXPECT_EQ(test::FirstBrokenWord(detail, font, narrow + extra), QString());
    EXPECT_NE(test::FirstBrokenWord(detail, font, narrow + extra - 1), QString())
        << "the narrowest such width";
    EXPECT_EQ(ExtraWidthKeepingWordsWhole({{detail, font, narrow}}, extra - 1), 0);
    // A text that breaks only at blanks already needs nothing.
    EXPECT_EQ(
        ExtraWidthKeepingWordsWhole({{QStringLiteral("Download Success!   "), font, 30}}, 500), 0);
}

}  // namespace
}  // namespace mzr::gui
