// The link commands in-process against a virtual MZR-A01 on a pseudo-terminal: download,
// upload, status, fault read and clear, reset, config and the batch download, with the exit
// code of each way they end. The store is an INI file in a temporary folder, never the
// user's own settings.
#include <gtest/gtest.h>

#include <optional>

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "doc/settings_file.h"
#include "models/model_catalogue.h"
#include "pages/settings_record.h"
#include "run.h"
#include "run_in_process.h"
#include "sim/pty_relay.h"
#include "sim/shared_line.h"
#include "support/a01_relay.h"
#include "user_settings_folder.h"

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;
using test::A01Profile;

const models::ModelDescription& A01() {
    return models::MzrA01Description();
}

// The relay misbehaves only after the device check: from the request after it on, `plan`.
void AfterDeviceCheck(sim::PtyRelay& relay, sim::FaultPlan plan) {
    relay.SetObserver([&relay, plan](const sim::PtyRelay::Exchange& exchange) {
        if (exchange.request.size() > 1 && exchange.request[1] == 0x03) {
            relay.SetFaultPlan(plan);
        }
    });
}

std::size_t Occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

class LinkCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settingsFolder_.emplace(dir_.path());
    }

    // A relay at `address`, started; call before anything is sent.
    sim::PtyRelay& StartRelay(std::uint8_t address = 1) {
        relay_ = std::make_unique<sim::PtyRelay>(A01Profile(address));
        EXPECT_TRUE(relay_->Start()) << relay_->Error();
        return *relay_;
    }

    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // MZR-A01's initial settings with the pickup at 7.3 A and the IOCR pickup at 64 A.
    static pages::SettingsRecord ChangedRecord() {
        pages::SettingsRecord record = pages::SettingsRecord::Initial(A01());
        record.Set(*A01().FindField("tocrPickup"), 7.3);
        record.Set(*A01().FindField("iocrPickup"), std::int32_t{64});
        return record;
    }

    std::string WriteFile(const char* name, const pages::SettingsRecord& record) const {
        const auto bytes = doc::WriteSettingsFile(A01(), record, "");
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return Path(name);
    }

    static std::optional<doc::SettingsDocument> ReadFile(const std::string& path) {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        const QByteArray data = file.readAll();
        const auto result = doc::ReadSettingsFile(std::span(
            reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())));
        if (const auto* document = std::get_if<doc::SettingsDocument>(&result)) {
            return *document;
        }
        return std::nullopt;
    }

    QTemporaryDir dir_;
    std::optional<UserSettingsFolder> settingsFolder_;
    std::unique_ptr<sim::PtyRelay> relay_;
};

TEST_F(LinkCommandTest, DownloadWritesTheRegistersAndUploadReadsThemBack) {
    sim::PtyRelay& relay = StartRelay();
    const std::string file = WriteFile("in.mzr", ChangedRecord());

    const Result download = RunMzr({"download", file, "--port", relay.DevicePath(), "--yes"});
    EXPECT_EQ(download.code, kExitOk) << download.err;
    EXPECT_EQ(download.err, "Success: Download Success!\n");
    const auto block = relay.DownloadBlock();
    ASSERT_EQ(block.size(), 26U);
    // Register 1 is the pickup: (7.3 + 0.0005) x 10 = 73.005, cut to 73; register 5 the
    // IOCR pickup as it is.
    EXPECT_EQ(block[1], 73);
    EXPECT_EQ(block[5], 64);

    const std::string out = Path("out.mzr");
    const Result upload = RunMzr({"upload", "mzr-a01", "-o", out, "--port", relay.DevicePath()});
    EXPECT_EQ(upload.code, kExitOk) << upload.err;
    const auto document = ReadFile(out);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->type, 1);
    EXPECT_EQ(document->record, ChangedRecord());
    EXPECT_TRUE(Contains(document->reportTextUtf8, "TYPE         : MZR-A01 (ver 2.10)"))
        << "the report the Report page would show, with the firmware of the device check\n"
        << document->reportTextUtf8;
}

