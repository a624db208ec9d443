// Commissioning in-process against virtual relays on pseudo-terminals: the compare of two
// files and of a file with the relay, the download verified by a read-back (passing, finding
// a value the relay keeps otherwise, following the relay to the address the file gives it),
// the as-left record and its folder checked before anything is sent, the batch that leaves
// each relay at its own address, verified or not, and the scan of a line with two relays and a
// silent address.
#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "doc/settings_file.h"
#include "models/model_catalogue.h"
#include "pages/relay_link_settings.h"
#include "pages/relay_scan.h"
#include "pages/settings_record.h"
#include "run.h"
#include "run_in_process.h"
#include "sim/pty_relay.h"
#include "sim/shared_line.h"
#include "support/a01_relay.h"
#include "user_settings_folder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;
using test::MovingA01Profile;

// Runs diff, download and scan through RunMzr against settings files written here and virtual
// relays whose registers can be read back. RecordOf builds a model's initial settings with some
// changes, WriteFile puts them into the temporary folder, and the tests pass the path to the tool
// as a user would. State lives in the relay: a download changes what later runs read from the same
// relay, so the order of runs within a test matters. Downloads carry --yes because there is no
// terminal to confirm them on. For the scan, SharedLine joins several started relays behind one
// device path.
const models::ModelDescription& A01() {
    return models::MzrA01Description();
}

using Changes = std::vector<std::pair<const char*, pages::SettingValue>>;

// Each name has to be a field of the model, since the result of FindField is dereferenced at once.
// A value that Set refuses is reported with its name, and the record is still returned: the
// function returns a value, so it cannot use ASSERT, which returns nothing.
pages::SettingsRecord RecordOf(const models::ModelDescription& model, const Changes& changes) {
    pages::SettingsRecord record = pages::SettingsRecord::Initial(model);
    for (const auto& [name, value] : changes) {
        EXPECT_TRUE(record.Set(*model.FindField(name), value)) << name;
    }
    return record;
}

// Keeps files, records and stored settings of one test in one temporary folder. No test here
// stores a port or an address, so each run names its port, and without --address it reaches the
// relay at address 1.
class CommissioningTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settingsFolder_.emplace(dir_.path());
    }

    // Returns the full path for the command line. The file is closed when the function returns, so
    // its bytes are on disk before a command reads it. The same name written twice replaces the
    // earlier file.
    std::string WriteFile(const char* name, const models::ModelDescription& model,
                          const Changes& changes = {}) const {
        const auto bytes = doc::WriteSettingsFile(model, RecordOf(model, changes), "");
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return dir_.filePath(name).toStdString();
    }

    // Pickup 7.3 A, IOCR pickup 64 A.
    std::string ChangedA01File(const char* name = "changed.mzr") const {
        return WriteFile(name, A01(), {{"tocrPickup", 7.3}, {"iocrPickup", std::int32_t{64}}});
    }

    QTemporaryDir dir_;
    // Declared after dir_ and so destroyed before it, while the folder still exists.
    std::optional<UserSettingsFolder> settingsFolder_;
};

