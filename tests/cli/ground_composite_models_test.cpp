// Every command of `mzr` for the ground and composite relays MZR-F01, MZR-AEF01, MZR-CDE01 and
// MZR-ACD01, in-process, against a virtual relay of the model on a pseudo-terminal: a new file
// with one changed setting, show, set, report, then download, upload, status and fault read.
// The expected registers and texts are worked out by hand from each model's tables.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "doc/settings_file.h"
#include "models/model_catalogue.h"
#include "pages/settings_encoding.h"
#include "run.h"
#include "run_in_process.h"
#include "sim/pty_relay.h"

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;

// The value printed behind `label` in a column of "label   value" lines; nullopt without it.
std::optional<std::string> ValueOf(const std::string& out, const std::string& label) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // The space behind the label keeps it from matching a longer label that begins the same
        // way. The first matching line wins.
        if (line.starts_with(label + " ")) {
            // Skips the padding of the column but keeps spaces inside the value, so "Fault Time
            // 1.230 sec" gives "1.230 sec". A label with nothing but spaces behind it gives an
            // empty string, which is not the same as a missing label.
            const auto start = line.find_first_not_of(' ', label.size());
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return std::nullopt;
}

// A file that cannot be opened and one the reader refuses both give nullopt, so a caller has to
// check the result before using it.
std::optional<doc::SettingsDocument> ReadDocument(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    // The span is a view into data, which therefore has to live until the call returns. The
    // document is then copied out of the local result.
    const auto result = doc::ReadSettingsFile(std::span(
        reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())));
    if (const auto* document = std::get_if<doc::SettingsDocument>(&result)) {
        return *document;
    }
    return std::nullopt;
}

using Lines = std::vector<std::pair<std::string, std::string>>;

// What one model is given and what must come out. The change is used by both tests; the flags,
// measurements and fault registers are loaded into the virtual relay by the second.
struct ModelCase {
    int type;
    std::string model;
    // One change for `new`, and where and how it lands in the download block.
    std::string change;
    // Counted from 0 within the downloaded block, not a register address of the relay.
    std::size_t changedRegister;
    // The value after scaling and cutting, as it is sent: 160 V goes out as 1600, a ratio of 12.34
    // as 123.
    std::uint16_t changedValue;
    std::string reportPart;
    std::uint16_t flags1101;
    // Raw registers in the relay's order. For MZR-F01 each magnitude is followed by its angle:
    // 660, 1800 reads as 6.60 kV at 180.0 degrees.
    std::vector<std::uint16_t> measurements;
    // A selection of the printed lines; labels not listed here are not checked.
    Lines status;
    // Count, element code, time in 0.01 s, then the values. Here the angles come after all the
    // magnitudes: MZR-F01 has 1234, 250, 900, 450 for 123.4 V at 90.0 and 2.50 mA at 45.0 degrees.
    std::vector<std::uint16_t> fault;
    Lines faultLines;
};

// Printed by gtest in the names of the cases.
void PrintTo(const ModelCase& c, std::ostream* out) {
    *out << c.model;
}