// A relay never written to holds zeros, outside several ranges (the CT ratio from 5): the
// file keeps what the relay holds, but the command says so and ends with 5, not 0.
TEST_F(LinkCommandTest, AnUploadOutsideTheRangesIsWrittenAndEndsWithFive) {
    sim::PtyRelay& relay = StartRelay();
    const std::string out = Path("zeros.mzr");
    const Result upload = RunMzr({"upload", "MZR-A01", "-o", out, "--port", relay.DevicePath()});
    EXPECT_EQ(upload.code, kExitBadInput) << upload.err;
    EXPECT_TRUE(Contains(upload.err, "outside their ranges")) << upload.err;
    // One message names them all, as the page shows them; the framework's message for the
    // first one is not printed on top.
    EXPECT_EQ(Occurrences(upload.err,
                          "Relay -> PC: The relay holds settings outside the form's "
                          "ranges: Time OCR / Pickup: 0.0 A (range 2 to 12.5)"),
              1U)
        << upload.err;
    EXPECT_TRUE(Contains(upload.err,
                         "Power System / Phase CT Ratio: 0 : 5 (range 5 to 10000) "
                         "Modbus / Address: 0 (range 1 to 254)\n"))
        << upload.err;
    EXPECT_FALSE(Contains(upload.err, "Please enter")) << upload.err;
    const auto document = ReadFile(out);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->type, 1);
    // The file holds what the relay holds.
    EXPECT_EQ(document->record.Integer(*A01().FindField("phaseCtRatio")), 0);
    EXPECT_EQ(document->record.Integer(*A01().FindField("modbusAddress")), 0);
}

// A file that exists is kept unless --force: before the relay is asked anything, and again
// when the upload is done, since a file may have appeared in the seconds it took.
TEST_F(LinkCommandTest, AnUploadReplacesAnExistingFileOnlyWithForce) {
    sim::PtyRelay& relay = StartRelay();
    const std::string file = WriteFile("kept.mzr", ChangedRecord());
    const std::vector<std::string> upload = {"upload", "MZR-A01", "-o",
                                             file,     "--port",  relay.DevicePath()};
    const Result refused = RunMzr(upload);
    EXPECT_EQ(refused.code, kExitUsage);
    EXPECT_EQ(refused.err, "mzr upload: " + file +
                               " exists; give --force to replace it (see 'mzr upload --help')\n");
    EXPECT_EQ(relay.RequestsReceived(), 0U) << "nothing is sent";
    EXPECT_EQ(ReadFile(file)->record, ChangedRecord());

    // The relay is given the initial values; --force replaces the file with them.
    const std::string initial = WriteFile("initial.mzr", pages::SettingsRecord::Initial(A01()));
    ASSERT_EQ(RunMzr({"download", initial, "--port", relay.DevicePath(), "--yes"}).code, kExitOk);
    std::vector<std::string> forced = upload;
    forced.push_back("--force");
    const Result replaced = RunMzr(forced);
    EXPECT_EQ(replaced.code, kExitOk) << replaced.err;
    EXPECT_EQ(ReadFile(file)->record, pages::SettingsRecord::Initial(A01()));

    // Another program writes the file while the upload reads the relay.
    const std::string late = Path("late.mzr");
    relay.SetObserver([this, late](const sim::PtyRelay::Exchange& exchange) {
        if (exchange.request.size() > 1 && exchange.request[1] == 0x04) {
            WriteFile("late.mzr", ChangedRecord());
        }
    });
    const Result raced = RunMzr({"upload", "MZR-A01", "-o", late, "--port", relay.DevicePath()});
    EXPECT_EQ(raced.code, kExitUsage);
    EXPECT_TRUE(Contains(raced.err, "exists; give --force")) << raced.err;
    EXPECT_EQ(ReadFile(late)->record, ChangedRecord()) << "the other program's file is kept";
}

// The file to download is opened by the command line's bytes: a name that is not UTF-8 is
// found as it stands, not as a name with U+FFFD in it.
TEST_F(LinkCommandTest, DownloadOpensANameThatIsNotUtf8) {
    sim::PtyRelay& relay = StartRelay();
    const std::string source = WriteFile("in.mzr", ChangedRecord());
    const std::string name = Path("plant") + "\xFF\xB0.mzr";
    {
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(name, std::ios::binary);
        out << in.rdbuf();
    }
    const Result download = RunMzr({"download", name, "--port", relay.DevicePath(), "--yes"});
    EXPECT_EQ(download.code, kExitOk) << download.err;
    EXPECT_EQ(relay.DownloadBlock().size(), 26U);
}

