// The command-line tool over the ground and combined overcurrent relays MZR-B01, MZR-AB01 and
// MZR-AB02, each end to end as for MZR-A01: new, show, set and report on a file; download,
// upload, status and fault read against a virtual relay of the model on a pseudo-terminal;
// a relay whose name runs on into the ninth register refused; and `mzr simulate` serving the
// model from the catalogue alone.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "doc/settings_file.h"
#include "run.h"
#include "run_in_process.h"
#include "sim/pty_relay.h"

namespace mzr::cli {
namespace {

using in_process::Contains;
using in_process::Result;
using in_process::RunMzr;

// What follows `label` and its padding on the output line that starts with it ("1.234 kA"
// from "In           1.234 kA"); empty when no line does.
std::string ValueOf(const std::string& out, const std::string& label) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(label + " ", 0) == 0) {
            return line.substr(line.find_first_not_of(' ', label.size()));
        }
    }
    return {};
}

std::string ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

std::optional<doc::SettingsDocument> ReadDocument(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    const auto result = doc::ReadSettingsFile(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (const auto* document = std::get_if<doc::SettingsDocument>(&result)) {
        return *document;
    }
    return std::nullopt;
}

// A register of the download block and the value a change puts there.
struct RegisterValue {
    std::size_t offset;
    std::uint16_t value;
};

struct ModelCase {
    const char* name;
    int type;
    std::size_t payloadBytes;
    std::size_t modelChars;
    std::uint16_t registerCount;
    // A change given to `new` and one given to `set`, as the user types them, and how
    // `show --json` then prints each (snapped to its step) and the register it goes to.
    std::string newChange;
    std::string newShown;
    RegisterValue newRegister;
    std::string setChange;
    std::string setShown;
    RegisterValue setRegister;
    const char* reportHeading;  // the last block heading of "2. Setting Data"
    bool sevenOutputs;
    std::vector<std::uint16_t> measurements;
    std::pair<std::string, std::string> measurementShown;  // label, value and unit
    std::vector<std::uint16_t> faultRecord;
    std::string faultElement;
    std::pair<std::string, std::string> faultCurrentShown;
    // A relay whose name has one more character within the C registers ("" for C = 7).
    std::string longerName;
};

const std::vector<ModelCase>& Models() {
    static const std::vector<ModelCase> kModels = {
        {"MZR-B01",
         2,
         140,
         7,
         26,
         // 0.25 A snaps to 0.2 A: (0.2 + 0.0005) x 10 -> 2 in 4001.
         "tocgrPickup=0.25",
         "\"tocgrPickup\": 0.2,",
         {1, 2},
         // A ground CT of 403 snaps to 400, 4008.
         "groundCtRatio=403",
         "\"groundCtRatio\": 400,",
         {8, 400},
         "     O C G R ",
         false,
         {1234},
         {"In", "1.234 kA"},
         {3, 2, 12, 1234},
         "IOCGR",
         {"In", "12.34 A"},
         ""},
        {"MZR-AB01",
         10,
         220,
         9,
         40,
         // The seventh output's delay: 1.239 s snaps to 1.23 s, 4037.
         "tsDelay[7]=1.239",
         "\"tsDelay[7]\": 1.23,",
         {37, 123},
         // A phase CT typed as 12 is 10, 4015.
         "phaseCtRatio=12",
         "\"phaseCtRatio\": 10,",
         {15, 10},
         "     O C G R ",
         true,
         {1234, 2345, 3456, 4567},
         {"Ic", "3.456 kA"},
         {3, 7, 12, 100, 200, 300, 400},
         "TOCGR",
         {"In", "4.00 A"},
         "MZR-AB012"},
        {"MZR-AB02",
         8,
         188,
         9,
         34,
         // 5 A, below MZR-AB01's range, 4005.
         "iocrPickup=5",
         "\"iocrPickup\": 5,",
         {5, 5},
         // T/S 5's contact OFF, 4029.
         "tsContact[5]=0",
         "\"tsContact[5]\": 0,",
         {29, 0},
         "     O C G R ",
         false,
         {10, 20, 30, 40},
         {"In", "0.040 kA"},
         {1, 2, 0, 1, 2, 3, 4},
         "IOCR A",
         {"Ia", "0.01 A"},
         "MZR-AB022"},
    };
    return kModels;
}

class OvercurrentModelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The user's store on Linux is the INI file under this folder from now on.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    }

    std::string Path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    static sim::RelayProfile Profile(const ModelCase& model, std::string name) {
        sim::RelayProfile profile;
        profile.model = std::move(name);
        profile.modelChars = model.modelChars;
        profile.registerCount = model.registerCount;
        profile.version = "1.20";
        return profile;
    }

    QTemporaryDir dir_;
};

