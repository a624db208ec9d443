// The window program's commissioning aids offscreen: "Compare with file..." and "Compare with
// relay" list the differences under the Setting page's groups, "Verify after download" reads
// the relay back after its echo, and the port dialog's "Search..." finds a relay on a real
// pseudo-terminal and fills in its address.
#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <regex>

#include "doc/settings_file.h"
#include "gui/app/compare_dialog.h"
#include "gui/app/dlg_relay_sel.h"
#include "gui/app/download_verifier.h"
#include "gui/app/main_frame.h"
#include "gui/app/set_mzr_series_doc.h"
#include "gui/comm/port_dlg.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/setting_page.h"
#include "gui_fixture.h"
#include "models/model_catalogue.h"
#include "pages/settings_encoding.h"
#include "sim/pty_relay.h"
#include "store/registry_keys.h"
#include "support/a01_relay.h"
#include "support/event_wait.h"
#include "support/pseudo_terminal.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;
using test::A01Profile;

// Each row of the dialog as "group | label | ours | theirs".
QStringList Rows(const CCompareDialog& dialog) {
    QStringList rows;
    const QTreeWidget* tree = dialog.differenceTree();
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem* group = tree->topLevelItem(g);
        for (int r = 0; r < group->childCount(); ++r) {
            const QTreeWidgetItem* row = group->child(r);
            rows << group->text(0) + " | " + row->text(0).trimmed() + " | " + row->text(1) + " | " +
                        row->text(2);
        }
    }
    return rows;
}

class CommissioningGuiTest : public GuiFixture {
  protected:
    // The main window with MZR-A01 chosen; its Setting page is the active one.
    CMainFrame& FrameWithA01() {
        frame_ = std::make_unique<CMainFrame>(session_, settings_, ui_, comm_);
        frame_->SetDialogRunner([](QDialog& dialog) {
            auto& selection = dynamic_cast<CDlgRelaySel&>(dialog);
            selection.radioButton(1)->click();
            selection.accept();
            return selection.result();
        });
        frame_->session().SelectRelay();
        // From now on every dialog is the compare dialog: its rows are kept.
        frame_->SetDialogRunner([this](QDialog& dialog) {
            auto* compare = dynamic_cast<CCompareDialog*>(&dialog);
            shownRows_ = compare != nullptr ? Rows(*compare) : QStringList{"not a compare"};
            ++dialogsShown_;
            return int{QDialog::Rejected};
        });
        return *frame_;
    }

    std::unique_ptr<CMainFrame> frame_;
    QStringList shownRows_;
    int dialogsShown_ = 0;
};