TEST_F(LinkCommandTest, DownloadAsksOnATerminalAndRefusesWithoutOne) {
    sim::PtyRelay& relay = StartRelay();
    const std::string file = WriteFile("in.mzr", ChangedRecord());

    const Result noTerminal = RunMzr({"download", file, "--port", relay.DevicePath()});
    EXPECT_EQ(noTerminal.code, kExitUsage);
    EXPECT_TRUE(Contains(noTerminal.err, "give --yes")) << noTerminal.err;
    EXPECT_EQ(relay.RequestsReceived(), 0U) << "nothing is sent";

    const Terminals terminal{true, true};
    const Result no = RunMzr({"download", file, "--port", relay.DevicePath()}, "n\n", terminal);
    EXPECT_EQ(no.code, kExitUsage);
    EXPECT_TRUE(Contains(no.err, "DOWNLOAD: 정정치를 변경하시겠습니까? [y/N] ")) << no.err;
    EXPECT_EQ(relay.RequestsReceived(), 1U) << "the device check only";

    const Result yes = RunMzr({"download", file, "--port", relay.DevicePath()}, "y\n", terminal);
    EXPECT_EQ(yes.code, kExitOk) << yes.err;
    EXPECT_TRUE(Contains(yes.err, "device check: reading the relay's identity...\n"));
    EXPECT_TRUE(Contains(yes.err, "write: 26 registers from 4000...\n"));
    EXPECT_EQ(relay.DownloadBlock()[1], 73);
}

TEST_F(LinkCommandTest, FailuresHaveTheirExitCodes) {
    sim::PtyRelay& relay = StartRelay();
    const std::string file = WriteFile("in.mzr", ChangedRecord());
    const std::vector<std::string> download = {"download", file, "--port", relay.DevicePath(),
                                               "--yes"};

    relay.SetFaultPlan(sim::FaultPlan::WrongModel("MZR-B01"));
    const Result wrong = RunMzr(download);
    EXPECT_EQ(wrong.code, kExitWrongModel);
    EXPECT_EQ(wrong.err, "Fail: Device type of setting tool and device not matched!\n");

    // An exception to the download is the relay's refusal, never a success.
    relay.SetFaultPlan({});
    AfterDeviceCheck(relay, sim::FaultPlan::Exception(6));
    const Result busy = RunMzr(download);
    EXPECT_EQ(busy.code, kExitErrorReply);
    EXPECT_EQ(busy.err, "Error: Communication error! 06 : Slave device busy\n");

    relay.SetFaultPlan({});
    AfterDeviceCheck(relay, sim::FaultPlan::Exception(2));
    const Result refused = RunMzr(download);
    EXPECT_EQ(refused.code, kExitErrorReply);
    EXPECT_EQ(refused.err, "Error: Communication error!\n");

    const std::string broken = Path("broken.mzr");
    QFile file2(QString::fromStdString(broken));
    ASSERT_TRUE(file2.open(QIODevice::WriteOnly));
    file2.write("\x01\x00\x00\x00\x07", 5);
    file2.close();
    EXPECT_EQ(RunMzr({"download", broken, "--port", relay.DevicePath(), "--yes"}).code,
              kExitBadInput);
    EXPECT_EQ(RunMzr({"download", Path("missing.mzr"), "--yes"}).code, kExitBadInput);

    EXPECT_EQ(RunMzr({"status", "MZR-Q99"}).code, kExitBadInput);
    EXPECT_EQ(RunMzr({"upload", "MZR-A01"}).code, kExitUsage) << "no -o FILE";
    EXPECT_EQ(RunMzr({"fault", "erase", "MZR-A01"}).code, kExitUsage);
    EXPECT_EQ(RunMzr({"reset", "1", "--address", "255"}).code, kExitUsage);
    EXPECT_EQ(RunMzr({"download", file, "--yes", "--address", "1-3,2"}).code, kExitUsage);
    EXPECT_EQ(RunMzr({"download", file, "--yes", "--address", "0-3"}).code, kExitUsage);
    EXPECT_EQ(RunMzr({"download", file, "--yes", "--address", "5-3"}).code, kExitUsage);
    EXPECT_EQ(RunMzr({"download", file, "--yes", "--port", "/dev/mzr-no-such-port"}).code,
              kExitNoReply);
}

