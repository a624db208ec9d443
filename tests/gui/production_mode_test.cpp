// The production mode end to end: "Auto" on in a temporary store, the stored device a virtual
// relay on a pseudo-terminal, and a bare file name on the command line in the working folder.
// The relay must hold the file's registers and the program end with 18; every other outcome
// shows its message, sends nothing it should not and leaves the program open.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include "app/relay_line_sizes.h"
#include "doc/settings_file.h"
#include "gui/app/activity_log_dock.h"
#include "gui/app/activity_recording.h"
#include "gui/app/main_frame.h"
#include "gui/app/set_mzr_series_app.h"
#include "gui/app/set_mzr_series_doc.h"
#include "gui/comm/port_connection.h"
#include "gui_fixture.h"
#include "models/model_catalogue.h"
#include "pages/setting_page_model.h"
#include "sim/pty_relay.h"
#include "store/registry_keys.h"
#include "support/event_wait.h"

namespace mzr::gui {
namespace {

using namespace std::chrono_literals;

sim::RelayProfile A01Profile() {
    const auto sizes = *app::FindRelayLineSizes(1);
    sim::RelayProfile profile;
    profile.model = std::string(sizes.identity);
    profile.modelChars = static_cast<std::size_t>(sizes.modelChars);
    profile.registerCount = static_cast<std::uint16_t>(sizes.registerCount);
    return profile;
}

// The registers of tests/data/mzr-a01.mzr as the Setting page encodes them. Three worked out
// by hand from the file: Time OCR pickup 6.5 A x 10 = 65 (register 4001), CT 400 (4008) and
// Modbus address 17 (the last).
std::vector<std::uint16_t> CorpusA01Block() {
    const models::ModelDescription& a01 = models::MzrA01Description();
    ui::ScriptedUserInterface quiet;
    pages::ReportFields fields;
    const bool loading = false;
    pages::SettingPageModel page(a01, fields, quiet, loading);
    page.OnInitDialog();
    std::vector<std::uint8_t> bytes;
    QFile file(QStringLiteral(MZR_TEST_DATA_DIR "/mzr-a01.mzr"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    bytes.assign(raw.begin(), raw.end());
    const auto document = std::get<doc::SettingsDocument>(doc::ReadSettingsFile(bytes));
    page.LoadRecord(document.record);
    std::vector<std::uint16_t> block = page.EncodeSettings();
    EXPECT_EQ(block.at(1), 65);
    EXPECT_EQ(block.at(8), 400);
    EXPECT_EQ(block.back(), 17);
    return block;
}

class ProductionModeTest : public GuiFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(relay_.Start()) << relay_.Error();
        settings_.WriteText(store::kCommKey, store::kDeviceValue, relay_.DevicePath());
        settings_.WriteValue(store::kAutoTestKey, store::kAutoValue, 1);
        // The file in a folder of its own, which becomes the working folder.
        ASSERT_TRUE(work_.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(MZR_TEST_DATA_DIR "/mzr-a01.mzr"),
                                work_.filePath(QStringLiteral("plant.mzr"))));
        previousFolder_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(work_.path()));
    }
    void TearDown() override {
        app_.reset();
        QDir::setCurrent(previousFolder_);
    }

    CSetMZRSeriesApp& Start(const std::vector<std::string>& arguments) {
        app_ = std::make_unique<CSetMZRSeriesApp>(settings_, ui_, comm_);
        app_->SetQuit([this](int exitCode) { exitCodes_.push_back(exitCode); });
        EXPECT_TRUE(app_->InitInstance(arguments));
        return *app_;
    }
    // The message the run ends in, waited for with a bound.
    std::string FirstMessage() {
        EXPECT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }, 10s));
        return ui_.messages().empty() ? std::string() : ui_.messages().front().text;
    }

    sim::PtyRelay relay_{A01Profile()};
    QTemporaryDir work_;
    QString previousFolder_;
    std::unique_ptr<CSetMZRSeriesApp> app_;
    std::vector<int> exitCodes_;
};

TEST_F(ProductionModeTest, ABareFileNameIsDownloadedWithoutAskingAndEndsWith18) {
    CSetMZRSeriesApp& app = Start({"plant.mzr"});
    ASSERT_TRUE(test::WaitUntil([&] { return !exitCodes_.empty(); }, 10s));
    EXPECT_EQ(exitCodes_, std::vector<int>{18});
    EXPECT_EQ(relay_.DownloadBlock(), CorpusA01Block());
    EXPECT_TRUE(ui_.questions().empty()) << "no confirmation";
    EXPECT_TRUE(ui_.messages().empty());
    EXPECT_EQ(app.IsAutoDownloadStarted(), 1);
    EXPECT_EQ(app.mainFrame()->chrome().paneText(2), "port close")
        << "the pane is Connect's, not this";
    EXPECT_EQ(app.document()->pathName(), work_.filePath(QStringLiteral("plant.mzr")));
    // Nor does it keep an activity log, in the window or in a file.
    EXPECT_TRUE(app.mainFrame()->activityRecording().log().Records().empty());
    EXPECT_FALSE(
        QFile::exists(QString::fromStdString(app.mainFrame()->activityRecording().filePath())));
    EXPECT_FALSE(app.mainFrame()->activityLogDock()->isVisible());
}

