// A substation project in-process against virtual relays on real pseudo-terminals: relays on
// one shared line written in turn, each keeping its own address, two lines at once, the
// verified download with its as-left records and the compare of every relay, and every kind
// of project fault refused at its line before anything is sent.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "command_link.h"
#include "doc/settings_file.h"
#include "models/model_catalogue.h"
#include "pages/relay_link_settings.h"
#include "pages/settings_record.h"
#include "run.h"
#include "run_in_process.h"
#include "sim/pty_relay.h"
#include "sim/shared_line.h"
#include "support/a01_relay.h"
#include "user_settings_folder.h"

#include <unistd.h>

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;
using test::MovingA01Profile;

const models::ModelDescription& A01() {
    return models::MzrA01Description();
}

// One [[relay]] table.
std::string Relay(const std::string& name, const std::string& link, int address,
                  const std::string& settings = "f.mzr", const std::string& model = "MZR-A01") {
    return "[[relay]]\nname = \"" + name + "\"\nbay = \"Feeder\"\nmodel = \"" + model +
           "\"\nsettings = \"" + settings + "\"\nlink = \"" + link +
           "\"\naddress = " + std::to_string(address) + "\n";
}

class ProjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settingsFolder_.emplace(dir_.path());
        // Pickup 7.3 A; the file's own address setting is 1.
        pages::SettingsRecord record = pages::SettingsRecord::Initial(A01());
        ASSERT_TRUE(record.Set(*A01().FindField("tocrPickup"), 7.3));
        WriteBytes("f.mzr", doc::WriteSettingsFile(A01(), record, ""));
        WriteBytes("b01.mzr", doc::WriteSettingsFile(
                                  models::MzrB01Description(),
                                  pages::SettingsRecord::Initial(models::MzrB01Description()), ""));
    }

    void WriteBytes(const char* name, const std::vector<std::uint8_t>& bytes) const {
        QFile file(dir_.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }

    std::string WriteProject(const std::string& text, const char* name = "north.toml") const {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return dir_.filePath(name).toStdString();
    }

    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
    std::optional<UserSettingsFolder> settingsFolder_;
};

std::uint16_t AddressHeld(const sim::PtyRelay& relay) {
    return relay.DownloadBlock()[*pages::AddressRegisterOf(A01())];
}

// Three relays on one RS-485 line and one on a line of its own. The file says address 1:
// every relay is written with its own. The lone line's relay answers at once while each of
// the shared line's takes 300 ms: it ends before the shared line's first, so the two lines
// ran at the same time rather than one after the other (where links run on threads).
TEST_F(ProjectTest, RelaysOfALineInTurnEachAtItsOwnAddressAndTwoLinesAtOnce) {
    sim::PtyRelay first(MovingA01Profile(1), sim::FaultPlan::Delay(300));
    sim::PtyRelay second(MovingA01Profile(2), sim::FaultPlan::Delay(300));
    sim::PtyRelay third(MovingA01Profile(3), sim::FaultPlan::Delay(300));
    sim::SharedLine line;
    sim::PtyRelay alone(MovingA01Profile(1));
    ASSERT_TRUE(first.Start() && second.Start() && third.Start() && alone.Start());
    ASSERT_TRUE(line.Start({&first, &second, &third})) << line.Error();
    const std::string shared = line.DevicePath();
    const std::string project =
        WriteProject("substation = \"North\"\n" + Relay("F1", shared, 1) + Relay("F2", shared, 2) +
                     Relay("F3", shared, 3) + Relay("T1", alone.DevicePath(), 1));

    const Result download = RunMzr({"project", "download", project, "--yes"});
    EXPECT_EQ(download.code, kExitOk) << download.err;
    int address = 1;
    for (const sim::PtyRelay* relay : {&first, &second, &third}) {
        EXPECT_EQ(AddressHeld(*relay), address++);
        EXPECT_EQ(relay->DownloadBlock()[1], 73) << "the file's pickup, 7.3 A";
    }
    EXPECT_EQ(AddressHeld(alone), 1);
    // The Qt link (Windows') takes the lines in turn.
    if (CommandLinksRunOnThreads()) {
        EXPECT_LT(download.err.find("mzr project: T1: Download Success!"),
                  download.err.find("mzr project: F1: Download Success!"))
            << download.err;
    }
    // One table: a header and a row per relay in the project's order.
    const std::vector<std::string> starts = {"name  link", "F1    " + shared, "F2    " + shared,
                                             "F3    " + shared, "T1    " + alone.DevicePath()};
    std::size_t at = 0;
    for (const std::string& start : starts) {
        at = download.out.find(start, at);
        ASSERT_NE(at, std::string::npos) << start << "\n" << download.out;
    }
    EXPECT_TRUE(Contains(download.out, "MZR-A01  Download Success! (address setting 2)"))
        << download.out;

    // The compare is against what the download sent, the relay's own address included.
    const Result diff = RunMzr({"project", "diff", project, "--relay", "F2,T1"});
    EXPECT_EQ(diff.code, kExitOk) << diff.out << diff.err;
    EXPECT_TRUE(Contains(diff.out, "agrees with the file")) << diff.out;
    EXPECT_FALSE(Contains(diff.out, "F1 ")) << "only the relays asked for";
}