TEST_F(CommissioningGuiTest, CompareWithFileListsTheDifferencesUnderTheirGroups) {
    CMainFrame& frame = FrameWithA01();
    const models::ModelDescription& a01 = models::MzrA01Description();
    pages::SettingsRecord record = pages::SettingsRecord::Initial(a01);
    record.Set(*a01.FindField("tocrPickup"), 7.3);
    record.Set(*a01.FindField("tsReset[2]"), std::int32_t{1});
    const QString path = folder_.filePath(QStringLiteral("other.mzr"));
    {
        const auto bytes = doc::WriteSettingsFile(a01, record, "");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    frame.SetCompareFileChooser([&](const QString& filter, const QString&) {
        EXPECT_EQ(filter, "Set MZR Series Files (*.mzr)");
        return path;
    });
    frame.UpdateCommandUi();
    ASSERT_TRUE(frame.action(C::kCompareWithFile)->isEnabled());
    frame.action(C::kCompareWithFile)->trigger();
    EXPECT_EQ(dialogsShown_, 1);
    EXPECT_EQ(shownRows_,
              (QStringList{"Time OCR | Pickup | 5.0 A | 7.3 A", "T/S 2 | Reset | Self | Manual"}));
    EXPECT_TRUE(ui_.messages().empty());

    // A file of another model is said, not compared.
    const QString e01 = folder_.filePath(QStringLiteral("e01.mzr"));
    {
        const auto bytes =
            doc::WriteSettingsFile(models::MzrE01Description(),
                                   pages::SettingsRecord::Initial(models::MzrE01Description()), "");
        QFile file(e01);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    frame.SetCompareFileChooser([&](const QString&, const QString&) { return e01; });
    frame.action(C::kCompareWithFile)->trigger();
    EXPECT_EQ(dialogsShown_, 1);
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_NE(ui_.messages()[0].text.find("holds MZR-E01 settings"), std::string::npos);
}

TEST_F(CommissioningGuiTest, CompareWithRelayReadsTheRelayAndLeavesThePageAsItWas) {
    sim::PtyRelay relay(A01Profile(1));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    // The relay holds the initial settings but for the pickup, register 1: 64 is 6.4 A.
    std::vector<std::uint16_t> block = pages::EncodeSettings(
        models::MzrA01Description(), pages::SettingsRecord::Initial(models::MzrA01Description()));
    block[1] = 64;
    relay.WithImage([&](sim::RegisterImage& image) { return image.WriteDownloadBlock(block); });
    settings_.WriteText(store::kCommKey, store::kDeviceValue, relay.DevicePath());
    CMainFrame& frame = FrameWithA01();
    frame.connection().OnConnect();
    frame.UpdateCommandUi();
    ASSERT_TRUE(frame.action(C::kCompareWithRelay)->isEnabled());
    const pages::SettingsRecord before = frame.relayView()->settingPage()->pageModel().Record();

    frame.action(C::kCompareWithRelay)->trigger();
    EXPECT_EQ(dialogsShown_, 1) << (ui_.messages().empty() ? "" : ui_.messages()[0].text);
    EXPECT_EQ(shownRows_, QStringList{"Time OCR | Pickup | 5.0 A | 6.4 A"});
    EXPECT_EQ(frame.relayView()->settingPage()->pageModel().Record(), before);
    frame.connection().OnDisconnect();
}

// The choice is stored and off until the user turns it on; on, a download is read back, and a
// relay that keeps another pickup (register 1: 99, 9.9 A) than written is told.
TEST_F(CommissioningGuiTest, VerifyAfterDownloadReadsBackAndTellsWhatTheRelayKeeps) {
    sim::PtyRelay relay(A01Profile(1), sim::FaultPlan::KeepsOther(1, 99));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    settings_.WriteText(store::kCommKey, store::kDeviceValue, relay.DevicePath());
    CMainFrame& frame = FrameWithA01();
    QAction* verify = frame.action(C::kVerifyAfterDownload);
    ASSERT_TRUE(verify->isCheckable());
    EXPECT_FALSE(verify->isChecked());
    verify->setChecked(true);
    EXPECT_EQ(settings_.ReadValue(store::kVerifyKey, store::kVerifyAfterDownloadValue, 0), 1);
    frame.connection().OnConnect();

    const auto verifyMessage = [&]() -> const ui::Message* {
        for (const ui::Message& message : ui_.messages()) {
            if (message.caption == "Verify") {
                return &message;
            }
        }
        return nullptr;
    };
    ui_.QueueAnswer(true);
    frame.transfers().OnDownload();
    ASSERT_TRUE(test::WaitUntil([&] { return verifyMessage() != nullptr; }));
    EXPECT_EQ(ui_.messages().front().text, "Download Success!   ");
    EXPECT_EQ(verifyMessage()->icon, ui::MessageIcon::kStop);
    EXPECT_NE(verifyMessage()->text.find("Time OCR / Pickup: 5.0 A -> 9.9 A"), std::string::npos)
        << verifyMessage()->text;

    // The relay takes what it is given again: verified, with an as-left record.
    relay.SetFaultPlan({});
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("records")));
    frame.transfers().downloadVerifier().SetRecordFolder(
        folder_.filePath(QStringLiteral("records")).toStdString());
    ui_.Clear();
    ui_.QueueAnswer(true);
    frame.transfers().OnDownload();
    ASSERT_TRUE(test::WaitUntil([&] { return verifyMessage() != nullptr; }));
    EXPECT_EQ(verifyMessage()->icon, ui::MessageIcon::kInformation);
    EXPECT_EQ(
        verifyMessage()->text.rfind("Verified: the relay reads back the settings written.", 0), 0U)
        << verifyMessage()->text;
    EXPECT_EQ(QDir(folder_.filePath(QStringLiteral("records"))).entryList(QDir::Files).size(), 1);
    frame.connection().OnDisconnect();
}