// The stored device "virtual": the program's own relay plays the file's model and takes the
// file, reached by its pseudo-terminal or, as on Windows, through its loopback listener.
TEST_F(ProductionModeTest, TheBuiltInVirtualRelayTakesTheFileEitherWayItIsReached) {
    settings_.WriteText(store::kCommKey, store::kDeviceValue, store::kVirtualDevice);
    for (const VirtualRelayLink link :
         {VirtualRelayLink::kDevice, VirtualRelayLink::kLoopbackListener}) {
        SCOPED_TRACE(link == VirtualRelayLink::kDevice ? "pseudo-terminal" : "loopback listener");
        exitCodes_.clear();
        app_ = std::make_unique<CSetMZRSeriesApp>(settings_, ui_, comm_);
        app_->SetQuit([this](int exitCode) { exitCodes_.push_back(exitCode); });
        app_->SetStartupHook([this, link](CMainFrame& frame, const app::StartupPlan& plan) {
            frame.connection().portConnection().SetVirtualRelayLink(link);
            app_->RunStartupPlan(plan);
        });
        ASSERT_TRUE(app_->InitInstance({"plant.mzr"}));
        ASSERT_TRUE(test::WaitUntil([&] { return !exitCodes_.empty(); }, 10s));
        EXPECT_EQ(exitCodes_, std::vector<int>{18});
        EXPECT_TRUE(ui_.messages().empty());
        EXPECT_TRUE(ui_.questions().empty());
        const sim::PtyRelay* played =
            app_->mainFrame()->connection().portConnection().virtualRelay();
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(played->Profile().model, "MZR-A01");
        EXPECT_EQ(played->DownloadBlock(), CorpusA01Block());
        EXPECT_EQ(comm_.channel().DevicePath().rfind("tcp://127.0.0.1:", 0) == 0,
                  link == VirtualRelayLink::kLoopbackListener);
        EXPECT_EQ(relay_.RequestsReceived(), 0U) << "the stored device's relay is not used";
        app_.reset();
    }
}

TEST_F(ProductionModeTest, WithoutTheSwitchOrWithAPathTheFileOnlyOpens) {
    const struct {
        int autoValue;
        std::string argument;
    } cases[] = {{0, "plant.mzr"}, {1, "./plant.mzr"}};
    for (const auto& c : cases) {
        settings_.WriteValue(store::kAutoTestKey, store::kAutoValue, c.autoValue);
        CSetMZRSeriesApp& app = Start({c.argument});
        EXPECT_EQ(app.mainFrame()->session().relayType(), 1) << c.argument;
        EXPECT_EQ(app.mainFrame()->documentTitle(), "plant.mzr");
        test::RunEventsFor(300ms);
        EXPECT_EQ(relay_.RequestsReceived(), 0U) << c.argument;
        EXPECT_FALSE(comm_.channel().IsOpen());
        EXPECT_TRUE(exitCodes_.empty());
        EXPECT_EQ(app.IsAutoDownloadStarted(), 0);
    }
}

TEST_F(ProductionModeTest, ASilentRelayOrARefusalIsShownAndTheProgramStaysOpen) {
    relay_.SetFaultPlan(sim::FaultPlan::Silent());
    Start({"plant.mzr"});
    EXPECT_EQ(FirstMessage(), "Communication failure!   ");
    EXPECT_TRUE(exitCodes_.empty());
    EXPECT_EQ(app_->IsAutoDownloadStarted(), 1) << "it stays set for the run";

    // The relay answers the device check, then refuses the download as busy.
    ui_.Clear();
    app_.reset();
    relay_.SetFaultPlan({});
    relay_.SetObserver([this](const sim::PtyRelay::Exchange& exchange) {
        if (exchange.request.size() > 1 && exchange.request[1] == 0x03) {
            relay_.SetFaultPlan(sim::FaultPlan::Exception(6));
        }
    });
    Start({"plant.mzr"});
    EXPECT_EQ(FirstMessage(), "Communication error!\n\n06 : Slave device busy   ");
    EXPECT_TRUE(ui_.questions().empty());
    EXPECT_TRUE(exitCodes_.empty()) << "a refusal is not the relay taking the settings";
    relay_.SetObserver({});
}