// Element codes belong to the model: SGR is 1 for MZR-F01 and 7 for MZR-AEF01, so a row cannot be
// copied to another model without working out its codes again.
const ModelCase kCases[] = {
    {6,
     "MZR-F01",
     "sgrIoPickup=2.35",  // snapped to 2.3 mA, sent as 23 in register 2
     2,
     23,
     "            Io Pickup     : 2.3 mA\n",
     0x0001,
     {660, 1800, 250, 900},
     {{"SGR Start", "set"},
      {"SGR Fault", "clear"},
      {"Vo", "6.60 ∠ 180.0 ˚ kV"},
      {"Io", "2.50 ∠ 90.0 ˚ mA"}},
     {3, 1, 123, 1234, 250, 900, 450},
     {{"Fault Element", "SGR"},
      {"Fault Time", "1.230 sec"},
      {"Vo", "123.4 ∠ 90.0 ˚ V"},
      {"Io", "2.50 ∠ 45.0 ˚ mA"}}},
    {14,
     "MZR-AEF01",
     "groundPtRatio=12.34",  // kept as typed, sent as 123 in register 21
     21,
     123,
     "     Ground PT Ratio         : 12.3 : 1\n",
     0x0300,
     {1234, 5, 660, 1800, 250, 900},
     {{"OCR Start", "clear"},
      {"SGR Start", "set"},
      {"Ia", "1.234 kA"},
      {"Ic", "0.005 kA"},
      {"Io", "2.50 ∠ 90.0 ˚ mA"}},
     {2, 7, 123, 1234, 567, 635, 250, 300, 900},
     {{"Fault Element", "SGR"},
      {"Ia", "12.34 A"},
      {"Vo", "63.5 ∠ 30.0 ˚ V"},
      {"Io", "2.50 ∠ 90.0 ˚ mA"}}},
    {15,
     "MZR-CDE01",
     "iovgrPickup=160",  // sent as 1600 in register 16
     16,
     1600,
     "            Pickup        : 160.0 V\n",
     0x0111,
     {12345, 6600, 11000, 63},
     {{"OVR Start", "set"},
      {"UVR Start", "set"},
      {"OVGR Start", "set"},
      {"Va(b)", "123.45 kV"},
      {"Vo", "0.63 kV"}},
     {3, 8, 123, 1100, 1101, 999, 635},
     {{"Fault Element", "IOVGR"}, {"Vb(c)", "110.1 V"}, {"Vo", "63.5 V"}}},
    {13,
     "MZR-ACD01",
     "phaseCtRatio=12",  // not a step of 5, kept and sent as 12 in register 20
     20,
     12,
     "     Phase CT Ratio          : 12 : 5\n",
     0x0201,
     {1234, 5, 6600, 11000, 12345},
     {{"OCR Start", "set"},
      {"OVR Start", "clear"},
      {"UVR Start", "set"},
      {"Ia", "1.234 kA"},
      {"Vca", "123.45 kV"}},
     {2, 4, 5, 1234, 567, 1100, 1101, 999},
     {{"Fault Element", "IOCR C"},
      {"Fault Time", "0.050 sec"},
      {"Ic", "5.67 A"},
      {"Vca", "99.9 V"}}},
};

// Each test runs once per entry of kCases, with a new folder and no relay until StartRelay is
// called.
class GroundCompositeModelCommands : public ::testing::TestWithParam<ModelCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Sends the user's settings to the temporary folder, so the commands do not depend on a
        // port or address stored on this machine. It must run before the commands create their
        // QSettings, as existing objects keep their path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        // The lookup gives a null pointer for a type it does not find. A fatal failure in SetUp
        // makes gtest skip the test body, so the tests can use model_ unchecked.
        model_ = models::FindModelDescription(GetParam().type);
        ASSERT_NE(model_, nullptr) << GetParam().model;
    }

    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    // A relay of the model, as `mzr simulate MODEL` serves it.
    sim::PtyRelay& StartRelay() {
        // Identity, modelChars and register count come from the catalogue entry, so the relay
        // answers as the model under test and no numbers are repeated here.
        sim::RelayProfile profile;
        profile.model = std::string(model_->acceptedModels.front());
        profile.modelChars = model_->modelChars;
        profile.registerCount = model_->RegisterCount();
        // The returned reference is valid until the fixture ends or StartRelay is called again,
        // which replaces the relay.
        relay_ = std::make_unique<sim::PtyRelay>(profile);
        EXPECT_TRUE(relay_->Start()) << relay_->Error();
        return *relay_;
    }

    QTemporaryDir dir_;
    // Not owned; set in SetUp before either test reads it.
    const models::ModelDescription* model_ = nullptr;
    std::unique_ptr<sim::PtyRelay> relay_;
};

