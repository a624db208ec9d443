// The window program's message boxes as a window manager shows them, on the X server of one
// screen size that under_window_manager.sh started with openbox: every message of the
// transactions' table and the other messages and questions of the program, in both of its
// languages, through the program's own message box user interface. Each box must hold its
// whole text in its labels and lie on the screen; a device path or a file name must not be
// broken across lines where the screen has room for it whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/document_texts.h"
#include "app/wait_texts.h"
#include "comm/open_error.h"
#include "comm/port_config.h"
#include "files/whole_file.h"
#include "gui/app/message_box_ui.h"
#include "gui/app/translation.h"
#include "pages/data_exchange.h"
#include "pages/report_file.h"
#include "pages/transaction_messages.h"
#include "pages/transaction_texts.h"
#include "support/broken_words.h"
#include "ui/application_title.h"

namespace mzr::gui {
namespace {

using pages::OutcomeKind;
using pages::TransactionOutcome;
using pages::TransactionStep;

enum class Asked { kMessage, kYesNo, kYesNoCancel };

struct BoxCase {
    ui::Message message;
    Asked asked = Asked::kMessage;
    // A long word that fits the screen's widest box: it must stay on one line.
    bool wordsWhole = false;
};

// What one shown box looked like once the window manager had framed it.
struct SeenLabel {
    QString text;
    QFont font;
    bool wordWrap = false;
    QRect geometry;
    QRect contents;
};
struct SeenBox {
    bool shown = false;
    QRect frame;
    QRect window;  // inside the frame
    QRect area;    // the screen's available geometry
    QSize size;
    std::vector<SeenLabel> labels;
};

// The most a window manager's frame adds on either side of a window.
constexpr int kBorder = 8;

const char* const kDevicePath = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KXYZW-if00-port0";

// The table of the transactions' messages, every outcome of every step, as MessageFor words
// them.
std::vector<BoxCase> TransactionMessages() {
    constexpr std::array kKinds = {
        OutcomeKind::kSuccess,
        OutcomeKind::kNoReply,
        OutcomeKind::kOtherModel,
        OutcomeKind::kExceptionReply,
        OutcomeKind::kDeviceCheckRefused,
        OutcomeKind::kUploadRefused,
        OutcomeKind::kDeclined,
    };
    constexpr std::array kSteps = {
        TransactionStep::kDeviceCheck, TransactionStep::kDownload,   TransactionStep::kUpload,
        TransactionStep::kStatusCheck, TransactionStep::kPoll,       TransactionStep::kFaultRead,
        TransactionStep::kRemoteReset, TransactionStep::kFaultClear,
    };
    std::vector<BoxCase> cases;
    std::set<std::string> seen;
    for (const OutcomeKind kind : kKinds) {
        for (const TransactionStep step : kSteps) {
            TransactionOutcome outcome = TransactionOutcome::Of(kind, step, 6);
            outcome.reason = "Please enter an integer between 1 and 254.";
            if (const auto message = pages::MessageFor(outcome);
                message && seen.insert(message->text + message->caption).second) {
                cases.push_back({*message});
            }
        }
    }
    return cases;
}

// A message, its detail below it; `wordsWhole` for one that names a long path or model.
BoxCase Said(std::string text, std::string caption, ui::MessageIcon icon, std::string detail = {},
             bool wordsWhole = false) {
    return {{std::move(text), std::move(caption), icon, std::move(detail)},
            Asked::kMessage,
            wordsWhole};
}

BoxCase Asking(std::string text, std::string caption, Asked asked) {
    return {{std::move(text), std::move(caption), ui::MessageIcon::kQuestion, {}}, asked, false};
}

// The program's other messages and its questions, and those that name a path or a model.
std::vector<BoxCase> OtherMessages() {
    using ui::MessageIcon;
    const std::string title(ui::kApplicationTitle);
    const std::string lineSettings = comm::DescribeLineSettings(comm::PortConfig{});
    const std::string folder = "/home/engineer/commissioning/substation-north";
    // A file name longer than any screen's box: it cannot stay whole, but it must be shown.
    const std::string endless = "/media/usb0/" + std::string(160, 'x') + ".mzr";
    constexpr bool kWhole = true;
    return {
        Asking(std::string(pages::kDownloadQuestion), std::string(pages::kDownloadQuestionCaption),
               Asked::kYesNo),
        Asking("Save changes to feeder 3.mzr?", title, Asked::kYesNoCancel),
        Said(std::string(pages::kNotConnected), "Read Fault Data", MessageIcon::kExclamation),
        Said(comm::kOpenPortFailedText, "COMPORT", MessageIcon::kStop),
        Said(pages::kEnterIntegerText, title, MessageIcon::kExclamation),
        Said("Please enter a number between 2 and 12.5.", title, MessageIcon::kExclamation),
        Said("No relay answered on this port at 19200 baud.", title, MessageIcon::kExclamation),
        Said("Verified: the relay reads back the settings written.", "Verify",
             MessageIcon::kInformation),
        Said("The relay reads back 2 setting(s) other than written (written -> read back):\n"
             "Time OCR / Pickup: 6.5 A -> 5.0 A\nPower System / Phase CT Ratio: 400 : 5 -> 5 : 5",
             "Verify", MessageIcon::kStop),
        Said("Verify skipped: the download changes the relay's baud rate to 9600 and the port "
             "stays at 19200.",
             "Verify", MessageIcon::kExclamation),
        Said("feeder 3.mzr holds MZR-AEF01 settings; only settings of MZR-CDE01 can be "
             "compared with this document.",
             title, MessageIcon::kExclamation, {}, kWhole),
        Said("Communication failure!   ", "Fail", MessageIcon::kExclamation,
             app::NoReplyDetailText(kDevicePath, 1, lineSettings, 19200), kWhole),
        Said("Verified: the relay reads back the settings written.\nAs-left record: "
             "/home/engineer/as-left/MZR-AEF01-2024-03-05-140709-address-3.txt",
             "Verify", MessageIcon::kInformation, {}, kWhole),
        Said(app::kOpenFailedText, title, MessageIcon::kExclamation,
             "cannot read " + folder + "/feeder-bay-3-MZR-AEF01.mzr: Permission denied", kWhole),
        Said(std::string(pages::kReportSaveFailed.text),
             std::string(pages::kReportSaveFailed.caption), pages::kReportSaveFailed.icon,
             "cannot write " + endless + ": No space left on device"),
        Said(platform::kSaveFailedText, title, MessageIcon::kStop,
             "cannot write " + endless + ": Read-only file system"),
    };
}

// Waits (bounded) for the modal box, until the window manager has put its frame around it.
QMessageBox* FramedBox() {
    QMessageBox* box = nullptr;
    for (int i = 0; i < 500 && box == nullptr; ++i) {
        box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            QTest::qWait(10);
        }
    }
    if (box == nullptr || !QTest::qWaitForWindowExposed(box)) {
        return nullptr;
    }
    for (int i = 0; i < 300 && box->frameGeometry().size() == box->size(); ++i) {
        QTest::qWait(10);
    }
    QTest::qWait(50);  // whatever the window manager configures after the frame
    return box;
}

SeenBox Show(MessageBoxUi& ui, const BoxCase& box) {
    SeenBox seen;
    QTimer::singleShot(0, [&seen] {
        QMessageBox* shown = FramedBox();
        if (shown == nullptr) {
            return;  // the test's own time limit ends the run
        }
        seen.shown = true;
        seen.frame = shown->frameGeometry();
        seen.window = shown->geometry();
        seen.area = shown->screen()->availableGeometry();
        seen.size = shown->size();
        for (const QLabel* label : shown->findChildren<QLabel*>()) {
            if (!label->text().isEmpty() && label->isVisible()) {
                seen.labels.push_back({label->text(), label->font(), label->wordWrap(),
                                       label->geometry(), label->contentsRect()});
            }
        }
        shown->done(QMessageBox::No);
    });
    switch (box.asked) {
        case Asked::kMessage:
            ui.ShowMessage(box.message);
            break;
        case Asked::kYesNo:
            ui.AskYesNo(box.message.text, box.message.caption);
            break;
        case Asked::kYesNoCancel:
            ui.AskYesNoCancel(box.message.text, box.message.caption);
            break;
    }
    return seen;
}

// The rectangle the label's text takes as laid out at the label's width with its wrapping.
// QMessageBox wraps a word wider than the widest box it allows anywhere; a label whose word
// ran past its edge instead would show fewer lines than that takes, and fail on its height.
QRect TextRect(const SeenLabel& label) {
    const QFontMetrics metrics(label.font);
    const int width = label.contents.width();
    const QRect area(0, 0, width, 100000);
    if (!label.wordWrap) {
        return metrics.boundingRect(area, Qt::AlignLeft | Qt::AlignTop, label.text);
    }
    const QRect wrapped = metrics.boundingRect(area, Qt::TextWordWrap, label.text);
    return wrapped.width() <= width
               ? wrapped
               : metrics.boundingRect(area, Qt::TextWordWrap | Qt::TextWrapAnywhere, label.text);
}

class MessageBoxSizeTest : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "runs on an X server with a window manager: under_window_manager.sh";
        ASSERT_TRUE(SpeakLanguage(GetParam()));
        // The main window the program puts its boxes over, as large as the screen allows.
        window_.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        ui_.SetParent(&window_);
    }
    void TearDown() override { SpeakLanguage(""); }

    void Check(const BoxCase& box) {
        SCOPED_TRACE(box.message.text + " | " + box.message.detail);
        const SeenBox seen = Show(ui_, box);
        ASSERT_TRUE(seen.shown) << "no box appeared";
        EXPECT_LE(seen.window.width(), seen.area.width()) << "a box wider than the screen";
        if (seen.window.width() < seen.area.width()) {
            EXPECT_TRUE(seen.area.contains(seen.frame))
                << "the box " << Describe(seen.frame) << " leaves the screen "
                << Describe(seen.area);
        } else {
            // QMessageBox gives a word wider than a screen of up to 1024 pixels the screen's
            // whole width, wrapped anywhere: only the frame's border lies beyond the screen.
            EXPECT_TRUE(seen.area.adjusted(-kBorder, 0, kBorder, 0).contains(seen.window))
                << "the box " << Describe(seen.window) << " leaves the screen "
                << Describe(seen.area);
        }
        ASSERT_FALSE(seen.labels.empty());
        for (const SeenLabel& label : seen.labels) {
            const QRect text = TextRect(label);
            EXPECT_LE(text.width(), label.contents.width()) << label.text.toStdString();
            EXPECT_LE(text.height(), label.contents.height()) << label.text.toStdString();
            EXPECT_TRUE(QRect(QPoint(0, 0), seen.size).contains(label.geometry))
                << "a label outside its box: " << label.text.toStdString();
            if (box.wordsWhole && label.wordWrap) {
                EXPECT_EQ(test::FirstBrokenWord(label.text, label.font, label.contents.width())
                              .toStdString(),
                          "")
                    << "broken at " << label.contents.width()
                    << " px: " << label.text.toStdString();
            }
        }
    }

    static std::string Describe(const QRect& rect) {
        return QStringLiteral("%1x%2+%3+%4")
            .arg(rect.width())
            .arg(rect.height())
            .arg(rect.x())
            .arg(rect.y())
            .toStdString();
    }

    QWidget window_;
    MessageBoxUi ui_;
};

TEST_P(MessageBoxSizeTest, EveryMessageOfTheTransactionsShowsItsWholeText) {
    const std::vector<BoxCase> cases = TransactionMessages();
    ASSERT_GE(cases.size(), 12U);
    for (const BoxCase& box : cases) {
        Check(box);
    }
}

TEST_P(MessageBoxSizeTest, EveryOtherMessageAndQuestionShowsItsWholeTextAndLongWordsWhole) {
    for (const BoxCase& box : OtherMessages()) {
        Check(box);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, MessageBoxSizeTest, testing::Values("", "en"),
                         [](const testing::TestParamInfo<const char*>& language) {
                             return std::string(*language.param == '\0' ? "Own" : language.param);
                         });

}  // namespace
}  // namespace mzr::gui