// Exit code 18 tells the production line that the relay took the settings: a stray echo of
// a settings write, sent with the device check's reply, must not pass for that.
TEST_F(ProductionModeTest, AStrayEchoIsNotTheRelayTakingTheSettings) {
    relay_.SetFaultPlan(sim::FaultPlan::StrayAfter());
    relay_.SetObserver([this](const sim::PtyRelay::Exchange& exchange) {
        if (exchange.request.size() > 1 && exchange.request[1] == 0x03) {
            relay_.SetFaultPlan(sim::FaultPlan::Silent());
        }
    });
    Start({"plant.mzr"});
    EXPECT_EQ(FirstMessage(), "Download failure!   ");
    EXPECT_TRUE(exitCodes_.empty()) << "no echo of the write came";

    // The same stray, and then the relay's own echo of the write: that one ends the run.
    ui_.Clear();
    app_.reset();
    relay_.SetFaultPlan(sim::FaultPlan::StrayBefore());
    relay_.SetObserver([this](const sim::PtyRelay::Exchange& exchange) {
        if (exchange.request.size() > 1 && exchange.request[1] == 0x03) {
            relay_.SetFaultPlan({});
        }
    });
    Start({"plant.mzr"});
    ASSERT_TRUE(test::WaitUntil([&] { return !exitCodes_.empty(); }, 10s));
    EXPECT_EQ(exitCodes_, std::vector<int>{18});
    EXPECT_EQ(relay_.DownloadBlock(), CorpusA01Block());
    EXPECT_TRUE(ui_.messages().empty());
    relay_.SetObserver({});
}

TEST_F(ProductionModeTest, AFileThatFailsToOpenOrAPortThatFailsSendsNothing) {
    QFile truncated(work_.filePath(QStringLiteral("short.mzr")));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    truncated.write(QByteArray("\x01\x00\x00\x00\x07", 5));
    truncated.close();
    Start({"short.mzr"});
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Failed to open document.");
    test::RunEventsFor(300ms);
    EXPECT_EQ(relay_.RequestsReceived(), 0U);
    EXPECT_FALSE(comm_.channel().IsOpen());
    EXPECT_EQ(app_->IsAutoDownloadStarted(), 1);

    ui_.Clear();
    app_.reset();
    settings_.WriteText(store::kCommKey, store::kDeviceValue,
                        work_.filePath(QStringLiteral("no-such-tty")).toStdString());
    CSetMZRSeriesApp& app = Start({"plant.mzr"});
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Failed to open Comport!   ");
    EXPECT_EQ(ui_.messages()[0].caption, "COMPORT");
    EXPECT_EQ(app.mainFrame()->chrome().paneText(2), "port close");
    EXPECT_TRUE(exitCodes_.empty());
}

// The production mode asks nothing and shows what the form framework shows: a file with two
// settings outside their ranges stops at the first in the exchange's order, with the
// framework's message alone, and nothing is sent.
TEST_F(ProductionModeTest, ASettingOutsideItsRangeShowsTheFrameworksMessageAlone) {
    const models::ModelDescription& a01 = models::MzrA01Description();
    pages::SettingsRecord record = pages::SettingsRecord::Initial(a01);
    record.Set(*a01.FindField("tocrPickup"), 20.0);
    record.Set(*a01.FindField("iocrPickup"), std::int32_t{5});
    const std::vector<std::uint8_t> bytes = doc::WriteSettingsFile(a01, record, "");
    QFile file(work_.filePath(QStringLiteral("wrong.mzr")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    file.close();
    Start({"wrong.mzr"});
    // MZR-A01 exchanges the Inst. OCR pickup before the Time OCR one.
    EXPECT_EQ(FirstMessage(), "Please enter an integer between 10 and 90.");
    test::RunEventsFor(300ms);
    EXPECT_EQ(ui_.messages().size(), 1U);
    EXPECT_TRUE(ui_.questions().empty());
    EXPECT_EQ(relay_.RequestsReceived(), 0U);
    EXPECT_TRUE(exitCodes_.empty());
}

// The built program itself: its exit code is the production line's answer.
TEST_F(ProductionModeTest, TheProgramExitsWith18) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    platform::IniSettingsStore store(
        home.filePath(QStringLiteral("Quenwal Co./SetMZRSeries.conf")).toStdString());
    store.WriteText(store::kCommKey, store::kDeviceValue, relay_.DevicePath());
    store.WriteValue(store::kAutoTestKey, store::kAutoValue, 1);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(work_.path());
    program.start(QStringLiteral(MZR_SETMZR_PATH), {QStringLiteral("plant.mzr")});
    ASSERT_TRUE(program.waitForStarted(5000));
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished(2000);
        FAIL() << "setmzr did not end: " << program.readAllStandardError().toStdString();
    }
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 18) << program.readAllStandardError().toStdString();
    EXPECT_EQ(relay_.DownloadBlock(), CorpusA01Block());
}

// The stored address would go out as its low byte (70000 to relay 112): the production mode
// says so as a port that does not open, sends nothing and stays open.
TEST_F(ProductionModeTest, AStoredSlaveAddressOutsideItsRangeSendsNothing) {
    settings_.WriteValue(store::kCommKey, store::kSlaveAddressValue, 70000);
    Start({"plant.mzr"});
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "Failed to open Comport!   ");
    EXPECT_NE(ui_.messages()[0].detail.find("the stored slave address is 70000"), std::string::npos)
        << ui_.messages()[0].detail;
    test::RunEventsFor(300ms);
    EXPECT_EQ(relay_.RequestsReceived(), 0U);
    EXPECT_FALSE(comm_.channel().IsOpen());
    EXPECT_TRUE(exitCodes_.empty());
}

}  // namespace
}  // namespace mzr::gui