// The as-left record names the file the settings came from and carries its SHA-256 while the
// document holds exactly that file, also after the Status page was visited (its return
// redisplays the Setting page); a value typed since is told, and the hash left out.
TEST_F(CommissioningGuiTest, TheAsLeftRecordCarriesTheFilesHashWhileTheDocumentHoldsIt) {
    sim::PtyRelay relay(A01Profile(1));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    settings_.WriteText(store::kCommKey, store::kDeviceValue, relay.DevicePath());
    CMainFrame& frame = FrameWithA01();
    const QString path = folder_.filePath(QStringLiteral("plant.mzr"));
    frame.SetSaveFileChooser([&](const QString&, const QString&, const QString&) { return path; });
    CSetMZRSeriesDoc document(session_, frame, ui_);
    frame.action(C::kSaveAs)->trigger();
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::string hash =
        QCryptographicHash::hash(saved.readAll(), QCryptographicHash::Sha256).toHex().toStdString();

    const QString records = folder_.filePath(QStringLiteral("records"));
    ASSERT_TRUE(QDir().mkpath(records));
    frame.transfers().downloadVerifier().SetEnabled(true);
    frame.transfers().downloadVerifier().SetRecordFolder(records.toStdString());
    frame.connection().OnConnect();
    // The record of the next download, once its "Verify" message has been shown.
    const auto downloadRecord = [&]() -> std::string {
        ui_.Clear();
        ui_.QueueAnswer(true);
        frame.transfers().OnDownload();
        const bool verified = test::WaitUntil(
            [&] { return !ui_.messages().empty() && ui_.messages().back().caption == "Verify"; });
        EXPECT_TRUE(verified);
        QDir folder(records);
        const QStringList files = folder.entryList(QDir::Files, QDir::Time);
        if (!verified || files.isEmpty()) {
            return {};
        }
        QFile file(folder.filePath(files.front()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string text = file.readAll().toStdString();
        EXPECT_TRUE(file.remove());
        return text;
    };

    frame.relayView()->sheet()->setCurrentIndex(1);
    ASSERT_TRUE(test::WaitUntil([&] { return relay.RequestsDone() >= 2; }));
    frame.relayView()->sheet()->setCurrentIndex(0);
    EXPECT_FALSE(document.IsModified());
    std::string record = downloadRecord();
    EXPECT_NE(record.find("settings file: plant.mzr\n"), std::string::npos) << record;
    EXPECT_NE(record.find("settings file SHA-256: " + hash + "\n"), std::string::npos) << record;

    QLineEdit* pickup = frame.relayView()->settingPage()->findChild<QLineEdit*>("tocrPickup");
    pickup->selectAll();
    QTest::keyClicks(pickup, QStringLiteral("7.3"));
    record = downloadRecord();
    EXPECT_NE(record.find("settings file: plant.mzr (changed since it was saved)\n"),
              std::string::npos)
        << record;
    EXPECT_EQ(record.find(hash), std::string::npos) << record;
    frame.connection().OnDisconnect();
}

// The download's question says when the page's settings would move the relay to another
// address or baud rate; declined, nothing is written.
TEST_F(CommissioningGuiTest, TheDownloadQuestionSaysWhenTheRelayWouldMove) {
    sim::PtyRelay relay(A01Profile(1));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    settings_.WriteText(store::kCommKey, store::kDeviceValue, relay.DevicePath());
    CMainFrame& frame = FrameWithA01();
    frame.connection().OnConnect();
    const auto question = [&]() -> std::string {
        ui_.Clear();
        ui_.QueueAnswer(false);
        frame.transfers().OnDownload();
        if (!test::WaitUntil([&] { return !ui_.questions().empty(); })) {
            return "no question";
        }
        return ui_.questions().front().text;
    };
    EXPECT_EQ(question(), "정정치를 변경하시겠습니까?");

    const models::ModelDescription& a01 = models::MzrA01Description();
    pages::SettingPageModel& page = frame.relayView()->settingPage()->pageModel();
    page.OnEditChanged(*a01.FindField("modbusAddress"), "3");
    page.OnSelectionChanged(*a01.FindField("baudRate"), 5);
    EXPECT_EQ(question(),
              "정정치를 변경하시겠습니까?\n\n"
              "the relay will answer at address 3 after this download\n"
              "the relay will talk at 9600 bps; this line stays at 19200 bps");
    EXPECT_EQ(relay.DownloadBlock(), std::vector<std::uint16_t>(26, 0)) << "declined";

    // A verified download whose record folder is not there is not started at all.
    frame.action(C::kVerifyAfterDownload)->setChecked(true);
    const std::string missing = folder_.filePath(QStringLiteral("missing")).toStdString();
    frame.transfers().downloadVerifier().SetRecordFolder(missing);
    ui_.Clear();
    const std::size_t requests = relay.RequestsReceived();
    frame.transfers().OnDownload();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text,
              "Nothing was sent: the record folder " + missing + " does not exist.");
    EXPECT_TRUE(ui_.questions().empty());
    EXPECT_EQ(relay.RequestsReceived(), requests);
    frame.connection().OnDisconnect();
}

// Each transaction reads the stored address again: one stored after Connect that is not an
// address (256 would reach every relay on the line) is refused as Connect refuses it, and
// nothing is sent; the window stays usable.
TEST_F(CommissioningGuiTest, AnAddressStoredAfterConnectIsCheckedByEachTransaction) {
    sim::PtyRelay relay(A01Profile(1));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    settings_.WriteText(store::kCommKey, store::kDeviceValue, relay.DevicePath());
    CMainFrame& frame = FrameWithA01();
    frame.connection().OnConnect();
    ASSERT_TRUE(comm_.channel().IsOpen());
    settings_.WriteValue(store::kCommKey, store::kSlaveAddressValue, 256);
    ui_.Clear();
    frame.transfers().OnUpload();
    test::RunEventsFor(std::chrono::milliseconds(300));
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text,
              "Nothing was sent: the stored slave address is 256 (COMM/Slave Address); a slave "
              "address is 1..254. Enter the relay's address under 포트설정 (Port settings).");
    EXPECT_EQ(relay.RequestsReceived(), 0U);
    EXPECT_FALSE(frame.mouseCapture().IsHeld());

    settings_.WriteValue(store::kCommKey, store::kSlaveAddressValue, 1);
    ui_.Clear();
    frame.transfers().OnUpload();
    EXPECT_TRUE(test::WaitUntil([&] { return relay.RequestsReceived() >= 2U; }))
        << "the device check and the upload";
    frame.connection().OnDisconnect();
}