TEST_F(OvercurrentModelsTest, FileCommandsWorkForEachModel) {
    for (const ModelCase& model : Models()) {
        SCOPED_TRACE(model.name);
        const std::string file = Path(std::string(model.name) + ".mzr");
        const Result created = RunMzr({"new", model.name, "-o", file, model.newChange});
        ASSERT_EQ(created.code, kExitOk) << created.err;
        const std::string bytes = ReadBytes(file);
        // The type, the payload, the empty report's length byte.
        ASSERT_EQ(bytes.size(), 4 + model.payloadBytes + 1);
        EXPECT_EQ(bytes.substr(0, 4),
                  std::string({static_cast<char>(model.type), '\0', '\0', '\0'}));

        const Result set = RunMzr({"set", file, model.setChange});
        ASSERT_EQ(set.code, kExitOk) << set.err;
        const Result shown = RunMzr({"show", file, "--json"});
        ASSERT_EQ(shown.code, kExitOk) << shown.err;
        EXPECT_TRUE(Contains(shown.out, "{\"type\": " + std::to_string(model.type) +
                                            ", \"model\": \"" + model.name + "\""))
            << shown.out;
        EXPECT_TRUE(Contains(shown.out, model.newShown)) << shown.out;
        EXPECT_TRUE(Contains(shown.out, model.setShown)) << shown.out;

        const Result report = RunMzr({"report", file});
        ASSERT_EQ(report.code, kExitOk) << report.err;
        EXPECT_TRUE(Contains(report.out, std::string("     TYPE         : ") + model.name))
            << report.out;
        EXPECT_TRUE(Contains(report.out, std::string(model.reportHeading) + "\n")) << report.out;
        EXPECT_TRUE(Contains(report.out, "     T/S 5 Output  - Contact : ")) << report.out;
        EXPECT_EQ(Contains(report.out, "T/S 7 Output"), model.sevenOutputs) << report.out;
    }
}

TEST_F(OvercurrentModelsTest, LinkCommandsWorkForEachModelAgainstItsVirtualRelay) {
    for (const ModelCase& model : Models()) {
        SCOPED_TRACE(model.name);
        sim::PtyRelay relay(Profile(model, model.name));
        ASSERT_TRUE(relay.Start()) << relay.Error();
        const std::string port = relay.DevicePath();
        const std::string file = Path(std::string(model.name) + "-in.mzr");
        ASSERT_EQ(RunMzr({"new", model.name, "-o", file, model.newChange, model.setChange}).code,
                  kExitOk);

        const Result download = RunMzr({"download", file, "--port", port, "--yes"});
        EXPECT_EQ(download.code, kExitOk) << download.err;
        EXPECT_EQ(download.err, "Success: Download Success!\n");
        const auto block = relay.DownloadBlock();
        ASSERT_EQ(block.size(), model.registerCount);
        EXPECT_EQ(block[model.newRegister.offset], model.newRegister.value);
        EXPECT_EQ(block[model.setRegister.offset], model.setRegister.value);

        const std::string out = Path(std::string(model.name) + "-out.mzr");
        const Result upload = RunMzr({"upload", model.name, "-o", out, "--port", port});
        EXPECT_EQ(upload.code, kExitOk) << upload.err;
        const auto sent = ReadDocument(file);
        const auto received = ReadDocument(out);
        ASSERT_TRUE(sent && received);
        EXPECT_EQ(received->type, model.type);
        EXPECT_EQ(received->record, sent->record);
        EXPECT_TRUE(Contains(received->reportTextUtf8,
                             std::string("TYPE         : ") + model.name + " (ver 1.20)"))
            << received->reportTextUtf8;

        // The lamps of register 1100 (Power Fail) and the measurements.
        relay.SetStateFlags(0x0001, 0x0000);
        relay.SetMeasurements(model.measurements);
        const Result status = RunMzr({"status", model.name, "--port", port});
        EXPECT_EQ(status.code, kExitOk) << status.err;
        EXPECT_EQ(ValueOf(status.out, "Power Fail"), "set") << status.out;
        EXPECT_EQ(ValueOf(status.out, model.measurementShown.first), model.measurementShown.second)
            << status.out;

        relay.SetFaultRecord(model.faultRecord);
        const Result fault = RunMzr({"fault", "read", model.name, "--port", port});
        EXPECT_EQ(fault.code, kExitOk) << fault.err;
        EXPECT_EQ(ValueOf(fault.out, "Fault Element"), model.faultElement) << fault.out;
        EXPECT_EQ(ValueOf(fault.out, model.faultCurrentShown.first), model.faultCurrentShown.second)
            << fault.out;
    }
}