// A relay that sends a stray echo of a settings write in one burst with its device-check
// reply: the download counts only the echo that follows its own write.
TEST_F(LinkCommandTest, AStrayEchoIsNeverTheDownloadsSuccess) {
    sim::PtyRelay& relay = StartRelay();
    const std::string file = WriteFile("in.mzr", ChangedRecord());
    const std::vector<std::string> download = {"download", file, "--port", relay.DevicePath(),
                                               "--yes"};

    // The stray comes, the write is never answered: a failure, not a success.
    relay.SetFaultPlan(sim::FaultPlan::StrayAfter());
    AfterDeviceCheck(relay, sim::FaultPlan::Silent());
    const Result strayOnly = RunMzr(download);
    EXPECT_EQ(strayOnly.code, kExitNoReply);
    EXPECT_EQ(strayOnly.err, "Fail: Download failure!\n");

    // The stray on either side of the device check's reply, and a real echo of the write:
    // that one counts. (A stray behind the echo itself is a second echo of the same write,
    // dropped as such: see the test below.)
    for (const auto& plan : {sim::FaultPlan::StrayAfter(), sim::FaultPlan::StrayBefore()}) {
        relay.SetFaultPlan(plan);
        AfterDeviceCheck(relay, sim::FaultPlan::None());
        const Result real = RunMzr(download);
        EXPECT_EQ(real.code, kExitOk) << real.err;
        EXPECT_EQ(real.err, "Success: Download Success!\n");
        EXPECT_EQ(relay.DownloadBlock()[1], 73);
    }
}

