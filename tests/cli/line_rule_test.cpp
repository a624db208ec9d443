// Every link command against a relay that keeps the line's rule strictly: a request that
// starts within 3.5 characters of silence after the relay's reply is taken for the tail of
// that reply and never answered. Each command must end as it does on any relay, without a
// request sent twice (a re-send after a time-out), and the relay must count no request that
// came too soon: neither inside a command nor at the start of the next one, which opens the
// port again the moment the one before has closed it. Run at once (a pseudo-terminal delivers each
// reply whole) and at line speed (the reply's bytes arrive one by one, each when a 19200 baud line
// would have carried it).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "run_in_process.h"
#include "sim/pty_relay.h"
#include "sim/shared_line.h"
#include "support/a01_relay.h"
#include "user_settings_folder.h"

namespace mzr::cli {
namespace {

using in_process::Result;
using in_process::RunMzr;
using test::A01Profile;

// The requests the relays heard, in order.
class RequestLog {
  public:
    void Watch(sim::PtyRelay& relay) {
        relay.SetObserver([this](const sim::PtyRelay::Exchange& exchange) {
            std::lock_guard lock(mutex_);
            requests_.push_back(exchange.request);
        });
    }
    std::vector<std::vector<std::uint8_t>> Take() {
        std::lock_guard lock(mutex_);
        return std::exchange(requests_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<std::vector<std::uint8_t>> requests_;
};

// A command's requests, each different from the one before: a time-out's re-send is the same
// request again.
void ExpectNoResend(const std::vector<std::vector<std::uint8_t>>& requests,
                    const std::string& command) {
    EXPECT_FALSE(requests.empty()) << command;
    for (std::size_t k = 1; k < requests.size(); ++k) {
        EXPECT_NE(requests[k], requests[k - 1]) << command << ": request " << k << " sent again";
    }
}

struct Pace {
    const char* name;
    sim::FaultPlan plan;
};

void PrintTo(const Pace& pace, std::ostream* out) {
    *out << pace.name;
}

class LineRuleTest : public ::testing::TestWithParam<Pace> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        settingsFolder_.emplace(dir_.path());
        ASSERT_TRUE(GetParam().plan.strictSilence);
    }

    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
    std::optional<UserSettingsFolder> settingsFolder_;
};

TEST_P(LineRuleTest, EveryLinkCommandSucceedsWithoutAResendOnAStrictRelay) {
    sim::PtyRelay relay(A01Profile(), GetParam().plan);
    RequestLog log;
    log.Watch(relay);
    ASSERT_TRUE(relay.Start()) << relay.Error();
    const std::string port = relay.DevicePath();
    const std::string file = Path("a01.mzr");
    ASSERT_EQ(RunMzr({"new", "MZR-A01", "-o", file}).code, kExitOk);
    const std::string uploaded = Path("uploaded.mzr");

    const std::vector<std::vector<std::string>> commands = {
        {"identify", "--port", port},
        {"download", file, "--port", port, "--yes"},
        {"download", file, "--port", port, "--yes", "--verify"},
        {"upload", "MZR-A01", "-o", uploaded, "--port", port},
        {"diff", file, "--relay", "--port", port},
        {"status", "MZR-A01", "--port", port},
        {"fault", "read", "MZR-A01", "--port", port},
        {"fault", "clear", "MZR-A01", "--port", port},
        {"reset", "MZR-A01", "--port", port},
    };
    for (const auto& command : commands) {
        const std::string name = command[0] + (command[0] == "fault" ? " " + command[1] : "");
        const Result result = RunMzr(command);
        EXPECT_EQ(result.code, kExitOk) << name << ": " << result.err;
        ASSERT_TRUE(relay.WaitForRequestsDone(relay.RequestsReceived(), std::chrono::seconds(2)));
        ExpectNoResend(log.Take(), name);
        EXPECT_EQ(relay.RequestsTooSoon(), 0U) << name << " sent a request within the silence";
    }
}

// Eight relays on one line: each request follows the reply of another relay, which the
// master must let end as well.
TEST_P(LineRuleTest, ABatchDownloadAndAScanOnASharedLineKeepTheSilence) {
    std::vector<std::unique_ptr<sim::PtyRelay>> relays;
    std::vector<const sim::PtyRelay*> joined;
    RequestLog log;
    for (std::uint8_t address = 1; address <= 8; ++address) {
        relays.push_back(std::make_unique<sim::PtyRelay>(A01Profile(address), GetParam().plan));
        log.Watch(*relays.back());
        ASSERT_TRUE(relays.back()->Start()) << relays.back()->Error();
        joined.push_back(relays.back().get());
    }
    sim::SharedLine line;
    ASSERT_TRUE(line.Start(joined)) << line.Error();
    const std::string file = Path("a01.mzr");
    ASSERT_EQ(RunMzr({"new", "MZR-A01", "-o", file}).code, kExitOk);

    const Result batch =
        RunMzr({"download", file, "--port", line.DevicePath(), "--address", "1-8", "--yes"});
    EXPECT_EQ(batch.code, kExitOk) << batch.err;
    const Result scan = RunMzr({"scan", "--port", line.DevicePath(), "--addresses", "1-8"});
    EXPECT_EQ(scan.code, kExitOk) << scan.err;
    for (const auto& relay : relays) {
        ASSERT_TRUE(relay->WaitForRequestsDone(relay->RequestsReceived(), std::chrono::seconds(2)));
        EXPECT_EQ(relay->RequestsTooSoon(), 0U) << "relay " << int(relay->Profile().slaveAddress);
    }
    // Each relay heard its device check and write, then the scan's device check.
    const auto requests = log.Take();
    EXPECT_EQ(requests.size(), 8U * 3U);
}

INSTANTIATE_TEST_SUITE_P(Paces, LineRuleTest,
                         ::testing::Values(Pace{"AtOnce", sim::FaultPlan::None()},
                                           Pace{"AtLineSpeed",
                                                sim::FaultPlan::None().AtLineSpeed()}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace mzr::cli