TEST_F(OvercurrentModelsTest, ARelayWhoseNameRunsIntoTheNinthRegisterIsAnotherModel) {
    for (const ModelCase& model : Models()) {
        if (model.longerName.empty()) {
            continue;
        }
        SCOPED_TRACE(model.name);
        sim::PtyRelay relay(Profile(model, model.longerName));
        ASSERT_TRUE(relay.Start()) << relay.Error();
        const std::string file = Path(std::string(model.name) + ".mzr");
        ASSERT_EQ(RunMzr({"new", model.name, "-o", file}).code, kExitOk);
        const Result download = RunMzr({"download", file, "--port", relay.DevicePath(), "--yes"});
        EXPECT_EQ(download.code, kExitWrongModel);
        EXPECT_EQ(download.err, "Fail: Device type of setting tool and device not matched!\n");
        EXPECT_TRUE(relay.DownloadBlock().empty() ||
                    relay.DownloadBlock() == std::vector<std::uint16_t>(model.registerCount, 0))
            << "nothing written";
        const Result status = RunMzr({"status", model.name, "--port", relay.DevicePath()});
        EXPECT_EQ(status.code, kExitWrongModel) << status.err;
    }
}

// Hands each complete line written to it to a waiting test, from whatever thread writes.
class FirstLine : public std::streambuf {
  public:
    std::optional<std::string> Wait(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, timeout, [this] { return line_.has_value(); })) {
            return std::nullopt;
        }
        return line_;
    }

  protected:
    int overflow(int c) override {
        std::lock_guard lock(mutex_);
        if (c == '\n' && !line_) {
            line_ = current_;
            arrived_.notify_all();
        } else if (c != traits_type::eof() && !line_) {
            current_.push_back(static_cast<char>(c));
        }
        return c;
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::optional<std::string> line_;
    std::string current_;
};

TEST_F(OvercurrentModelsTest, SimulateServesEachModelFromTheCatalogue) {
    for (const ModelCase& model : Models()) {
        SCOPED_TRACE(model.name);
        FirstLine lines;
        std::ostream out(&lines);
        std::ostringstream err;
        std::istringstream in;
        int exitCode = -1;
        std::thread simulate([&] { exitCode = cli::Run({"simulate", model.name}, in, out, err); });
        const auto path = lines.Wait(std::chrono::seconds(5));
        if (path) {
            const std::string file = Path(std::string(model.name) + "-sim.mzr");
            // No ASSERT before the join: the thread must be stopped whatever fails.
            EXPECT_EQ(RunMzr({"new", model.name, "-o", file}).code, kExitOk);
            const Result download = RunMzr({"download", file, "--port", *path, "--yes"});
            EXPECT_EQ(download.code, kExitOk) << download.err;
            const Result status = RunMzr({"status", model.name, "--port", *path});
            EXPECT_EQ(status.code, kExitOk) << status.err;
            // Only once the path is out is the command's stop handler in place.
            std::raise(SIGTERM);
        }
        simulate.join();
        ASSERT_TRUE(path) << "exit " << exitCode << ": " << err.str();
        EXPECT_EQ(exitCode, kExitOk) << err.str();
    }
}

}  // namespace
}  // namespace mzr::cli