// A relay that sends a reply twice: a stray of the echo's shape in the same burst as the
// echo, or the answers to a request and to its re-send (1200 ms late, past the device check's
// 1000 ms). One request gets one result; what comes after is traced as a second answer.
TEST_F(LinkCommandTest, OneRequestGetsOneResultWhenTheRelayAnswersTwice) {
    sim::PtyRelay& relay = StartRelay();
    const std::string file = WriteFile("in.mzr", ChangedRecord());
    const std::vector<std::string> download = {"--trace", "download",         file,
                                               "--port",  relay.DevicePath(), "--yes"};
    struct Case {
        const char* name;
        sim::FaultPlan plan;
    };
    const Case cases[] = {
        {"stray-before", sim::FaultPlan::StrayBefore()},
        {"stray-after", sim::FaultPlan::StrayAfter()},
        {"delay:1200", sim::FaultPlan::Delay(1200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relay.SetFaultPlan(c.plan);
        const Result result = RunMzr(download);
        EXPECT_EQ(result.code, kExitOk) << result.err;
        EXPECT_EQ(Occurrences(result.err, "Download Success!"), 1U) << result.err;
        // A stray next to the device check's reply is not the write's echo (the channel drops
        // the one that comes before the write); next to the echo, the second of the two is a
        // second answer. A late relay answers the re-sent device check after the write.
        EXPECT_EQ(Occurrences(result.err, "dropped: its request was already answered"), 1U)
            << result.err;
        EXPECT_EQ(relay.DownloadBlock()[1], 73);
    }

    // The relay is reset once per command, and says so once, also when it answers late.
    relay.SetFaultPlan(sim::FaultPlan::Delay(1200));
    const Result reset = RunMzr({"reset", "MZR-A01", "--port", relay.DevicePath()});
    EXPECT_EQ(reset.code, kExitOk) << reset.err;
    EXPECT_EQ(Occurrences(reset.err, "Remote Reset!"), 1U) << reset.err;
}

TEST_F(LinkCommandTest, AnEmptyPortIsAUsageErrorAndSendsNothing) {
    sim::PtyRelay& relay = StartRelay();
    const std::string file = WriteFile("in.mzr", ChangedRecord());
    // Even with a stored port that works, an empty --port is a mistake, not "the default".
    ASSERT_EQ(RunMzr({"config", "COMM/Device", relay.DevicePath()}).code, kExitOk);
    const std::vector<std::vector<std::string>> commands = {
        {"download", file, "--yes", "--port", ""},
        {"upload", "MZR-A01", "-o", Path("out.mzr"), "--port", ""},
        {"status", "MZR-A01", "--port", ""},
        {"reset", "MZR-A01", "--port", ""},
        {"identify", "--port", ""},
    };
    for (const auto& command : commands) {
        const Result empty = RunMzr(command);
        EXPECT_EQ(empty.code, kExitUsage) << command[0] << ": " << empty.err;
        EXPECT_TRUE(Contains(empty.err, "--port")) << empty.err;
    }
    EXPECT_EQ(relay.RequestsReceived(), 0U);
}

TEST_F(LinkCommandTest, StatusPrintsLampsAndMeasurements) {
    sim::PtyRelay& relay = StartRelay();
    // Power Fail (1100 bit 0) and Memory (bit 2) set; OCR Start (1101 bit 0) set.
    relay.SetStateFlags(0x0005, 0x0001);
    relay.SetMeasurements(std::vector<std::uint16_t>{1234});

    const Result text = RunMzr({"status", "MZR-A01", "--port", relay.DevicePath()});
    EXPECT_EQ(text.code, kExitOk) << text.err;
    EXPECT_EQ(text.out,
              "Power Fail  set\n"
              "CPU         clear\n"
              "Memory      set\n"
              "Setting     clear\n"
              "OCR Start   set\n"
              "OCR Time'd  clear\n"
              "OCR Inst.   clear\n"
              "Ip          1.234 kA\n");

    const Result json = RunMzr({"status", "1", "--port", relay.DevicePath(), "--json"});
    EXPECT_EQ(json.code, kExitOk) << json.err;
    EXPECT_TRUE(Contains(json.out,
                         "{\"lamps\": [{\"label\": \"Power Fail\", \"state\": \"set\"}, "
                         "{\"label\": \"CPU\", \"state\": \"clear\"}"))
        << json.out;
    // The text as the page shows it and the same as a number, 1234 x 0.001 as shown, not as
    // the double 1.2340000000000002 the product is.
    EXPECT_TRUE(Contains(json.out,
                         "\"measurements\": [{\"label\": \"Ip\", \"value\": \"1.234\", "
                         "\"unit\": \"kA\", \"number\": 1.234}], \"format\": 1}\n"))
        << json.out;
}

// Once as CSV: the header and the one row, as the window program's trend exports them; CSV
// and JSON are one or the other.
TEST_F(LinkCommandTest, StatusAsCsvIsTheTrendsHeaderAndRow) {
    sim::PtyRelay& relay = StartRelay();
    relay.SetMeasurements(std::vector<std::uint16_t>{1234});
    const Result csv = RunMzr({"status", "MZR-A01", "--port", relay.DevicePath(), "--csv"});
    EXPECT_EQ(csv.code, kExitOk) << csv.err;
    EXPECT_TRUE(std::regex_match(
        csv.out, std::regex("time,Ip \\(kA\\)\r\n"
                            R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d,1\.234\r\n)")))
        << csv.out;

    const Result both =
        RunMzr({"status", "MZR-A01", "--port", relay.DevicePath(), "--csv", "--json"});
    EXPECT_EQ(both.code, kExitUsage);
    EXPECT_TRUE(Contains(both.err, "--json and --csv exclude each other")) << both.err;
}

TEST_F(LinkCommandTest, FaultReadClearAndReset) {
    sim::PtyRelay& relay = StartRelay();
    // Count 3, element 1 (TOCR), time 12 x 0.01 s, Ip 1234 x 0.01 A.
    relay.SetFaultRecord(std::vector<std::uint16_t>{3, 1, 12, 1234});

    const Result read = RunMzr({"fault", "read", "MZR-A01", "--port", relay.DevicePath()});
    EXPECT_EQ(read.code, kExitOk) << read.err;
    EXPECT_EQ(read.out,
              "Fault Count    3 time(s)\n"
              "Fault Element  TOCR\n"
              "Fault Time     0.120 sec\n"
              "Ip             12.34 A\n");

    const Result json =
        RunMzr({"fault", "read", "MZR-A01", "--port", relay.DevicePath(), "--json"});
    // A coded value has its code as its number; a count and a time their own.
    EXPECT_TRUE(Contains(json.out,
                         "{\"fault\": [{\"label\": \"Fault Count\", \"value\": \"3\", "
                         "\"unit\": \"time(s)\", \"number\": 3}, "
                         "{\"label\": \"Fault Element\", \"value\": \"TOCR\", "
                         "\"unit\": \"\", \"number\": 1}, "
                         "{\"label\": \"Fault Time\", \"value\": \"0.120\", "
                         "\"unit\": \"sec\", \"number\": 0.120}, "))
        << json.out;
    EXPECT_TRUE(Contains(json.out, "], \"format\": 1}\n")) << json.out;

    const Result clear = RunMzr({"fault", "clear", "MZR-A01", "--port", relay.DevicePath()});
    EXPECT_EQ(clear.code, kExitOk) << clear.err;
    EXPECT_EQ(clear.err, "Success: Fault data cleared!\n");
    EXPECT_TRUE(Contains(clear.out, "Fault Count    0 time(s)\n")) << clear.out;
    for (const std::uint16_t value : relay.FaultRecord()) {
        EXPECT_EQ(value, 0);
    }

    const Result reset = RunMzr({"reset", "MZR-A01", "--port", relay.DevicePath()});
    EXPECT_EQ(reset.code, kExitOk) << reset.err;
    EXPECT_EQ(reset.err, "Success: Remote Reset!\n");

    // A coil command refused with an exception shows its failure text, but the relay did
    // answer: an error reply, not silence. The relay turns to exceptions after this run's
    // device check and first poll; a poll the previous run left on the line comes before that
    // device check and must not trigger it.
    auto sawDeviceCheck = std::make_shared<std::atomic<bool>>(false);
    relay.SetObserver([&relay, sawDeviceCheck](const sim::PtyRelay::Exchange& exchange) {
        if (exchange.request.size() < 2) {
            return;
        }
        if (exchange.request[1] == 0x03) {
            *sawDeviceCheck = true;
        } else if (exchange.request[1] == 0x04 && *sawDeviceCheck) {
            relay.SetFaultPlan(sim::FaultPlan::Exception(4));
        }
    });
    const Result refused = RunMzr({"reset", "MZR-A01", "--port", relay.DevicePath()});
    EXPECT_EQ(refused.code, kExitErrorReply);
    EXPECT_EQ(refused.err, "Remote reset: Remote reset failure!\n");
}

TEST_F(LinkCommandTest, TheStoredAddressAndPortAreUsedAndNotChanged) {
    sim::PtyRelay& relay = StartRelay(7);
    EXPECT_EQ(RunMzr({"config", "COMM/Device", relay.DevicePath()}).code, kExitOk);
    EXPECT_EQ(RunMzr({"config", "COMM/Slave Address", "7"}).code, kExitOk);
    const Result reset = RunMzr({"reset", "MZR-A01"});
    EXPECT_EQ(reset.code, kExitOk) << reset.err;

    // --address for this run only: the store keeps 7.
    EXPECT_EQ(RunMzr({"config", "COMM/Slave Address", "9"}).code, kExitOk);
    EXPECT_EQ(RunMzr({"reset", "MZR-A01", "--address", "7"}).code, kExitOk);
    EXPECT_EQ(RunMzr({"config", "COMM/Slave Address"}).out, "9\n");
}

TEST_F(LinkCommandTest, ConfigReadsValidatesAndWrites) {
    const Result fresh = RunMzr({"config"});
    EXPECT_EQ(fresh.code, kExitOk);
    EXPECT_EQ(fresh.out,
              "COMM/ComPort = 1\n"
              "COMM/Slave Address = 1\n"
              "COMM/Device = \n"
              "AutoTest/Auto = 0\n"
              "Relay/TYPE = 10\n");

    struct Case {
        std::string key;
        std::string value;
        int code;
    };
    const std::vector<Case> cases = {
        {"COMM/ComPort", "15", kExitOk},
        {"COMM/ComPort", "16", kExitBadInput},
        {"COMM/ComPort", "0", kExitBadInput},
        {"COMM/Slave Address", "254", kExitOk},
        {"COMM/Slave Address", "255", kExitBadInput},
        {"AutoTest/Auto", "1", kExitOk},
        {"AutoTest/Auto", "2", kExitBadInput},
        {"Relay/TYPE", "17", kExitOk},
        {"Relay/TYPE", "18", kExitBadInput},
        {"Relay/TYPE", "x", kExitBadInput},
        {"COMM/Device", "virtual", kExitOk},
        {"COMM/Baudrate", "9600", kExitUsage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunMzr({"config", c.key, c.value}).code, c.code) << c.key << " " << c.value;
    }
    EXPECT_EQ(RunMzr({"config", "--json"}).out,
              "{\"COMM/ComPort\": 15, \"COMM/Slave Address\": 254, \"COMM/Device\": "
              "\"virtual\", \"AutoTest/Auto\": 1, \"Relay/TYPE\": 17, \"format\": 1}\n");
    // The window program's own file holds what was written, under its registry names.
    QSettings ini(dir_.filePath("Quenwal Co./SetMZRSeries.conf"), QSettings::IniFormat);
    EXPECT_EQ(ini.value("COMM/Slave Address").toInt(), 254);
    // The built-in relay cannot serve the command-line tool: it says what to give instead.
    const Result virtualPort = RunMzr({"reset", "MZR-A01"});
    EXPECT_EQ(virtualPort.code, kExitUsage);
    EXPECT_TRUE(Contains(virtualPort.err, "give --port")) << virtualPort.err;
}

// A stored text holds what anyone wrote into the file: a title-setting OSC, a screen clear, a
// line break and a C1 CSI reach the terminal as escapes, and JSON escapes them as JSON does.
TEST_F(LinkCommandTest, ConfigPrintsAStoredTextsControlsAsEscapes) {
    ASSERT_EQ(RunMzr({"config", "COMM/Device",
                      "/dev/tty\x1b]0;owned\a\x1b[2J\r\n\xc2\x9b"
                      "1m"})
                  .code,
              kExitOk);
    const std::string shown = "/dev/tty\\x1b]0;owned\\x07\\x1b[2J\\r\\n\\u009b1m";
    EXPECT_EQ(RunMzr({"config", "COMM/Device"}).out, shown + "\n");
    EXPECT_TRUE(Contains(RunMzr({"config"}).out, "\nCOMM/Device = " + shown + "\nAutoTest/Auto"));
    EXPECT_TRUE(Contains(RunMzr({"config", "--json"}).out,
                         "\"COMM/Device\": \"/dev/tty\\u001b]0;owned\\u0007\\u001b[2J\\r\\n"
                         "\\u009b1m\", "))
        << RunMzr({"config", "--json"}).out;
}

// Two relays cannot share one pseudo-terminal (a PtyRelay answers only its own address and
// owns its line), so the batch runs against one relay at address 2 with address 1 silent:
// address 1 gives up after its device check (4 s), address 2 still gets its download.
TEST_F(LinkCommandTest, BatchDownloadGoesAddressByAddress) {
    sim::PtyRelay& relay = StartRelay(2);
    const std::string file = WriteFile("in.mzr", ChangedRecord());
    const Result batch =
        RunMzr({"download", file, "--port", relay.DevicePath(), "--address", "1-2", "--yes"});
    EXPECT_EQ(batch.code, kExitNoReply) << "the worst of the results";
    EXPECT_EQ(batch.out,
              "address 1: Communication failure!\n"
              "address 2: Download Success! (address setting 2)\n");
    EXPECT_EQ(relay.DownloadBlock()[1], 73);
}

// Two relays on one line. Address 1 echoes every write a second time, 250 ms later; by then
// the batch is waiting for address 2's echo, and that late frame is address 1's, not 2's.
TEST_F(LinkCommandTest, BatchOnASharedLineTakesOnlyTheAddressedRelaysEcho) {
    sim::PtyRelay first(A01Profile(1), sim::FaultPlan::LateEcho());
    sim::PtyRelay second(A01Profile(2));
    sim::SharedLine line;
    ASSERT_TRUE(first.Start()) << first.Error();
    ASSERT_TRUE(second.Start()) << second.Error();
    ASSERT_TRUE(line.Start({&first, &second})) << line.Error();
    const std::string file = WriteFile("in.mzr", ChangedRecord());
    const std::vector<std::string> batch = {"download",  file,  "--port", line.DevicePath(),
                                            "--address", "1,2", "--yes"};

    // Address 2 never answers its write.
    AfterDeviceCheck(second, sim::FaultPlan::Silent());
    const Result silentSecond = RunMzr(batch);
    EXPECT_EQ(silentSecond.code, kExitNoReply);
    EXPECT_EQ(silentSecond.out,
              "address 1: Download Success! (address setting 1)\n"
              "address 2: Download failure!\n");
    EXPECT_EQ(first.DownloadBlock()[1], 73);

    // With its own echo address 2 succeeds, the late echo of address 1 on the line as before.
    second.SetObserver({});
    second.SetFaultPlan({});
    const Result both = RunMzr(batch);
    EXPECT_EQ(both.code, kExitOk) << both.err;
    EXPECT_EQ(both.out,
              "address 1: Download Success! (address setting 1)\n"
              "address 2: Download Success! (address setting 2)\n");
    EXPECT_EQ(second.DownloadBlock()[1], 73);
}

}  // namespace
}  // namespace mzr::cli
