// MZR-A01 through the main window, offscreen, against a virtual relay on a pseudo-terminal:
// the Status page's trend of its measurement with the CSV export, and the activity log of a
// verified download, an upload, a remote reset and a fault clear, in its dock and its file.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <regex>
#include <sstream>

#include "connected_frame.h"
#include "gui/app/activity_log_dock.h"
#include "gui/app/activity_recording.h"
#include "gui/app/main_frame.h"
#include "gui/pages/relay_view.h"
#include "gui/pages/status_page.h"
#include "gui/pages/trend_view.h"
#include "gui_fixture.h"
#include "sim/pty_relay.h"
#include "store/registry_keys.h"
#include "support/a01_relay.h"
#include "support/event_wait.h"

namespace mzr::gui {
namespace {

using C = app::CommandId;
using namespace std::chrono_literals;

sim::RelayProfile A01Profile() {
    sim::RelayProfile profile = test::A01Profile();
    profile.version = "4.20";
    return profile;
}

std::string TextOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

class TrendAndLogTest : public GuiFixture {
  protected:
    void SetUp() override {
        // The log goes into this test's own data folder.
        qputenv("XDG_DATA_HOME", folder_.filePath(QStringLiteral("data")).toLocal8Bit());
        ASSERT_NO_FATAL_FAILURE(
            OpenFrameConnectedToA01(frame_, relay_, session_, settings_, ui_, comm_));
    }
    CStatusPage& Status() { return *frame_->relayView()->statusPage(); }
    TrendPanel& Trend() { return *Status().trendPanel(); }
    void ShowPage(int index) { frame_->relayView()->sheet()->setCurrentIndex(index); }
    QString LogPath() const {
        return folder_.filePath(QStringLiteral("data/Quenwal Co./SetMZRSeries/activity.log"));
    }

    sim::PtyRelay relay_{A01Profile()};
    std::unique_ptr<CMainFrame> frame_;
};

// Each measurement reply is a sample; the line below the plot says when the last good poll
// was; the export writes the header and a row per sample, and a file that cannot be written
// is said.
TEST_F(TrendAndLogTest, TheStatusPageTrendsItsMeasurementAndExportsItAsCsv) {
    const std::uint16_t first[] = {1234};
    relay_.SetMeasurements(first);
    EXPECT_FALSE(Trend().exportButton()->isEnabled()) << "nothing to export yet";
    EXPECT_EQ(Trend().lastPollLine()->text(), "No readings yet.");
    ASSERT_EQ(Trend().columnChoice()->count(), 1);
    EXPECT_EQ(Trend().columnChoice()->itemText(0), "Ip (kA)");

    ShowPage(1);
    const auto& samples = Status().pageModel().Trend().Samples();
    ASSERT_TRUE(test::WaitUntil([&] { return samples.size() == 1; }, 6s));
    const std::uint16_t second[] = {2500};
    relay_.SetMeasurements(second);
    ASSERT_TRUE(test::WaitUntil([&] { return samples.size() == 2; }, 6s));
    EXPECT_EQ(samples[0].numbers, std::vector<std::string>{"1.234"});
    EXPECT_EQ(samples[1].numbers, std::vector<std::string>{"2.500"});
    EXPECT_TRUE(std::regex_match(Trend().lastPollLine()->text().toStdString(),
                                 std::regex(R"(Last good poll: \d\d:\d\d:\d\d)")))
        << Trend().lastPollLine()->text().toStdString();
    EXPECT_TRUE(Trend().exportButton()->isEnabled());
    Trend().resize(400, 300);
    EXPECT_FALSE(Trend().plot()->grab().isNull());

    const QString path = folder_.filePath(QStringLiteral("trend.csv"));
    QString suggested;
    Trend().SetFileChooser([&](const QString& name, const QString& filter) {
        suggested = name;
        EXPECT_EQ(filter, "CSV files (*.csv)");
        return path;
    });
    ASSERT_TRUE(Trend().ExportCsv());
    EXPECT_TRUE(std::regex_match(suggested.toStdString(),
                                 std::regex(R"(MZR-A01 trend \d{4}-\d\d-\d\d \d\d-\d\d\.csv)")))
        << suggested.toStdString();
    const std::string time = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)";
    EXPECT_TRUE(std::regex_match(TextOf(path), std::regex("time,Ip \\(kA\\)\r\n" + time +
                                                          ",1\\.234\r\n" + time + ",2\\.500\r\n")))
        << TextOf(path);