// One file goes through new, show, set, show and report, so each step relies on what the steps
// before it left there.
TEST_P(GroundCompositeModelCommands, FileCommands) {
    const ModelCase& c = GetParam();
    const std::string file = Path("new.mzr");
    const Result created = RunMzr({"new", c.model, "-o", file, c.change});
    ASSERT_EQ(created.code, kExitOk) << created.err;

    const Result json = RunMzr({"show", file, "--json"});
    EXPECT_EQ(json.code, kExitOk) << json.err;
    EXPECT_TRUE(json.out.starts_with("{\"type\": " + std::to_string(c.type) + ", \"model\": \"" +
                                     c.model + "\", \"settings\": {"))
        << json.out;

    // Set takes a list by its entry text and snaps a delay to 0.01 s.
    const Result set = RunMzr({"set", file, "tsDelay[1]=1.239", "tsReset[2]=manual"});
    EXPECT_EQ(set.code, kExitOk) << set.err;
    const Result shown = RunMzr({"show", file, "--json"});
    EXPECT_TRUE(Contains(shown.out, "\"tsDelay[1]\": 1.23, ")) << shown.out;
    EXPECT_TRUE(Contains(shown.out, "\"tsReset[2]\": 1, ")) << shown.out;

    const Result report = RunMzr({"report", file});
    EXPECT_EQ(report.code, kExitOk) << report.err;
    EXPECT_TRUE(Contains(report.out, "     TYPE         : " + c.model + " (ver ")) << report.out;
    // The setting given to new must still be in the report after the set, which changed other
    // settings.
    EXPECT_TRUE(Contains(report.out, c.reportPart)) << report.out;
    EXPECT_TRUE(Contains(report.out, "     T/S 2 Output  - Contact : ")) << report.out;
}

TEST_P(GroundCompositeModelCommands, DownloadUploadStatusAndFaultRead) {
    const ModelCase& c = GetParam();
    sim::PtyRelay& relay = StartRelay();
    const std::string file = Path("relay.mzr");
    ASSERT_EQ(RunMzr({"new", c.model, "-o", file, c.change}).code, kExitOk);
    // Keeps the record as it stands in the file, to be encoded again and compared with what the
    // relay received.
    const auto written = ReadDocument(file);
    ASSERT_TRUE(written);

    const Result download = RunMzr({"download", file, "--port", relay.DevicePath(), "--yes"});
    EXPECT_EQ(download.code, kExitOk) << download.err;
    const auto block = relay.DownloadBlock();
    // Fatal, because the next check indexes into the block.
    ASSERT_EQ(block.size(), model_->RegisterCount());
    // This value was worked out by hand. The check below uses the program's own encoder and could
    // not notice an error that the download shares with it.
    EXPECT_EQ(block[c.changedRegister], c.changedValue);
    EXPECT_EQ(block, pages::EncodeSettings(*model_, written->record));

    const std::string out = Path("uploaded.mzr");
    const Result upload = RunMzr({"upload", c.model, "-o", out, "--port", relay.DevicePath()});
    EXPECT_EQ(upload.code, kExitOk) << upload.err;
    const auto uploaded = ReadDocument(out);
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(uploaded->type, c.type);
    // Registers are compared, not records, because a register can hold less than the file: a ratio
    // typed as 12.34 is sent as 123 and comes back as 12.3.
    EXPECT_EQ(pages::EncodeSettings(*model_, uploaded->record), block)
        << "the relay's registers read back into the same settings";

    // The first word is the same for every model and lights Power Fail; the second holds the start
    // flags of the model's own elements.
    relay.SetStateFlags(0x0001, c.flags1101);
    ASSERT_TRUE(relay.SetMeasurements(c.measurements));
    const Result status = RunMzr({"status", c.model, "--port", relay.DevicePath()});
    EXPECT_EQ(status.code, kExitOk) << status.err;
    EXPECT_EQ(ValueOf(status.out, "Power Fail"), "set") << status.out;
    for (const auto& [label, value] : c.status) {
        EXPECT_EQ(ValueOf(status.out, label), value) << label << "\n" << status.out;
    }

    ASSERT_TRUE(relay.SetFaultRecord(c.fault));
    const Result fault = RunMzr({"fault", "read", c.model, "--port", relay.DevicePath()});
    EXPECT_EQ(fault.code, kExitOk) << fault.err;
    for (const auto& [label, value] : c.faultLines) {
        EXPECT_EQ(ValueOf(fault.out, label), value) << label << "\n" << fault.out;
    }
}

// "MZR-AEF01" -> "AEF01": test names take letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<ModelCase>& param) {
    // Drops the four characters "MZR-", whose hyphen is not allowed. What remains must differ
    // between the models, as gtest needs unique names.
    return param.param.model.substr(4);
}

// Makes eight tests from four models and two test bodies, with names that end in the model, such
// as FileCommands/AEF01.
INSTANTIATE_TEST_SUITE_P(Models, GroundCompositeModelCommands, ::testing::ValuesIn(kCases),
                         CaseName);

}  // namespace
}  // namespace mzr::cli
