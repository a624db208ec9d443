// Every command of `mzr` over the voltage relays MZR-C01, MZR-D01, MZR-CD01 and MZR-JD01, one
// table row per model: a new file with changed settings (snapped to their steps), shown, set,
// reported on stdout and into a CP949 file, downloaded into a virtual relay of the model on a
// pseudo-terminal and uploaded back, and the relay's state, measurements and fault record
// read. The expected values are worked out from each model's tables.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/relay_line_sizes.h"
#include "run.h"
#include "run_in_process.h"
#include "sim/pty_relay.h"

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;

// The settings of `show --json`, without the report text.
std::string SettingsOf(const std::string& json) {
    const auto start = json.find("\"settings\"");
    const auto end = json.find("\"report\"");
    return start == std::string::npos || end == std::string::npos ? json
                                                                  : json.substr(start, end - start);
}

struct VoltageModelCase {
    const char* model;
    int type;
    std::vector<std::string> changes;  // for `mzr new`, as typed
    std::vector<const char*> shown;    // parts of `show --json` after `new`
    std::string change;                // one more for `mzr set`
    const char* changed;               // its part of `show --json`
    std::string refused;               // a change `mzr set` refuses
    std::vector<std::pair<std::size_t, std::uint16_t>> registers;  // of the download block
    std::vector<const char*> report;                // lines of `mzr report` on stdout
    std::string reportFileBytes;                    // a part of the CP949 report file
    std::pair<std::uint16_t, std::uint16_t> state;  // registers 1100 and 1101
    std::vector<std::uint16_t> measurements;        // from 1000
    std::vector<const char*> status;                // lines of `mzr status`
    std::vector<std::uint16_t> fault;               // from 1300
    std::vector<const char*> faultLines;            // lines of `mzr fault read`
};