// One difference of each kind MZR-P01 holds: a list, an integer, a double (a T/S delay) and a
// single-precision time dial; then MZR-F02's 16-bit reference phase.
TEST_F(CommissioningTest, DiffOfTwoFilesListsEachDifferenceAsTheFormShowsIt) {
    const models::ModelDescription& p01 = models::MzrP01Description();
    const std::string a = WriteFile("a.mzr", p01);
    // The type of each value matters as much as its size: std::int32_t for the list entry and the
    // integer, 2.5f for the single-precision dial, 0.5 for the double.
    const std::string b = WriteFile("b.mzr", p01,
                                    {{"orprCurve", std::int32_t{2}},
                                     {"orprPickup", std::int32_t{800}},
                                     {"orprTimeDial", 2.5f},
                                     {"tsDelay[3]", 0.5}});
    const Result diff = RunMzr({"diff", a, b});
    EXPECT_EQ(diff.code, kExitSettingsDiffer) << diff.err;
    // One line per changed setting, the first file's value on the left and the second's on the
    // right, with list entries by name and numbers with the decimals and unit of the form.
    // Unchanged settings do not appear.
    EXPECT_EQ(diff.out,
              "O(R)PR Setting / Curve: NI-1 -> NI-2\n"
              "O(R)PR Setting / Pickup: 750 W -> 800 W\n"
              "O(R)PR Setting / Time Dial: 10.0 -> 2.5\n"
              "T/S 3 / Delay Time: 0.00 sec -> 0.50 sec\n");

    const Result json = RunMzr({"diff", a, b, "--json"});
    EXPECT_EQ(json.code, kExitSettingsDiffer);
    EXPECT_TRUE(Contains(json.out,
                         "{\"model\": \"MZR-P01\", \"equal\": false, \"differences\": "
                         "[{\"name\": \"orprCurve\""))
        << json.out;
    EXPECT_TRUE(Contains(json.out, "\"name\": \"orprTimeDial\"") &&
                Contains(json.out, "\"b\": 2.5"))
        << json.out;
    EXPECT_TRUE(Contains(json.out, "}], \"format\": 1}\n")) << json.out;

    const models::ModelDescription& f02 = models::MzrF02Description();
    const std::string f02a = WriteFile("f02a.mzr", f02);
    pages::SettingsRecord phases = pages::SettingsRecord::Initial(f02);
    std::size_t changed = 0;
    // Looks the fields up by their storage and not by name, so it sets whichever ones are 16-bit.
    // That is why RecordOf, which goes by name, is not used here.
    for (models::FieldIndex field = 0; field < f02.fields.size(); ++field) {
        if (f02.fields[field].storage == models::Storage::kInt16) {
            phases.Set(field, std::int16_t{30});
            ++changed;
        }
    }
    // Without a 16-bit field the two files would be equal and the diff below would test nothing.
    ASSERT_GT(changed, 0U);
    const auto bytes = doc::WriteSettingsFile(f02, phases, "");
    QFile file(dir_.filePath("f02b.mzr"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Unlike in WriteFile, this QFile is still in scope when diff runs. Without the close, bytes
    // still in its buffer would be missing from the file that diff reads.
    file.close();
    const Result sixteen = RunMzr({"diff", f02a, dir_.filePath("f02b.mzr").toStdString()});
    EXPECT_EQ(sixteen.code, kExitSettingsDiffer);
    EXPECT_TRUE(Contains(sixteen.out, "REF Phase: 45 ° -> 30 °")) << sixteen.out;
}

TEST_F(CommissioningTest, DiffOfAgreeingFilesPrintsNothingAndOfTwoModelsRefuses) {
    const std::string a = WriteFile("a.mzr", A01());
    // 5.04 lies between two steps of 0.1 and comes to the initial 5.0, so the files agree although
    // the numbers given differ.
    const std::string same = WriteFile("same.mzr", A01(), {{"tocrPickup", 5.04}});
    const Result agree = RunMzr({"diff", a, same});
    EXPECT_EQ(agree.code, kExitOk) << agree.err;
    EXPECT_EQ(agree.out, "");

    const std::string other = WriteFile("e01.mzr", models::MzrE01Description());
    const Result models = RunMzr({"diff", a, other});
    EXPECT_EQ(models.code, kExitBadInput);
    EXPECT_EQ(models.out, "");
    EXPECT_TRUE(Contains(models.err, "only settings of one model can be compared")) << models.err;
}

TEST_F(CommissioningTest, DiffAgainstTheRelayReadsItByAnUpload) {
    sim::PtyRelay relay(MovingA01Profile());
    ASSERT_TRUE(relay.Start()) << relay.Error();
    const std::string changed = ChangedA01File();
    ASSERT_EQ(RunMzr({"download", changed, "--port", relay.DevicePath(), "--yes"}).code, kExitOk);

    EXPECT_EQ(RunMzr({"diff", changed, "--relay", "--port", relay.DevicePath()}).code, kExitOk);
    const Result diff =
        RunMzr({"diff", WriteFile("initial.mzr", A01()), "--relay", "--port", relay.DevicePath()});
    EXPECT_EQ(diff.code, kExitSettingsDiffer) << diff.err;
    EXPECT_EQ(diff.out,
              "Time OCR / Pickup: 5.0 A -> 7.3 A\n"
              "Inst. OCR / Pickup: 50 A -> 64 A\n");
}

// MZR-JD01's angle is whole degrees on steps of 2: a file's 21 goes out as 20. Files compare
// by what they send; the relay by what it holds, here 21 kept in the angle's register.
TEST_F(CommissioningTest, DiffComparesAFileByWhatItSendsAndTheRelayByWhatItHolds) {
    const models::ModelDescription& jd01 = models::MzrJd01Description();
    const std::string odd = WriteFile("21.mzr", jd01, {{"porAngle", std::int32_t{21}}});
    const std::string even = WriteFile("20.mzr", jd01, {{"porAngle", std::int32_t{20}}});
    const std::string other = WriteFile("24.mzr", jd01, {{"porAngle", std::int32_t{24}}});

    const Result same = RunMzr({"diff", odd, even});
    EXPECT_EQ(same.code, kExitOk) << same.out;
    EXPECT_EQ(same.out, "");
    const Result differs = RunMzr({"diff", odd, other});
    EXPECT_EQ(differs.code, kExitSettingsDiffer);
    EXPECT_EQ(differs.out, "POR Setting / Angle: 21 ° (sent as 20 °) -> 24 °\n");
    const Result json = RunMzr({"diff", odd, other, "--json"});
    EXPECT_TRUE(Contains(json.out, "\"a\": 21, \"b\": 24, \"aText\": \"21 ° (sent as 20 °)\""))
        << json.out;

    const models::FieldIndex angle = *jd01.FindField("porAngle");
    std::uint16_t angleRegister = 0;
    while (jd01.registers[angleRegister].field != angle) {
        ++angleRegister;
    }
    sim::RelayProfile profile;
    profile.model = std::string(jd01.modelName);
    profile.modelChars = jd01.modelChars;
    profile.registerCount = static_cast<std::uint16_t>(jd01.RegisterCount());
    sim::PtyRelay relay(profile, sim::FaultPlan::KeepsOther(angleRegister, 21));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    const Result verify =
        RunMzr({"download", odd, "--port", relay.DevicePath(), "--yes", "--verify"});
    EXPECT_EQ(verify.code, kExitVerifyFailed) << verify.err;
    EXPECT_EQ(verify.out, "POR Setting / Angle: 20 ° -> 21 °\n");
    const Result relayDiff = RunMzr({"diff", even, "--relay", "--port", relay.DevicePath()});
    EXPECT_EQ(relayDiff.code, kExitSettingsDiffer) << relayDiff.err;
    EXPECT_EQ(relayDiff.out, "POR Setting / Angle: 20 ° -> 21 °\n");
}

TEST_F(CommissioningTest, AVerifiedDownloadPassesAndLeavesARecordEachTime) {
    sim::PtyRelay relay(MovingA01Profile());
    ASSERT_TRUE(relay.Start()) << relay.Error();
    const std::string file = ChangedA01File();
    ASSERT_TRUE(QDir(dir_.path()).mkdir("records"));
    const std::string records = dir_.filePath("records").toStdString();
    const std::vector<std::string> args = {"download", file,       "--port",   relay.DevicePath(),
                                           "--yes",    "--verify", "--record", records};

    const Result first = RunMzr(args);
    EXPECT_EQ(first.code, kExitOk) << first.err;
    EXPECT_TRUE(Contains(first.err, "verified: the relay reads back the settings written"));
    const Result second = RunMzr(args);
    EXPECT_EQ(second.code, kExitOk) << second.err;

    const QStringList names = QDir(dir_.filePath("records")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 2) << "one record per download, none overwritten";
    const std::regex name(R"(\d{8}-\d{6}-MZR-A01-a1(-2)?\.txt)");
    QFile record(dir_.filePath("records/" + names[0]));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const std::string text = record.readAll().toStdString();
    EXPECT_TRUE(std::regex_match(names[0].toStdString(), name)) << names[0].toStdString();
    EXPECT_TRUE(Contains(text, "port: " + relay.DevicePath() + "\n"));
    EXPECT_TRUE(Contains(text, "address: 1\n"));
    EXPECT_TRUE(Contains(text, "relay: MZR-A01\nfirmware: 2.10\n"));
    EXPECT_TRUE(Contains(text, "settings file: " + file + "\n"));
    EXPECT_TRUE(std::regex_search(text, std::regex("settings file SHA-256: [0-9a-f]{64}\n")));
    EXPECT_TRUE(Contains(text, "Pickup        : 7.3 A")) << "the report of the settings read back";
}

// The relay echoes the write but keeps 99 (9.9 A) in register 1, the pickup.
TEST_F(CommissioningTest, AVerifiedDownloadFindsAValueTheRelayKeepsOtherwise) {
    sim::PtyRelay relay(MovingA01Profile(), sim::FaultPlan::KeepsOther(1, 99));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    ASSERT_TRUE(QDir(dir_.path()).mkdir("records"));
    const Result download =
        RunMzr({"download", ChangedA01File(), "--port", relay.DevicePath(), "--yes", "--verify",
                "--record", dir_.filePath("records").toStdString()});
    EXPECT_EQ(download.code, kExitVerifyFailed) << download.err;
    EXPECT_TRUE(Contains(download.err, "Success: Download Success!\n"));
    EXPECT_EQ(download.out, "Time OCR / Pickup: 7.3 A -> 9.9 A\n");
    EXPECT_TRUE(QDir(dir_.filePath("records")).isEmpty()) << "no record of a failed verify";

    // Without --verify the same download is the plain one, and succeeds.
    EXPECT_EQ(RunMzr({"download", ChangedA01File(), "--port", relay.DevicePath(), "--yes"}).code,
              kExitOk);
}

// The file moves the relay to address 7 at 9600 baud (list entry 5); a pseudo-terminal carries
// any rate, so the read-back at the new rate reaches it.
TEST_F(CommissioningTest, AVerifiedDownloadFollowsTheRelayToItsNewAddress) {
    sim::PtyRelay relay(MovingA01Profile(1));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    const std::string file = WriteFile(
        "moved.mzr", A01(),
        {{"tocrPickup", 6.0}, {"modbusAddress", std::int32_t{7}}, {"baudRate", std::int32_t{5}}});
    const Result download =
        RunMzr({"download", file, "--port", relay.DevicePath(), "--yes", "--verify"});
    EXPECT_EQ(download.code, kExitOk) << download.err;
    EXPECT_TRUE(Contains(download.err, "the relay now answers to address 7: reading back there"));
    EXPECT_TRUE(
        Contains(download.err, "the relay now talks at 9600 baud: reading back at that rate"));
    EXPECT_TRUE(Contains(download.err, "verified"));
    // It answers there from now on, and no longer at 1.
    EXPECT_EQ(RunMzr({"identify", "--port", relay.DevicePath(), "--address", "7"}).code, kExitOk);
}

TEST_F(CommissioningTest, BeforeShowsWhatTheDownloadChanges) {
    sim::PtyRelay relay(MovingA01Profile());
    ASSERT_TRUE(relay.Start()) << relay.Error();
    ASSERT_EQ(
        RunMzr({"download", WriteFile("initial.mzr", A01()), "--port", relay.DevicePath(), "--yes"})
            .code,
        kExitOk);
    const Result before =
        RunMzr({"download", ChangedA01File(), "--port", relay.DevicePath(), "--yes", "--before"});
    EXPECT_EQ(before.code, kExitOk) << before.err;
    EXPECT_EQ(before.out,
              "Time OCR / Pickup: 5.0 A -> 7.3 A\n"
              "Inst. OCR / Pickup: 50 A -> 64 A\n");
    EXPECT_EQ(relay.DownloadBlock()[1], 73);
    EXPECT_FALSE(Contains(before.err, "the relay will")) << "it stays where it is";

    // A file that moves the relay says so in the question, and with --before for a script
    // that answers it with --yes.
    const std::string moved = WriteFile(
        "moved.mzr", A01(), {{"modbusAddress", std::int32_t{7}}, {"baudRate", std::int32_t{5}}});
    const Result asked =
        RunMzr({"download", moved, "--port", relay.DevicePath()}, "n\n", {true, false});
    EXPECT_EQ(asked.code, kExitUsage) << asked.err;
    EXPECT_TRUE(Contains(asked.err,
                         "DOWNLOAD: 정정치를 변경하시겠습니까?\n\n"
                         "the relay will answer at address 7 after this download\n"
                         "the relay will talk at 9600 bps; this line stays at 19200 bps [y/N] "))
        << asked.err;
    EXPECT_EQ(relay.DownloadBlock()[*pages::AddressRegisterOf(A01())], 1) << "not downloaded";
    const Result moves =
        RunMzr({"download", moved, "--port", relay.DevicePath(), "--yes", "--before"});
    EXPECT_EQ(moves.code, kExitOk) << moves.err;
    EXPECT_TRUE(Contains(moves.err,
                         "mzr download: the relay will answer at address 7 after this download\n"
                         "mzr download: the relay will talk at 9600 bps; this line stays at "
                         "19200 bps\n"))
        << moves.err;
}

// Three relays on one line at 1, 2 and 3 that move to the address a download gives them. The
// file says address 1: written as it stands to all three, every relay would answer at 1 and
// none could be told apart again. Each gets its own address in its block instead.
TEST_F(CommissioningTest, ABatchLeavesEachRelayAtItsOwnAddress) {
    sim::PtyRelay first(MovingA01Profile(1));
    sim::PtyRelay second(MovingA01Profile(2));
    sim::PtyRelay third(MovingA01Profile(3));
    sim::SharedLine line;
    ASSERT_TRUE(first.Start() && second.Start() && third.Start());
    ASSERT_TRUE(line.Start({&first, &second, &third})) << line.Error();
    const std::string file = ChangedA01File();
    const Result batch =
        RunMzr({"download", file, "--port", line.DevicePath(), "--address", "1-3", "--yes"});
    EXPECT_EQ(batch.code, kExitOk) << batch.err;
    EXPECT_EQ(batch.out,
              "address 1: Download Success! (address setting 1)\n"
              "address 2: Download Success! (address setting 2)\n"
              "address 3: Download Success! (address setting 3)\n");
    EXPECT_TRUE(Contains(batch.err,
                         "each relay keeps its own address: the file's address "
                         "setting (1) is written as the relay's own\n"))
        << batch.err;
    EXPECT_TRUE(std::regex_search(
        batch.err, std::regex("mzr download: 3 relays in \\d+\\.\\d s: 3 downloaded\n")))
        << batch.err;

    const std::uint16_t addressRegister = *pages::AddressRegisterOf(A01());
    int address = 1;
    for (const sim::PtyRelay* relay : {&first, &second, &third}) {
        EXPECT_EQ(relay->DownloadBlock()[addressRegister], address);
        EXPECT_EQ(relay->DownloadBlock()[1], 73) << "the file's pickup, 7.3 A";
        const Result identify =
            RunMzr({"identify", "--port", line.DevicePath(), "--address", std::to_string(address)});
        EXPECT_EQ(identify.code, kExitOk) << "address " << address << ": " << identify.err;
        EXPECT_EQ(identify.out, "MZR-A01 firmware 2.10\n");
        ++address;
    }

    // On a terminal: one line per relay, rewritten for each step, and one question for all.
    const Result terminal = RunMzr(
        {"download", file, "--port", line.DevicePath(), "--address", "1-2"}, "y\n", {true, true});
    EXPECT_EQ(terminal.code, kExitOk) << terminal.err;
    EXPECT_TRUE(Contains(terminal.err,
                         "\r\033[Kaddress 1: device check: reading the relay's identity..."
                         "\r\033[Kaddress 1: DOWNLOAD: 정정치를 변경하시겠습니까? [y/N] "
                         "\r\033[Kaddress 1: write: 26 registers from 4000...\r\033[K"))
        << terminal.err;
    EXPECT_TRUE(Contains(terminal.err,
                         "\r\033[Kaddress 2: device check: reading the relay's identity..."
                         "\r\033[Kaddress 2: write: 26 registers from 4000...\r\033[K"))
        << terminal.err;
    EXPECT_FALSE(Contains(terminal.err, "...\n")) << "no step takes a line of its own";
    EXPECT_EQ(terminal.out,
              "address 1: Download Success! (address setting 1)\n"
              "address 2: Download Success! (address setting 2)\n");
}

// Relays at 1 to 3 on one line, of which 2 keeps 9.9 A as its pickup, and a silent one at 4:
// each read back at its own address, a record for each verified one, one table at the end.
TEST_F(CommissioningTest, AVerifiedBatchReadsEachRelayBackAndEndsWithOneTable) {
    sim::PtyRelay first(MovingA01Profile(1));
    sim::PtyRelay second(MovingA01Profile(2), sim::FaultPlan::KeepsOther(1, 99));
    sim::PtyRelay third(MovingA01Profile(3));
    sim::PtyRelay silent(MovingA01Profile(4), sim::FaultPlan::Silent());
    sim::SharedLine line;
    ASSERT_TRUE(first.Start() && second.Start() && third.Start() && silent.Start());
    ASSERT_TRUE(line.Start({&first, &second, &third, &silent})) << line.Error();
    ASSERT_TRUE(QDir(dir_.path()).mkdir("records"));
    const std::string records = dir_.filePath("records").toStdString();

    const Result batch = RunMzr({"download", ChangedA01File(), "--port", line.DevicePath(),
                                 "--address", "1-4", "--yes", "--verify", "--record", records});
    EXPECT_EQ(batch.code, kExitVerifyFailed) << batch.err;
    EXPECT_EQ(batch.out,
              "address 1: Download Success! (address setting 1), verified\n"
              "address 2: Download Success! (address setting 2), reads back 1 setting otherwise\n"
              "address 3: Download Success! (address setting 3), verified\n"
              "address 4: Communication failure!\n"
              "address  result                          differs (written -> read back)\n"
              "1        verified\n"
              "2        reads back 1 setting otherwise  Time OCR / Pickup: 7.3 A -> 9.9 A\n"
              "3        verified\n"
              "4        Communication failure!\n");
    EXPECT_TRUE(std::regex_search(
        batch.err,
        std::regex("mzr download: 4 relays in \\d+\\.\\d s: 3 downloaded, 2 verified\n")))
        << batch.err;

    const QStringList names = QDir(dir_.filePath("records")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 2) << "a record for each relay that was verified";
    EXPECT_TRUE(
        std::regex_match(names[0].toStdString(), std::regex(R"(\d{8}-\d{6}-MZR-A01-a1\.txt)")));
    EXPECT_TRUE(
        std::regex_match(names[1].toStdString(), std::regex(R"(\d{8}-\d{6}-MZR-A01-a3\.txt)")));
    QFile record(dir_.filePath("records/" + names[1]));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const std::string text = record.readAll().toStdString();
    EXPECT_TRUE(Contains(text, "address: 3\nbaud: 19200\n")) << text;
    EXPECT_TRUE(Contains(batch.err, "address 3: as-left record written to ")) << batch.err;
}

// The record folder is checked before the device check: a download whose record cannot be
// kept is never made, for one relay or a batch.
TEST_F(CommissioningTest, ARecordFolderThatCannotBeWrittenSendsNothing) {
    sim::PtyRelay relay(MovingA01Profile(1));
    ASSERT_TRUE(relay.Start()) << relay.Error();
    const std::string file = ChangedA01File();

    ASSERT_TRUE(QFile(dir_.filePath("plain")).open(QIODevice::WriteOnly));
    const std::string fifo = dir_.filePath("fifo").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A folder no file can be made in: as root, whom permissions do not stop, one of the
    // kernel's; otherwise a folder without write permission.
    std::string readOnly = "/sys";
    if (::geteuid() != 0) {
        ASSERT_TRUE(QDir(dir_.path()).mkdir("locked"));
        readOnly = dir_.filePath("locked").toStdString();
        ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
    }
    struct Case {
        std::string folder;
        std::string reason;
    };
    const Case cases[] = {
        {dir_.filePath("missing").toStdString(), "does not exist"},
        {dir_.filePath("plain/below").toStdString(), "does not exist"},
        {dir_.filePath("plain").toStdString(), "is a regular file, not a folder"},
        {fifo, "is a FIFO, not a folder"},
        {"/dev/null", "is a character device, not a folder"},
        {readOnly, "no record can be written into " + readOnly + ": cannot create "},
    };
    for (const Case& c : cases) {
        for (const char* addresses : {"1", "1-2"}) {
            SCOPED_TRACE(c.folder + " for " + addresses);
            const Result download =
                RunMzr({"download", file, "--port", relay.DevicePath(), "--address", addresses,
                        "--yes", "--verify", "--record", c.folder});
            EXPECT_EQ(download.code, kExitBadInput);
            EXPECT_TRUE(Contains(download.err, c.reason)) << download.err;
            EXPECT_TRUE(Contains(download.err, "; nothing was sent\n")) << download.err;
            EXPECT_EQ(download.out, "");
        }
    }
    EXPECT_EQ(relay.RequestsReceived(), 0U);
    EXPECT_EQ(relay.DownloadBlock(), std::vector<std::uint16_t>(26, 0));
    EXPECT_TRUE(QDir(readOnly.c_str())
                    .entryList({".mzr-record-probe-*"}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    // The probe leaves nothing behind where it could write.
    ASSERT_TRUE(QDir(dir_.path()).mkdir("records"));
    EXPECT_EQ(RunMzr({"download", file, "--port", relay.DevicePath(), "--yes", "--verify",
                      "--record", dir_.filePath("records").toStdString()})
                  .code,
              kExitOk);
    EXPECT_EQ(QDir(dir_.filePath("records")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Relays at 2 and 9 on one line, and one at 5 that never answers.
TEST_F(CommissioningTest, ScanFindsTheRelaysOnALineAndNothingAtASilentAddress) {
    sim::PtyRelay second(MovingA01Profile(2));
    sim::PtyRelay silent(MovingA01Profile(5), sim::FaultPlan::Silent());
    sim::RelayProfile e01 = MovingA01Profile(9);
    e01.model = "MZR-E01";
    e01.version = "1.07";
    sim::PtyRelay ninth(e01);
    sim::SharedLine line;
    ASSERT_TRUE(second.Start() && silent.Start() && ninth.Start());
    ASSERT_TRUE(line.Start({&second, &silent, &ninth})) << line.Error();

    const Result scan = RunMzr({"scan", "--port", line.DevicePath(), "--addresses", "1-10"});
    EXPECT_EQ(scan.code, kExitOk) << scan.err;
    EXPECT_EQ(scan.out,
              "address 2, 19200 baud: MZR-A01 firmware 2.10\n"
              "address 9, 19200 baud: MZR-E01 firmware 1.07\n");
    EXPECT_EQ(second.DownloadBlock(), std::vector<std::uint16_t>(26, 0)) << "the scan only reads";

    const Result first =
        RunMzr({"scan", "--port", line.DevicePath(), "--addresses", "1-10", "--first", "--json"});
    EXPECT_EQ(first.code, kExitOk);
    EXPECT_EQ(first.out,
              "{\"found\": [{\"address\": 2, \"baud\": 19200, \"model\": \"MZR-A01\", "
              "\"firmware\": \"2.10\", \"exception\": null}], \"complete\": true, \"stopped\": "
              "null, \"format\": 1}\n");

    // --first over the whole range ends with the relay at 2: the addresses after it are never
    // asked. Every relay on the line hears every request: those to 1 and 2, and no more.
    const std::size_t fifthBefore = silent.RequestsReceived();
    const std::size_t ninthBefore = ninth.RequestsReceived();
    const Result whole = RunMzr({"scan", "--port", line.DevicePath(), "--first"});
    EXPECT_EQ(whole.out, "address 2, 19200 baud: MZR-A01 firmware 2.10\n");
    // The line carries a request to each relay on a thread of its own: the count may trail the
    // reply that ended the scan by a moment.
    EXPECT_TRUE(silent.WaitForRequestsReceived(fifthBefore + 2, std::chrono::seconds(2)));
    EXPECT_TRUE(ninth.WaitForRequestsReceived(ninthBefore + 2, std::chrono::seconds(2)));
    EXPECT_FALSE(silent.WaitForRequestsReceived(fifthBefore + 3, std::chrono::milliseconds(300)));
    EXPECT_FALSE(ninth.WaitForRequestsReceived(ninthBefore + 3, std::chrono::milliseconds(0)));

    const Result none = RunMzr({"scan", "--port", line.DevicePath(), "--addresses", "5"});
    EXPECT_EQ(none.code, kExitNoReply);
    EXPECT_EQ(none.out, "");
}

// Relays that take their time, replying at line speed: 30 and 60 ms late are found with the
// default window; one 300 ms late is missed by it (its reply comes in the next address's
// window and is not taken for that address's), and found by a wider --reply-window or by the
// second pass of --thorough.
TEST_F(CommissioningTest, ScanFindsLateRelaysWithTheDefaultWindowAndSlowOnesWhenAskedTo) {
    sim::PtyRelay thirty(MovingA01Profile(2), sim::FaultPlan::Delay(30).AtLineSpeed());
    sim::PtyRelay sixty(MovingA01Profile(4), sim::FaultPlan::Delay(60).AtLineSpeed());
    sim::PtyRelay slow(MovingA01Profile(6), sim::FaultPlan::Delay(300).AtLineSpeed());
    sim::SharedLine line;
    ASSERT_TRUE(thirty.Start() && sixty.Start() && slow.Start());
    ASSERT_TRUE(line.Start({&thirty, &sixty, &slow})) << line.Error();

    const Result scan = RunMzr({"scan", "--port", line.DevicePath(), "--addresses", "1-7"});
    EXPECT_EQ(scan.code, kExitOk) << scan.err;
    EXPECT_EQ(scan.out,
              "address 2, 19200 baud: MZR-A01 firmware 2.10\n"
              "address 4, 19200 baud: MZR-A01 firmware 2.10\n");

    const Result wide =
        RunMzr({"scan", "--port", line.DevicePath(), "--addresses", "6", "--reply-window", "500"});
    EXPECT_EQ(wide.code, kExitOk) << wide.err;
    EXPECT_EQ(wide.out, "address 6, 19200 baud: MZR-A01 firmware 2.10\n");

    const Result thorough =
        RunMzr({"scan", "--port", line.DevicePath(), "--addresses", "5-7", "--thorough"});
    EXPECT_EQ(thorough.code, kExitOk) << thorough.err;
    EXPECT_EQ(thorough.out, "address 6, 19200 baud: MZR-A01 firmware 2.10\n");
}

}  // namespace
}  // namespace mzr::cli