TEST_F(CommissioningGuiTest, SearchFindsTheRelayOnThePortAndFillsInItsAddress) {
    sim::PtyRelay relay(A01Profile(9));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    CPortDlg dialog(settings_, ui_, {});
    dialog.portList()->setEditText(QString::fromStdString(relay.DevicePath()));
    dialog.searchButton()->click();
    EXPECT_TRUE(ui_.messages().empty()) << ui_.messages()[0].text;
    EXPECT_EQ(dialog.slaveAddressEdit()->text(), "9");
    EXPECT_EQ(dialog.searchResult()->text(), "MZR-A01 (2.10) at 9");

    // Nobody answered (a whole silent line takes 247 tries of 148 ms; the scan's own tests
    // cover it): the dialog says so and keeps the address.
    dialog.slaveAddressEdit()->setText("3");
    dialog.SetRelaySearcher([&](const app::PortChoice& port, QWidget*, QString&) {
        EXPECT_EQ(port.devicePath, relay.DevicePath());
        return std::optional<pages::FoundRelay>{};
    });
    dialog.searchButton()->click();
    EXPECT_EQ(dialog.slaveAddressEdit()->text(), "3");
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "No relay answered on this port at 19200 baud.");
}

// A relay that names itself with markup and escape sequences: its strings are shown as text,
// their control characters escaped.
TEST_F(CommissioningGuiTest, SearchShowsAForgedRelayNameAsEscapedText) {
    CPortDlg dialog(settings_, ui_, {});
    dialog.portList()->setEditText(QStringLiteral("/dev/ttyUSB0"));
    dialog.SetRelaySearcher([](const app::PortChoice&, QWidget*, QString&) {
        pages::FoundRelay found;
        found.address = 4;
        found.baud = 19200;
        found.model = "<b>\x1b]0;X\x07";
        found.firmware = "\x1b[8A";
        return std::optional<pages::FoundRelay>{found};
    });
    dialog.searchButton()->click();
    EXPECT_EQ(dialog.searchResult()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.searchResult()->text(), "<b>\\x1b]0;X\\x07 (\\x1b[8A) at 4");
}

// A search that does not reach its end says where it stopped instead of "No relay
// answered": the port going away under it (with the channel's reason), and Cancel.
TEST_F(CommissioningGuiTest, ASearchCutShortSaysWhereItStoppedAndWhy) {
    sim::PtyRelay relay(A01Profile(9), sim::FaultPlan::Silent());
    ASSERT_TRUE(relay.Start()) << relay.Error();
    CPortDlg dialog(settings_, ui_, {});
    dialog.portList()->setEditText(QString::fromStdString(relay.DevicePath()));
    dialog.slaveAddressEdit()->setText("3");

    QTimer::singleShot(400, &dialog, [&] {
        // As the user does: the dialog's own Cancel button.
        auto* progress = dialog.findChild<QProgressDialog*>();
        if (auto* cancel = progress != nullptr ? progress->findChild<QPushButton*>() : nullptr) {
            cancel->click();
        }
    });
    dialog.searchButton()->click();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_TRUE(std::regex_match(
        ui_.messages()[0].text,
        std::regex(
            R"(The search was cancelled at address \d+ of 247; no relay answered before it\.)")))
        << ui_.messages()[0].text;
    EXPECT_EQ(dialog.slaveAddressEdit()->text(), "3");

    // A line on which nobody answers, hung up under the search as a pulled adapter is.
    test::PseudoTerminal line;
    ASSERT_TRUE(line.IsValid());
    dialog.portList()->setEditText(QString::fromStdString(line.SlavePath()));
    ui_.Clear();
    QTimer::singleShot(400, &dialog, [&] {
        line.CloseMaster();
        line.CloseSlave();
    });
    dialog.searchButton()->click();
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_TRUE(std::regex_match(
        ui_.messages()[0].text,
        std::regex(R"(The search stopped at address \d+ of 247: The serial port .+ went away .+)")))
        << ui_.messages()[0].text;
    EXPECT_EQ(dialog.slaveAddressEdit()->text(), "3");
}

}  // namespace
}  // namespace mzr::gui