    Trend().SetFileChooser([this](const QString&, const QString&) { return folder_.path(); });
    EXPECT_FALSE(Trend().ExportCsv());
    ASSERT_EQ(ui_.messages().size(), 1U);
    EXPECT_EQ(ui_.messages()[0].text, "The trend was not exported.");
    EXPECT_NE(ui_.messages()[0].detail.find("not a regular file"), std::string::npos)
        << ui_.messages()[0].detail;
}

// What an engineer attaches to the commissioning record: each check and command with its
// time, port, address, model, file and result, in the dock (which the View menu shows) and
// appended to the file in the user's data folder.
TEST_F(TrendAndLogTest, TheActivityLogRecordsEachCheckAndCommandInItsDockAndFile) {
    settings_.WriteValue(store::kVerifyKey, store::kVerifyAfterDownloadValue, 1);
    ui_.QueueAnswer(true);
    frame_->action(C::kDownload)->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return ui_.messages().size() == 2; }, 10s));
    EXPECT_EQ(ui_.messages()[1].caption, "Verify");
    frame_->action(C::kUpload)->trigger();
    const app::ActivityLog& log = frame_->activityRecording().log();
    ASSERT_TRUE(test::WaitUntil([&] { return log.Records().size() == 5; }, 10s));

    ShowPage(1);
    ASSERT_TRUE(
        test::WaitUntil([&] { return !Status().pageModel().Trend().Samples().empty(); }, 6s));
    ASSERT_TRUE(test::WaitUntil([&] { return !Status().transaction().IsBusy(); }));
    ui_.Clear();
    Status().resetButton()->click();
    ASSERT_TRUE(test::WaitUntil([&] { return !ui_.messages().empty(); }, 5s));
    ASSERT_TRUE(test::WaitUntil([&] { return !Status().transaction().IsBusy(); }));
    ui_.QueueAnswer(true);
    Status().clearButton()->click();
    ASSERT_TRUE(test::WaitUntil([&] { return log.Records().size() == 9; }, 10s));

    std::vector<std::string> events;
    for (const app::ActivityRecord& record : log.Records()) {
        events.emplace_back(app::ActivityKindName(record.kind));
        EXPECT_TRUE(record.success) << events.back() << ": " << record.result;
        EXPECT_EQ(record.place.port, relay_.DevicePath());
        EXPECT_EQ(record.place.address, 1);
        EXPECT_EQ(record.place.model, "MZR-A01");
    }
    EXPECT_EQ(events, (std::vector<std::string>{"device check", "download", "verify",
                                                "device check", "upload", "device check",
                                                "remote reset", "fault clear", "fault read"}));
    EXPECT_EQ(log.Records()[0].result, "ok: MZR-A01 firmware 4.20");

    // The file: the header, then the same nine lines.
    const std::string text = TextOf(LogPath());
    ASSERT_EQ(text.rfind("# time\tevent\tport\taddress\tmodel\tfile\tresult\n", 0), 0U) << text;
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 10U) << text;
    EXPECT_TRUE(
        std::regex_match(lines[2], std::regex(R"(\d{4}-\S+[+-]\d\d:\d\d\tdownload\t)" +
                                              relay_.DevicePath() + R"(\t1\tMZR-A01\t[^\t]*\tok)")))
        << lines[2];

    // The dock: hidden at first, shown from the View menu, a row per record.
    ActivityLogDock* dock = frame_->activityLogDock();
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->isVisible());
    QAction* toggle = dock->toggleViewAction();
    EXPECT_EQ(toggle->text(), "Activity log(&A)");
    frame_->show();
    toggle->trigger();
    EXPECT_TRUE(dock->isVisible());
    ASSERT_EQ(dock->table()->rowCount(), 9);
    EXPECT_EQ(dock->table()->item(1, 1)->text(), "download");
    EXPECT_EQ(dock->table()->item(1, 2)->text().toStdString(), relay_.DevicePath());
    EXPECT_EQ(dock->table()->horizontalHeaderItem(6)->text(), "Result");
    EXPECT_EQ(dock->fileLine()->text(), "Kept in " + QDir::toNativeSeparators(LogPath()));
}

}  // namespace
}  // namespace mzr::gui

namespace mzr::gui {
namespace {

// The trend box sits beside the lamps: with it every model's Status page still fits the width
// of a 1280-pixel screen (the window's frame and the sheet's margins aside).
TEST_F(TrendAndLogTest, EveryStatusPageWithItsTrendFitsA1280PixelWidth) {
    for (int type = 1; type <= 17; ++type) {
        session_.SetRelayType(type);
        ASSERT_NE(frame_->relayView(), nullptr) << type;
        const int width = Status().minimumSizeHint().width();
        EXPECT_LE(width, 1200) << "type " << type;  // about 880 for each model today
    }
}

}  // namespace
}  // namespace mzr::gui