// A relay that keeps another value is found by the verify; the worst result is the exit code,
// in the table and in JSON.
TEST_F(ProjectTest, VerifyFindsTheRelayThatKeepsOtherValuesAndExitsWithTheWorst) {
    sim::PtyRelay good(MovingA01Profile(1));
    sim::PtyRelay keeps(MovingA01Profile(2), sim::FaultPlan::KeepsOther(1, 99));
    sim::SharedLine line;
    ASSERT_TRUE(good.Start() && keeps.Start());
    ASSERT_TRUE(line.Start({&good, &keeps})) << line.Error();
    const std::string project =
        WriteProject(Relay("F1", line.DevicePath(), 1) + Relay("F2", line.DevicePath(), 2));
    const Result verify = RunMzr({"project", "verify", project, "--yes"});
    EXPECT_EQ(verify.code, kExitVerifyFailed) << verify.err;
    EXPECT_TRUE(Contains(verify.out, "F2:\n  Time OCR / Pickup: 7.3 A -> 9.9 A\n")) << verify.out;

    const Result json = RunMzr({"project", "diff", project, "--json"});
    EXPECT_EQ(json.code, kExitSettingsDiffer) << json.err;
    EXPECT_TRUE(Contains(json.out, "{\"name\": \"F1\", \"bay\": \"Feeder\", \"link\": \"" +
                                       line.DevicePath() +
                                       "\", \"address\": 1, \"model\": \"MZR-A01\", \"settings\": "
                                       "\"f.mzr\", \"result\": \"agrees with the file\", "
                                       "\"code\": 0, \"seconds\": "))
        << json.out;
    EXPECT_TRUE(Contains(json.out, "\"differences\": [\"Time OCR / Pickup: 7.3 A -> 9.9 A\"]"))
        << json.out;
    EXPECT_TRUE(Contains(json.out, "], \"code\": 6, \"format\": 1}\n")) << json.out;
}

