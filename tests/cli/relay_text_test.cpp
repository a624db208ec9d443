// Text from a relay or a file on the terminal and in the as-left record: a relay that names
// itself or its firmware with escape sequences (a window title, the cursor moved up over the
// lines before) and a file whose report text holds them are shown escaped, never obeyed.
// The relays are virtual relays on pseudo-terminals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <string>
#include <vector>

#include "doc/settings_file.h"
#include "models/model_catalogue.h"
#include "pages/relay_link_settings.h"
#include "pages/settings_record.h"
#include "run.h"
#include "run_in_process.h"
#include "sim/pty_relay.h"
#include "support/a01_relay.h"
#include "user_settings_folder.h"

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;
using test::MovingA01Profile;

constexpr char kEscape = '\x1b';

bool HasRawControls(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\n') || byte == 0x7F) {
            return true;
        }
    }
    return text.find("\xc2\x9b") != std::string::npos;
}

class RelayTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settingsFolder_.emplace(dir_.path());
    }

    std::string WriteFile(const char* name, const std::string& reportText) const {
        const models::ModelDescription& model = models::MzrA01Description();
        const auto bytes =
            doc::WriteSettingsFile(model, pages::SettingsRecord::Initial(model), reportText);
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return dir_.filePath(name).toStdString();
    }

    QTemporaryDir dir_;
    std::optional<UserSettingsFolder> settingsFolder_;
};

TEST_F(RelayTextTest, IdentifyAndScanShowARelaysEscapeSequencesEscaped) {
    struct Case {
        const char* what;
        sim::FaultPlan forged;
        std::string shown;
        std::string json;
    };
    const std::vector<Case> cases = {
        {"a model that sets the window title", sim::FaultPlan::WrongModel("\x1b]0;X\x07"),
         "\\x1b]0;X\\x07 firmware 2.10", "{\"model\": \"\\u001b]0;X\\u0007\""},
        {"a firmware that moves the cursor up", sim::FaultPlan::WrongVersion("\x1b[8A"),
         "MZR-A01 firmware \\x1b[8A", "\"version\": \"\\u001b[8A\""},
        {"CSI as C1 in UTF-8, and a byte that is no UTF-8",
         sim::FaultPlan::WrongVersion("\xc2\x9b"
                                      "8\xff"),
         "MZR-A01 firmware \\u009b8\\xff", "\"version\": \"\\u009b8\\ufffd\""},
    };
    for (const Case& c : cases) {
        sim::PtyRelay relay(MovingA01Profile(), c.forged);
        ASSERT_TRUE(relay.Start()) << relay.Error();
        const Result identify = RunMzr({"identify", "--port", relay.DevicePath()});
        EXPECT_EQ(identify.code, kExitOk) << c.what << identify.err;
        EXPECT_EQ(identify.out, c.shown + "\n") << c.what;
        const Result json = RunMzr({"identify", "--port", relay.DevicePath(), "--json"});
        EXPECT_TRUE(Contains(json.out, c.json)) << c.what << json.out;
        const Result scan = RunMzr({"scan", "--port", relay.DevicePath(), "--addresses", "1"});
        EXPECT_EQ(scan.code, kExitOk) << c.what << scan.err;
        EXPECT_EQ(scan.out, "address 1, 19200 baud: " + c.shown + "\n") << c.what;
        for (const Result* result : {&identify, &json, &scan}) {
            EXPECT_FALSE(HasRawControls(result->out + result->err)) << c.what;
        }
    }
}

// The download checks the model, not the firmware: a relay of the right model with a firmware
// of "ESC [ 8 A" is written, verified and recorded, its firmware escaped in the record's line
// and in the report inside it, so that nothing can hide the SHA-256 line.
TEST_F(RelayTextTest, TheAsLeftRecordShowsTheRelaysFirmwareEscaped) {
    sim::PtyRelay relay(MovingA01Profile(), sim::FaultPlan::WrongVersion("\x1b[8A"));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    ASSERT_TRUE(QDir(dir_.path()).mkdir("records"));
    const Result download =
        RunMzr({"download", WriteFile("a.mzr", ""), "--port", relay.DevicePath(), "--yes",
                "--verify", "--record", dir_.filePath("records").toStdString()});
    EXPECT_EQ(download.code, kExitOk) << download.err;
    const QStringList names = QDir(dir_.filePath("records")).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 1);
    QFile record(dir_.filePath("records/" + names[0]));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const std::string text = record.readAll().toStdString();
    EXPECT_TRUE(Contains(text, "firmware: \\x1b[8A\n")) << text;
    EXPECT_TRUE(Contains(text, "MZR-A01 (ver \\x1b[8A)")) << text;
    EXPECT_TRUE(Contains(text, "\nsettings file SHA-256: ")) << text;
    EXPECT_EQ(text.find(kEscape), std::string::npos) << text;
}

// A file's stored report text keeps its lines (also CR LF ones); a lone CR, which would let a
// line print over itself, and escape sequences are escaped. --json escaped them already.
TEST_F(RelayTextTest, ShowPrintsAFilesReportTextWithItsControlsEscaped) {
    const std::string file = WriteFile("report.mzr", "line 1\r\nline 2\x1b[2J\nok\rforged\n");
    const Result show = RunMzr({"show", file});
    EXPECT_EQ(show.code, kExitOk) << show.err;
    EXPECT_TRUE(Contains(show.out, "report:\nline 1\r\nline 2\\x1b[2J\nok\\rforged\n")) << show.out;
    EXPECT_EQ(show.out.find(kEscape), std::string::npos);
    const Result json = RunMzr({"show", file, "--json"});
    EXPECT_TRUE(Contains(json.out, "\"report\": \"line 1\\r\\nline 2\\u001b[2J\\nok\\rforged\\n\""))
        << json.out;
}

}  // namespace
}  // namespace mzr::cli
