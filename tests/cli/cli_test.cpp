// The command-line tool in-process: top-level usage, and `identify` against a virtual relay.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run.h"
#include "sim/pty_relay.h"

namespace mzr::cli {
namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result RunMzr(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int code = Run(args, in, out, err);
    return {code, out.str(), err.str()};
}

TEST(Cli, UsageAndHelp) {
    const Result none = RunMzr({});
    EXPECT_EQ(none.code, kExitUsage);
    EXPECT_NE(none.err.find("usage: mzr"), std::string::npos);

    const Result help = RunMzr({"--help"});
    EXPECT_EQ(help.code, kExitOk);
    EXPECT_NE(help.out.find("identify"), std::string::npos);
    EXPECT_NE(help.out.find("simulate"), std::string::npos);

    const Result unknown = RunMzr({"frobnicate"});
    EXPECT_EQ(unknown.code, kExitUsage);
    EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);

    const Result commandHelp = RunMzr({"identify", "--help"});
    EXPECT_EQ(commandHelp.code, kExitOk);
    EXPECT_NE(commandHelp.out.find("usage: mzr identify"), std::string::npos);
}

class IdentifyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        sim::RelayProfile profile;
        profile.model = "MZR-CD01";
        profile.modelChars = 8;
        profile.registerCount = 37;
        profile.version = "3.02";
        relay_ = std::make_unique<sim::PtyRelay>(profile);
        ASSERT_TRUE(relay_->Start()) << relay_->Error();
    }
    std::unique_ptr<sim::PtyRelay> relay_;
};

TEST_F(IdentifyTest, PrintsModelAndFirmware) {
    const Result text = RunMzr({"identify", "--port", relay_->DevicePath()});
    EXPECT_EQ(text.code, kExitOk) << text.err;
    EXPECT_EQ(text.out, "MZR-CD01 firmware 3.02\n");

    const Result json = RunMzr({"identify", "--port", relay_->DevicePath(), "--json"});
    EXPECT_EQ(json.out, "{\"model\": \"MZR-CD01\", \"version\": \"3.02\"}\n");
}

TEST_F(IdentifyTest, TraceShowsEveryFrameOnStderr) {
    const Result traced = RunMzr({"--trace", "identify", "--port", relay_->DevicePath()});
    EXPECT_EQ(traced.code, kExitOk);
    EXPECT_NE(traced.err.find("TX   8 B  slave 1 fn 3 read holding registers 0, 20\n"
                              "    01 03 00 00 00 14 45 C5"),
              std::string::npos)
        << traced.err;
    EXPECT_NE(traced.err.find("RX  45 B"), std::string::npos);
}

TEST_F(IdentifyTest, FailuresHaveTheirExitCodes) {
    relay_->SetFaultPlan(sim::FaultPlan::Exception(6));
    EXPECT_EQ(RunMzr({"identify", "--port", relay_->DevicePath()}).code, kExitErrorReply);

    relay_->SetFaultPlan(sim::FaultPlan::Silent());
    const Result silent = RunMzr({"identify", "--port", relay_->DevicePath()});
    EXPECT_EQ(silent.code, kExitNoReply);
    EXPECT_NE(silent.err.find("Communication failure!"), std::string::npos);
    EXPECT_EQ(relay_->RequestsReceived(), 1U + 4U) << "sent once and re-sent three times";

    const Result missing = RunMzr({"identify", "--port", "/dev/mzr-no-such-port"});
    EXPECT_EQ(missing.code, kExitNoReply);
    EXPECT_NE(missing.err.find("/dev/mzr-no-such-port"), std::string::npos);

    EXPECT_EQ(RunMzr({"identify", "--address", "255"}).code, kExitUsage);
    EXPECT_EQ(RunMzr({"identify", "extra"}).code, kExitUsage);
}

}  // namespace
}  // namespace mzr::cli