const std::vector<VoltageModelCase>& Cases() {
    static const std::vector<VoltageModelCase> cases = {
        {"MZR-C01",
         3,
         // 131.9 V snaps down to whole volts; 0.299 s to hundredths.
         {"ovrPickup=131.9", "ovrCurve=DT", "ptRatio=3200", "tsDelay[2]=0.299", "tsContact[5]=OFF"},
         {"\"ovrCurve\": 2,", "\"ovrPickup\": 131,", "\"ptRatio\": 3200,", "\"tsDelay[2]\": 0.29,",
          "\"tsContact[5]\": 0,"},
         "ovrTimeDial=0.55",
         "\"ovrTimeDial\": 0.5,",
         "ovrPickup=171",
         // 131 x 10; 0.5 x 10; 3200 x 10; 0.29 x 100 at 4011; T/S 5 contact at 4018.
         {{0, 2}, {1, 1310}, {2, 5}, {5, 32000}, {11, 29}, {18, 0}},
         {"            Pickup        : 131.0 V", "     Phase PT Ratio          : 3200.0 : 1"},
         "Definite Time : 0.04 sec\r\n",
         {0x0000, 0x0003},
         {12345},
         {"OVR Start   set", "OVR Fault   set", "CPU         clear", "Vp          123.45 kV"},
         {3, 1, 150, 1234},
         {"Fault Count    3 time(s)", "Fault Element  OVR", "Fault Time     1.500 sec",
          "Vp             123.4 V"}},
        {"MZR-D01",
         4,
         {"uvrPickup=95.5", "rstTime=180", "rstMode=ON", "opMode=INDUCTION"},
         {"\"uvrPickup\": 95,", "\"rstTime\": 180,", "\"rstMode\": 0,", "\"opMode\": 1,"},
         "uvrDtTime=0.049",
         "\"uvrDtTime\": 0.04,",
         // 180.000001 is 180.0f, but the reset time is tested in double precision.
         "rstTime=180.000001",
         {{1, 950}, {3, 4}, {4, 1}, {5, 0}, {6, 1800}},
         {"            Manual Reset  : INDUCTION", "            RST Time      : 180.0 sec"},
         "RST Mode      : ON\r\n",
         {0x0001, 0x0001},
         {2290},
         {"Power Fail  set", "UVR Start   set", "UVR Fault   clear", "Vp          22.90 kV"},
         {7, 1, 234, 888},
         {"Fault Element  UVR", "Fault Time     2.340 sec", "Vp             88.8 V"}},
        {"MZR-CD01",
         11,
         {"ptRatio=3199.95", "ovrDtTime=0.049", "tsContact[7]=UVR_C", "ptConnection=Wye"},
         {"\"ptRatio\": 3199.9,", "\"ovrDtTime\": 0.04,", "\"tsContact[7]\": 9,",
          "\"ptConnection\": 1,"},
         "uvrCurve=OFF",
         "\"uvrCurve\": 0,",
         // 3200.0001 is 3200.0f, but the PT ratio is tested in double precision here.
         "ptRatio=3200.0001",
         {{3, 4}, {4, 0}, {12, 1}, {13, 31999}, {32, 9}},
         {"     PT Connection           : Wye", "     T/S 7 Output  - Contact : UVR_C"},
         "Phase PT Ratio          : 3199.9 : 1\r\n",
         // Only the low bytes count: 0x11 starts both elements.
         {0xFF00, 0xFF11},
         {11000, 29, 65535},
         {"Power Fail  clear", "OVR Start   set", "OVR A(B)    clear", "UVR Start   set",
          "Va(b)       110.00 kV", "Vb(c)       0.29 kV", "Vc(a)       655.35 kV"},
         {5, 5, 123, 1100, 1099, 1},
         {"Fault Element  UVR_B(C)", "Fault Time     1.23 sec", "Vb(c)          109.9 V",
          "Vc(a)          0.1 V"}},
        {"MZR-JD01",
         12,
         // An angle of 21 snaps to the step of 2.
         {"porAngle=21", "ptSecondary=63.5", "uvrPickup=180", "tsContact[3]=POR+RPR"},
         {"\"porAngle\": 20,", "\"ptSecondary\": 63.5,", "\"uvrPickup\": 180,",
          "\"tsContact[3]\": 7,"},
         "porMode=OFF",
         "\"porMode\": 0,",
         "porAngle=91",
         {{1, 1800}, {7, 0}, {8, 20}, {15, 635}, {22, 7}},
         {"            Angle         : 20 °", "     Rated Voltage           : 63.5 V"},
         // "°" is A1 C6 in CP949.
         "Angle         : 20 \xA1\xC6\r\n",
         {0x0002, 0x002A},
         {11000, 1200, 6351, 3599, 1, 0},
         {"CPU         set", "UVR Fault   set", "POR Start   clear", "RPR Fault   set",
          "Va(b)       110.00 ∠ 120.0 ˚ kV", "Vb(c)       63.51 ∠ 359.9 ˚ kV"},
         {2, 2, 150, 1100, 1101, 5, 1200, 0, 3599},
         {"Fault Element  POR", "Fault Time     1.50 sec", "Va(b)          110.0 ∠ 120.0 ˚ V",
          "Vc(a)          0.5 ∠ 359.9 ˚ V"}},
    };
    return cases;
}

class VoltageModelCommands : public ::testing::TestWithParam<VoltageModelCase> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The user's store on Linux is the INI file under this folder from now on.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }

    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    static std::string ReadAll(const std::string& path) {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        return file.readAll().toStdString();
    }

    QTemporaryDir dir_;
};