// verify --record keeps one as-left record per relay verified. F1 and F2 are one model at one
// address on two lines, so only the relay's name tells their records apart; F3 reads back
// otherwise and gets none. The table and JSON name each record written.
TEST_F(ProjectTest, VerifyKeepsAnAsLeftRecordOfEachRelayVerifiedNamedByTheRelay) {
    sim::PtyRelay first(MovingA01Profile(1));
    sim::PtyRelay second(MovingA01Profile(1));
    sim::PtyRelay keeps(MovingA01Profile(3), sim::FaultPlan::KeepsOther(1, 99));
    ASSERT_TRUE(first.Start() && second.Start() && keeps.Start());
    const std::string project =
        WriteProject(Relay("F1", first.DevicePath(), 1) + Relay("F2", second.DevicePath(), 1) +
                     Relay("F3", keeps.DevicePath(), 3));
    ASSERT_TRUE(QDir(dir_.path()).mkdir("records"));
    const std::string records = Path("records");

    const Result verify = RunMzr({"project", "verify", project, "--yes", "--record", records});
    EXPECT_EQ(verify.code, kExitVerifyFailed) << verify.err;
    const QStringList names = QDir(dir_.filePath("records")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 2) << names.join(" ").toStdString();
    const char* const relays[] = {"F1", "F2"};
    const sim::PtyRelay* const lines[] = {&first, &second};
    for (int k = 0; k < 2; ++k) {
        const std::string name = names[k].toStdString();
        EXPECT_TRUE(std::regex_match(
            name, std::regex(R"(\d{8}-\d{6}-)" + std::string(relays[k]) + R"(-MZR-A01-a1\.txt)")))
            << name;
        QFile record(dir_.filePath("records/" + names[k]));
        ASSERT_TRUE(record.open(QIODevice::ReadOnly));
        const std::string text = record.readAll().toStdString();
        EXPECT_TRUE(Contains(text, "port: " + lines[k]->DevicePath() +
                                       "\nproject relay: " + relays[k] + "\naddress: 1\n"))
            << text;
        EXPECT_TRUE(Contains(text, "settings file: " + Path("f.mzr") + "\n")) << text;
        EXPECT_TRUE(Contains(verify.out, "MZR-A01  verified, record " + records + "/" + name))
            << verify.out;
        EXPECT_TRUE(Contains(verify.err, std::string("mzr project: ") + relays[k] +
                                             ": as-left record written to " + records + "/" + name))
            << verify.err;
    }
    EXPECT_TRUE(Contains(verify.out, "MZR-A01  reads back 1 setting otherwise  ")) << verify.out;

    const Result json =
        RunMzr({"project", "verify", project, "--yes", "--record", records, "--json"});
    EXPECT_EQ(json.code, kExitVerifyFailed) << json.err;
    EXPECT_TRUE(std::regex_search(
        json.out, std::regex("\"result\": \"verified\", [^{]*\"record\": \"" + records +
                             R"(/\d{8}-\d{6}-F2-MZR-A01-a1(-2)?\.txt"\})")))
        << json.out;
    EXPECT_TRUE(Contains(json.out,
                         "\"differences\": [\"Time OCR / Pickup: 7.3 A -> 9.9 A\"], "
                         "\"record\": null}"))
        << json.out;
    EXPECT_EQ(QDir(dir_.filePath("records")).entryList(QDir::Files).size(), 4)
        << "none overwritten";
}

// The record folder is checked before anything is sent, and --record is for verify only.
TEST_F(ProjectTest, ARecordFolderThatCannotBeWrittenSendsNothing) {
    sim::PtyRelay relay(MovingA01Profile(1));
    ASSERT_TRUE(relay.Start());
    const std::string project = WriteProject(Relay("F1", relay.DevicePath(), 1));
    const std::string missing = Path("missing");
    const Result verify =
        RunMzr({"project", "verify", project, "--yes", "--record", missing, "--json"});
    EXPECT_EQ(verify.code, kExitBadInput);
    EXPECT_EQ(verify.err,
              "mzr project: the record folder " + missing + " does not exist; nothing was sent\n");
    EXPECT_TRUE(Contains(verify.out,
                         "\"errors\": [{\"line\": null, \"message\": \"the record "
                         "folder " +
                             missing +
                             " does not exist\"}], \"result\": \"nothing "
                             "was sent\""))
        << verify.out;
    for (const char* action : {"download", "diff"}) {
        const Result other = RunMzr({"project", action, project, "--yes", "--record", Path(".")});
        EXPECT_EQ(other.code, kExitUsage) << action;
        EXPECT_TRUE(Contains(other.err, "--record keeps the records of a verify")) << other.err;
    }
    EXPECT_EQ(relay.RequestsReceived(), 0U);
}

// A stop (Ctrl+C) lets the relay being written finish and starts no other; the table still
// comes, and the exit code says the run is partial.
TEST_F(ProjectTest, AStopFinishesTheRelayBeingWrittenAndStartsNoOther) {
    if (!CommandLinksRunOnThreads()) {
        GTEST_SKIP() << "the Qt link waits in the application's loop, on the thread that made it";
    }
    sim::PtyRelay first(MovingA01Profile(1), sim::FaultPlan::Delay(200));
    sim::PtyRelay second(MovingA01Profile(2));
    sim::SharedLine line;
    ASSERT_TRUE(first.Start() && second.Start());
    ASSERT_TRUE(line.Start({&first, &second})) << line.Error();
    const std::string project =
        WriteProject(Relay("F1", line.DevicePath(), 1) + Relay("F2", line.DevicePath(), 2));
    std::optional<Result> download;
    std::thread run([&] { download = RunMzr({"project", "download", project, "--yes"}); });
    ASSERT_TRUE(first.WaitForRequestsReceived(1, std::chrono::seconds(5)));
    ::kill(::getpid(), SIGINT);
    run.join();
    ASSERT_TRUE(download.has_value());
    EXPECT_EQ(download->code, kExitInterrupted) << download->err;
    EXPECT_TRUE(Contains(download->out, "Download Success! (address setting 1)")) << download->out;
    EXPECT_TRUE(Contains(download->out, "not started: stopped by SIGINT")) << download->out;
    const std::vector<std::uint16_t> untouched = second.DownloadBlock();
    EXPECT_TRUE(untouched.size() < 2 || untouched[1] != 73) << "the second relay was not written";
}

// A port that does not open fails its own relays; the other line is still written.
TEST_F(ProjectTest, ALineWhosePortDoesNotOpenFailsOnlyItsRelays) {
    sim::PtyRelay relay(MovingA01Profile(1));
    ASSERT_TRUE(relay.Start());
    const std::string project =
        WriteProject(Relay("F1", Path("no-such-device"), 1) + Relay("F2", relay.DevicePath(), 1));
    const Result download = RunMzr({"project", "download", project, "--yes"});
    EXPECT_EQ(download.code, kExitNoReply) << download.err;
    EXPECT_TRUE(Contains(download.out, "the port did not open")) << download.out;
    EXPECT_TRUE(Contains(download.out, "Download Success! (address setting 1)")) << download.out;
    EXPECT_TRUE(Contains(download.err, "mzr project: F1: mzr: ")) << download.err;
}

// Each fault of a project is refused at its line before anything is sent: the relay that the
// good lines name hears nothing.
TEST_F(ProjectTest, AProjectWithAnErrorIsRefusedAtItsLineBeforeAnythingIsSent) {
    sim::PtyRelay relay(MovingA01Profile(1));
    ASSERT_TRUE(relay.Start());
    const std::string link = relay.DevicePath();
    const std::string good = Relay("F1", link, 1);  // lines 1..7
    std::filesystem::create_symlink("/etc/hostname", Path("out.mzr"));
    // Another name of the same device, as /dev/serial/by-id/... is.
    std::filesystem::create_symlink(link, Path("tty-link"));
    struct Case {
        std::string text;
        std::string error;  // after "mzr project: PATH"
    };
    const std::vector<Case> cases = {
        {good + Relay("F2", link, 2, "f.mzr", "MZR-Z99"),
         ":11: no relay model 'MZR-Z99' (a model string such as MZR-A01)"},
        {good + Relay("F2", link, 2, "missing.mzr"), ":12: settings \"missing.mzr\" "},
        {good + Relay("F2", link, 1), ":8: address 1 on " + link +
                                          " is taken by the relay at line 1: two relays at one "
                                          "address on one line cannot be told apart"},
        {Relay("F1", "COM3", 1) + Relay("F2", "com3", 1), ":8: address 1 on com3 is taken"},
        {good + Relay("F2", Path("tty-link"), 1),
         ":8: address 1 on " + Path("tty-link") + " is taken by the relay at line 1"},
        {good + Relay("F2", "COM0", 2),
         ":13: link COMn takes COM1..COM15, not 'COM0'; give any other port by its device path"},
        {good + Relay("F2", "", 2), ":13: link takes a device path or COMn, not an empty name"},
        {good + Relay("F2", link, 2, "../f.mzr"),
         ":12: settings \"../f.mzr\" leaves the project's folder; a file elsewhere is named by "
         "its absolute path"},
        {good + Relay("F2", link, 2, "out.mzr"),
         ":12: settings \"out.mzr\" leads out of the project's folder by a link"},
        {good + Relay("F2", link, 2, "b01.mzr"),
         ":12: settings \"b01.mzr\" holds MZR-B01 settings; the relay is MZR-A01"},
        {good + Relay("F1", link, 2), ":8: a second relay named 'F1' (the first at line 1)"},
        {good + Relay("F2", link, 255), ":14: address takes a slave address 1..254"},
        {good + "adress = 3\n", ":8: unknown key 'adress' in a [[relay]]"},
        {good + "[[relay]\n", ":8: "},
        {"substation = \"x\"\n", ": the project lists no relay ([[relay]])"},
    };
    for (const Case& test : cases) {
        const std::string project = WriteProject(test.text);
        const Result check = RunMzr({"project", "download", project, "--yes"});
        EXPECT_EQ(check.code, kExitBadInput) << test.text;
        EXPECT_TRUE(Contains(check.err, "mzr project: " + project + test.error))
            << test.text << "\n"
            << check.err;
        EXPECT_TRUE(Contains(check.err, "nothing was sent\n")) << check.err;
        EXPECT_EQ(check.out, "");
    }
    EXPECT_EQ(relay.RequestsReceived(), 0U);
    // A file elsewhere is named by its absolute path, in the open.
    const Result absolute =
        RunMzr({"project", "check", WriteProject(good + Relay("F2", link, 2, Path("f.mzr")))});
    EXPECT_EQ(absolute.code, kExitOk) << absolute.err;
    EXPECT_TRUE(Contains(absolute.out, "F2    " + link + "  2        MZR-A01  ok")) << absolute.out;
    const Result unknown = RunMzr({"project", "check", WriteProject(good), "--relay", "F9"});
    EXPECT_EQ(unknown.code, kExitBadInput);
    EXPECT_TRUE(Contains(unknown.err, "has no relay named 'F9'")) << unknown.err;
}

// With --json a refused project still gives one object on stdout: its faults, each at its line
// (null where no line is to blame), the outcome and the exit code; stderr says what it says
// without --json. A message keeps what the file said, escaped as JSON escapes it.
TEST_F(ProjectTest, ARefusedProjectGivesItsFaultsAsJson) {
    const std::string link = Path("tty0");
    struct Case {
        std::string text;
        std::vector<std::string> args;  // after "project check PROJECT --json"
        std::string json;
        std::string err;  // a line of stderr, after "mzr project: PATH"
    };
    const std::vector<Case> cases = {
        {Relay("F1", link, 1) + Relay("F2", link, 1, "f.mzr", "MZR-Z99"),
         {},
         "{\"action\": \"check\", \"substation\": \"\", \"relays\": [], \"errors\": [{\"line\": "
         "8, \"message\": \"address 1 on " +
             link +
             " is taken by the relay at line 1: two relays at one address on one line cannot be "
             "told apart\"}, {\"line\": 11, \"message\": \"no relay model 'MZR-Z99' (a model "
             "string such as MZR-A01)\"}], \"result\": \"nothing was sent\", \"code\": 5, "
             "\"format\": 1}\n",
         ":11: no relay model 'MZR-Z99'"},
        {"substation = \"North\"\n" + Relay("F1", link, 1, "m\\u001b[2J.mzr"),
         {},
         "{\"action\": \"check\", \"substation\": \"North\", \"relays\": [], \"errors\": "
         "[{\"line\": 6, \"message\": \"settings \\\"m\\u001b[2J.mzr\\\" cannot open ",
         ":6: settings \"m\\x1b[2J.mzr\" cannot open "},
        {"substation = \"North\"\n" + Relay("F1", link, 1),
         {"--relay", "F9"},
         "{\"action\": \"check\", \"substation\": \"North\", \"relays\": [], \"errors\": "
         "[{\"line\": null, \"message\": \"no relay named 'F9'\"}], \"result\": \"nothing was "
         "sent\", \"code\": 5, \"format\": 1}\n",
         " has no relay named 'F9'\n"},
    };
    for (const Case& test : cases) {
        const std::string project = WriteProject(test.text);
        std::vector<std::string> args = {"project", "check", project, "--json"};
        args.insert(args.end(), test.args.begin(), test.args.end());
        const Result check = RunMzr(args);
        EXPECT_EQ(check.code, kExitBadInput) << test.text;
        if (test.json.back() == '\n') {
            EXPECT_EQ(check.out, test.json);
        } else {
            EXPECT_EQ(check.out.rfind(test.json, 0), 0U) << check.out;
        }
        EXPECT_TRUE(Contains(check.err, "mzr project: " + project + test.err)) << check.err;
    }
}

// Answered "no" on a terminal, download and verify send nothing and still end with their
// results: each relay not downloaded, as a download to several addresses words it, with the
// exit code of a declined download, in JSON and in the table.
TEST_F(ProjectTest, ADownloadAnsweredNoStillGivesEveryRelaysResult) {
    sim::PtyRelay first(MovingA01Profile(1));
    sim::PtyRelay second(MovingA01Profile(2));
    sim::SharedLine line;
    ASSERT_TRUE(first.Start() && second.Start());
    ASSERT_TRUE(line.Start({&first, &second})) << line.Error();
    const std::string project =
        WriteProject(Relay("F1", line.DevicePath(), 1) + Relay("F2", line.DevicePath(), 2));
    const Terminals terminal{true, true};
    for (const char* action : {"download", "verify"}) {
        SCOPED_TRACE(action);
        const Result json = RunMzr({"project", action, project, "--json"}, "n\n", terminal);
        EXPECT_EQ(json.code, kExitUsage) << json.err;
        EXPECT_TRUE(Contains(json.err, "mzr project: not downloaded: the answer was no\n"))
            << json.err;
        EXPECT_EQ(json.out.rfind(std::string("{\"action\": \"") + action + "\"", 0), 0U)
            << json.out;
        for (const char* name : {"F1", "F2"}) {
            EXPECT_TRUE(std::regex_search(
                json.out, std::regex(std::string("\\{\"name\": \"") + name +
                                     "\"[^}]*\"result\": \"not downloaded \\(the answer was "
                                     "no\\)\", \"code\": 1, ")))
                << json.out;
        }
        EXPECT_TRUE(Contains(json.out, "], \"code\": 1, \"format\": 1}\n")) << json.out;

        const Result table = RunMzr({"project", action, project}, "n\n", terminal);
        EXPECT_EQ(table.code, kExitUsage) << table.err;
        EXPECT_TRUE(Contains(table.out, "MZR-A01  not downloaded (the answer was no)"))
            << table.out;
    }
    EXPECT_EQ(first.RequestsReceived() + second.RequestsReceived(), 0U) << "nothing is sent";
}

}  // namespace
}  // namespace mzr::cli