TEST_P(VoltageModelCommands, FileCommands) {
    const VoltageModelCase& c = GetParam();
    const std::string file = Path("settings.mzr");
    std::vector<std::string> create = {"new", c.model, "-o", file};
    create.insert(create.end(), c.changes.begin(), c.changes.end());
    const Result created = RunMzr(create);
    ASSERT_EQ(created.code, kExitOk) << created.err;

    const Result shown = RunMzr({"show", file, "--json"});
    ASSERT_EQ(shown.code, kExitOk) << shown.err;
    EXPECT_TRUE(Contains(
        shown.out, "{\"type\": " + std::to_string(c.type) + ", \"model\": \"" + c.model + "\""))
        << shown.out;
    for (const char* part : c.shown) {
        EXPECT_TRUE(Contains(shown.out, part)) << part << "\n" << shown.out;
    }

    EXPECT_EQ(RunMzr({"set", file, c.change}).code, kExitOk);
    const std::string changed = RunMzr({"show", file, "--json"}).out;
    EXPECT_TRUE(Contains(changed, c.changed)) << changed;
    const std::string before = ReadAll(file);
    EXPECT_EQ(RunMzr({"set", file, c.refused}).code, kExitBadInput) << c.refused;
    EXPECT_EQ(ReadAll(file), before) << "a refused change leaves the file as it was";

    const Result report = RunMzr({"report", file});
    ASSERT_EQ(report.code, kExitOk) << report.err;
    EXPECT_TRUE(Contains(report.out, std::string("     TYPE         : ") + c.model + " (ver"));
    for (const char* line : c.report) {
        EXPECT_TRUE(Contains(report.out, std::string(line) + "\n")) << line << "\n" << report.out;
    }
    const std::string saved = Path("report.txt");
    ASSERT_EQ(RunMzr({"report", file, "-o", saved}).code, kExitOk);
    EXPECT_TRUE(Contains(ReadAll(saved), c.reportFileBytes)) << ReadAll(saved);
}

TEST_P(VoltageModelCommands, LinkCommandsAgainstAVirtualRelay) {
    const VoltageModelCase& c = GetParam();
    const auto sizes = app::FindRelayLineSizes(c.type);
    ASSERT_TRUE(sizes.has_value());
    sim::RelayProfile profile;
    profile.model = std::string(sizes->identity);
    profile.modelChars = static_cast<std::size_t>(sizes->modelChars);
    profile.registerCount = static_cast<std::uint16_t>(sizes->registerCount);
    profile.version = "1.07";
    sim::PtyRelay relay(profile);
    ASSERT_TRUE(relay.Start()) << relay.Error();
    const std::string port = relay.DevicePath();

    const std::string file = Path("settings.mzr");
    std::vector<std::string> create = {"new", c.model, "-o", file};
    create.insert(create.end(), c.changes.begin(), c.changes.end());
    create.push_back(c.change);
    ASSERT_EQ(RunMzr(create).code, kExitOk);

    const Result download = RunMzr({"download", file, "--port", port, "--yes"});
    EXPECT_EQ(download.code, kExitOk) << download.err;
    EXPECT_EQ(download.err, "Success: Download Success!\n");
    const auto block = relay.DownloadBlock();
    ASSERT_EQ(block.size(), static_cast<std::size_t>(sizes->registerCount));
    for (const auto& [k, value] : c.registers) {
        EXPECT_EQ(block[k], value) << "register " << 4000 + k;
    }

    const std::string back = Path("back.mzr");
    const Result upload = RunMzr({"upload", c.model, "-o", back, "--port", port});
    EXPECT_EQ(upload.code, kExitOk) << upload.err;
    EXPECT_EQ(SettingsOf(RunMzr({"show", back, "--json"}).out),
              SettingsOf(RunMzr({"show", file, "--json"}).out));

    relay.SetStateFlags(c.state.first, c.state.second);
    relay.SetMeasurements(c.measurements);
    const Result status = RunMzr({"status", c.model, "--port", port});
    EXPECT_EQ(status.code, kExitOk) << status.err;
    for (const char* line : c.status) {
        EXPECT_TRUE(Contains(status.out, std::string(line) + "\n")) << line << "\n" << status.out;
    }

    relay.SetFaultRecord(c.fault);
    const Result fault = RunMzr({"fault", "read", c.model, "--port", port});
    EXPECT_EQ(fault.code, kExitOk) << fault.err;
    for (const char* line : c.faultLines) {
        EXPECT_TRUE(Contains(fault.out, std::string(line) + "\n")) << line << "\n" << fault.out;
    }
}

INSTANTIATE_TEST_SUITE_P(VoltageModels, VoltageModelCommands, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<VoltageModelCase>& param) {
                             std::string name(param.param.model);
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace mzr::cli
