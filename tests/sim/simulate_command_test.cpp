/*
 * Runs the `simulate` command through cli::Run inside the test process and checks its exit code,
 * its two output streams and the bytes it puts on the line. Bad arguments are tried on the test's
 * own thread, since the command returns at once with an error. For the serving cases
 * SimulateInProcess runs the command on a second thread, LineSignal hands over the device path it
 * prints, and a LineEnd opened on that path plays the master. The order matters there: wait for
 * the path, exchange frames, then stop the command with SIGTERM and read the exit code.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "comm/request_builder.h"
#include "golden_frames.h"
#include "line_end.h"
#include "run.h"

namespace mzr::cli {
namespace {

using Words = std::vector<std::string>;

// The base is a complete command line that the command accepts, so an error in a case built on it
// comes from the extra words appended at its end.
Words WithBase(const Words& extra) {
    Words words = {"simulate", "MZR-A01", "--model-chars", "7", "--registers", "26"};
    words.insert(words.end(), extra.begin(), extra.end());
    return words;
}

// Nothing here raises SIGTERM, so a case the command wrongly accepted would go on serving and hang
// the test rather than fail it.
TEST(SimulateCommandTest, UsageErrorsExitWithOneAndSayWhatIsWrong) {
    const struct {
        Words args;
        const char* message;
    } cases[] = {
        {{"simulate"}, "expected one MODEL"},
        {{"simulate", "MZR-A01", "MZR-B01", "--model-chars", "7", "--registers", "26"},
         "expected one MODEL"},
        {{"simulate", "MZR-Q99", "--registers", "26"}, "--model-chars is required"},
        {{"simulate", "MZR-Q99", "--model-chars", "7"}, "--registers is required"},
        {{"simulate", "MZR-A01", "--model-chars", "10", "--registers", "26"},
         "model-chars is 10; expected 7, 8, 9 or 11"},
        {{"simulate", "MZR-A01", "--model-chars", "seven", "--registers", "26"},
         "--model-chars must be a number in 1..11, not 'seven'"},
        {{"simulate", "MZR-A01", "--model-chars", "7", "--registers", "0"},
         "--registers must be a number in 1..100"},
        {{"simulate", "MZR-A01", "--model-chars", "7", "--registers", "101"},
         "--registers must be a number in 1..100"},
        {{"simulate", "MZR-ACD01", "--model-chars", "7", "--registers", "44"},
         "longer than its 7 device-check registers"},
        {WithBase({"--address", "0"}), "--address must be a slave address in 1..247"},
        {WithBase({"--address", "248"}), "--address must be a slave address in 1..247"},
        {WithBase({"--version", "1.0"}), "the version must be 4 printable characters"},
        {WithBase({"--fault", "bogus"}), "unknown fault 'bogus'"},
        {WithBase({"--fault", "exception:12"}), "exception code of 1..11"},
        {WithBase({"--fault", "wrong-model:MZR-A01"}), "reads as MZR-A01 in 7 characters"},
        {WithBase({"--fault", "wrong-model:MZR-A01X"}), "reads as MZR-A01 in 7 characters"},
        {WithBase({"--fault-count", "2"}), "--fault-count needs --fault"},
        {WithBase({"--fault", "silent", "--fault-count", "0"}),
         "--fault-count must be a number of requests"},
        {WithBase({"--baud", "9600"}), "--baud needs --line-speed"},
        {WithBase({"--line-speed", "--baud", "300"}), "--baud must be a rate in 1200..115200"},
        {WithBase({"--state", "1"}), "--state takes the two registers 1100,1101"},
        {WithBase({"--state", "1,2,3"}), "--state takes the two registers 1100,1101"},
        {WithBase({"--measurements", "1,2,3,4,5,6,7,8,9,10,11,12"}),
         "--measurements takes up to 11"},
        {WithBase({"--fault-record", "1,x"}), "--fault-record takes up to 12"},
        {WithBase({"--fault-record", "70000"}), "--fault-record takes up to 12"},
        {WithBase({"--address", "1-3,2"}), "--address: "},
        {WithBase({"--address", "1,248"}),
         "--address: 248 is not a slave address in 1..247 (in '1,248')"},
        {WithBase({"--address", "1-3", "--fault", "4:silent"}),
         "--fault names address 4, which is not among --address"},
        {WithBase({"--bogus"}), "unknown option --bogus"},
        {WithBase({"--link"}), "option --link needs a value"},
    };
    for (const auto& c : cases) {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(cli::Run(c.args, in, out, err), kExitUsage) << c.message;
        // A substring is enough, so a case may give only the telling part of the message;
        // "--address: " checks just which option is blamed for the overlap of 1-3 and 2.
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // Standard output is where a script looks for the device path, so a refused command must
        // leave it empty.
        EXPECT_EQ(out.str(), "") << c.message;
    }
}

TEST(SimulateCommandTest, LinkPathThatIsTakenIsABadValue) {
    // A file of its own, so that runs side by side never share it.
    std::string taken = ::testing::TempDir() + "mzr-simulate-taken-XXXXXX";
    // mkstemp replaces the XXXXXX in place and creates the file, hence the writable data() and a
    // `taken` that names an existing file afterwards.
    const int fd = mkstemp(taken.data());
    ASSERT_GE(fd, 0);
    close(fd);
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // The words themselves are well formed, so the exit code is the one for bad input and not the
    // one for usage.
    EXPECT_EQ(cli::Run(WithBase({"--link", taken}), in, out, err), kExitBadInput);
    EXPECT_NE(err.str().find("exists already"), std::string::npos) << err.str();
    std::remove(taken.c_str());
}

// Hands each complete line written to it to a waiting test, from whatever thread writes.
class LineSignal : public std::streambuf {
  public:
    // Returns the first line without removing it, so a second call gets the same line again;
    // nullopt means that no complete line came within the timeout.
    std::optional<std::string> WaitForLine(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        // The predicate is checked before sleeping and after each wake-up, so a line that arrived
        // before the call is found and a spurious wake-up is ignored.
        if (!arrived_.wait_for(lock, timeout, [this] { return !lines_.empty(); })) {
            return std::nullopt;
        }
        return lines_.front();
    }

  protected:
    // No put area is ever set, so the stream passes each character through here and none waits in
    // a buffer for a flush. Writing "/dev/pts/3" and a newline collects ten characters in
    // current_, then the newline moves them to lines_ and wakes the waiter.
    int overflow(int c) override {
        std::lock_guard lock(mutex_);
        if (c == '\n') {
            lines_.push_back(current_);
            current_.clear();
            arrived_.notify_all();
        } else if (c != traits_type::eof()) {
            current_.push_back(static_cast<char>(c));
        }
        return c;
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> lines_;
    std::string current_;
};

// `mzr simulate` on a thread of the test, as a script would run it: Path() waits for its first
// line, Stop() sends the SIGTERM that ends it. Stops by itself when a test returns early.
class SimulateInProcess {
  public:
    // A command that fails before printing a line wakes nobody, so the constructor then takes the
    // full five seconds and leaves path_ empty.
    explicit SimulateInProcess(Words args)
        : thread_([this, args = std::move(args)] { exitCode_ = cli::Run(args, in_, out_, err_); }) {
        path_ = outLines_.WaitForLine(std::chrono::seconds(5));
    }
    // Destroying a std::thread that is still joinable would terminate the whole test program, so
    // the join must happen on early returns too.
    ~SimulateInProcess() { Stop(); }

    const std::optional<std::string>& Path() const { return path_; }

    // May be called repeatedly: after the first call the thread is no longer joinable, so no
    // second signal is raised and the stored exit code is returned.
    int Stop() {
        if (thread_.joinable()) {
            // Only once the path is out is the command's handler sure to be in place; without
            // a path the command has ended with an error by itself.
            if (path_) {
                // The signal goes to the test process itself; without the command's handler its
                // default action would end the test program.
                std::raise(SIGTERM);
            }
            // The join also makes the other thread's plain write to exitCode_ visible here.
            thread_.join();
        }
        return exitCode_;
    }
    std::string Err() const { return err_.str(); }

  private:
    LineSignal outLines_;
    std::ostream out_{&outLines_};
    std::ostringstream err_;
    std::istringstream in_;
    int exitCode_ = -1;
    std::optional<std::string> path_;
    // Must stay the last member: members are initialised in order of declaration, and the thread
    // uses the streams and exitCode_ as soon as it starts.
    std::thread thread_;
};

TEST(SimulateCommandTest, PrintsTheDevicePathServesAndEndsOnSigterm) {
    SimulateInProcess simulate({"--trace", "simulate", "mzr-a01", "--model-chars", "7",
                                "--registers", "26", "--state", "3,0x100"});
    // The streamed message is evaluated only when the assertion fails, so Stop() does not end a
    // command that is serving well; on failure it joins the thread before Err() is read.
    ASSERT_TRUE(simulate.Path()) << "exit " << simulate.Stop() << ": " << simulate.Err();
    {
        sim::test::LineEnd line(*simulate.Path());
        ASSERT_TRUE(line.IsOpen()) << *simulate.Path();
        // The model was typed in lower case and is served in upper case.
        ASSERT_TRUE(line.Write(comm::BuildReadHoldingRegisters(1, 0, 20)));
        // A reply to a register read has 5 + 2 N bytes: address, function, byte count, data and
        // two of CRC. Twenty registers give 45, the two below give 9.
        EXPECT_EQ(line.Read(45, 2000), sim::test::kDeviceCheckReply);
        ASSERT_TRUE(line.Write(comm::BuildReadInputRegisters(1, 1100, 2)));
        EXPECT_EQ(line.Read(9, 2000),
                  (sim::test::Bytes{0x01, 0x04, 0x04, 0x00, 0x03, 0x01, 0x00, 0x0A, 0x14}));
    }
    EXPECT_EQ(simulate.Stop(), kExitOk) << simulate.Err();
    EXPECT_NE(simulate.Err().find("RX 8 B: 01 03 00 00 00 14 45 C5"), std::string::npos)
        << simulate.Err();
    EXPECT_NE(simulate.Err().find("stopped after 2 requests"), std::string::npos) << simulate.Err();
}

// A request written the moment the reply is read begins within the 1.8 ms of silence the line
// asks for (unless the test's thread is held up that long): by default the relay serves it, as
// many relays do; with --strict it does not, and its trace says why.
TEST(SimulateCommandTest, StrictIgnoresARequestBegunWithinTheSilenceAndTheDefaultServesIt) {
    const comm::Frame deviceCheck = comm::BuildReadHoldingRegisters(1, 0, 20);
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "--strict" : "default");
        Words args = {"--trace", "simulate", "MZR-A01"};
        if (strict) {
            args.push_back("--strict");
        }
        SimulateInProcess simulate(args);
        ASSERT_TRUE(simulate.Path()) << "exit " << simulate.Stop() << ": " << simulate.Err();
        std::size_t ignored = 0;
        {
            sim::test::LineEnd line(*simulate.Path());
            ASSERT_TRUE(line.IsOpen());
            // One attempt proves little, as a delayed thread may miss the short silence; over ten,
            // strict mode needs just one ignored request, while the default must answer all.
            for (int attempt = 0; attempt < 10; ++attempt) {
                ASSERT_TRUE(line.Write(deviceCheck));
                ASSERT_EQ(line.Read(45, 2000), sim::test::kDeviceCheckReply);
                ASSERT_TRUE(line.WriteAtOnce(deviceCheck));
                // In strict mode the expected outcome is no reply, so the timeout is waited out;
                // 100 ms keeps ten attempts near one second.
                const auto reply = line.Read(45, strict ? 100 : 2000);
                if (strict) {
                    ignored += reply.empty() ? 1U : 0U;
                } else {
                    EXPECT_EQ(reply, sim::test::kDeviceCheckReply) << "attempt " << attempt;
                }
            }
        }
        EXPECT_EQ(simulate.Stop(), kExitOk) << simulate.Err();
        if (strict) {
            EXPECT_GT(ignored, 0U);
            EXPECT_NE(simulate.Err().find("RX began within 3.5 characters of silence"),
                      std::string::npos)
                << simulate.Err();
        }
    }
}

}  // namespace
}  // namespace mzr::cli

namespace mzr::cli {
namespace {

// The catalogue supplies the identity, C and N: by model name, type number or MZR-TH variant.
TEST(SimulateCommandTest, AModelOfTheCatalogueNeedsNoSizes) {
    const struct {
        Words args;
        // Stands for N: 5 + 2 * 46 is 97 bytes, from which the loop gets back (97 - 5) / 2 = 46
        // registers to ask for.
        std::size_t replyBytesOfUpload;  // 5 + 2 N
        const char* identity;
    } cases[] = {
        {{"simulate", "MZR-AEF01"}, 5 + 2 * 46, "MZR-AEF01"},
        {{"simulate", "MZR-F01"}, 5 + 2 * 25, "MZR-F01"},
        {{"simulate", "13"}, 5 + 2 * 44, "MZR-ACD01"},
        {{"simulate", "mzr-cde01"}, 5 + 2 * 45, "MZR-CDE01"},
        {{"simulate", "16"}, 5 + 2 * 44, "MZR-P01"},
        {{"simulate", "MZR-TH07"}, 5 + 2 * 26, "MZR-TH07"},
        {{"simulate", "MZR-TH00"}, 5 + 2 * 26, "MZR-TH03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        SimulateInProcess simulate(c.args);
        ASSERT_TRUE(simulate.Path()) << "exit " << simulate.Stop() << ": " << simulate.Err();
        sim::test::LineEnd line(*simulate.Path());
        ASSERT_TRUE(line.IsOpen());
        const auto count = static_cast<std::uint16_t>((c.replyBytesOfUpload - 5) / 2);
        ASSERT_TRUE(line.Write(comm::BuildReadInputRegisters(1, 1200, count)));
        EXPECT_EQ(line.Read(c.replyBytesOfUpload, 2000).size(), c.replyBytesOfUpload);
        // The identity can differ from what was typed: "13" is reported as MZR-ACD01 and MZR-TH00
        // as MZR-TH03.
        EXPECT_NE(simulate.Err().find(c.identity), std::string::npos) << simulate.Err();
        EXPECT_EQ(simulate.Stop(), kExitOk);
    }
}

}  // namespace
}  // namespace mzr::cli

namespace mzr::cli {
namespace {

// Three relays on one line, each with its own image: 2 is silent, 3 answers with an
// exception, 1 as usual; a download to 1 changes only 1.
TEST(SimulateCommandTest, AnAddressListServesSeveralRelaysOnOneLine) {
    // Each fault carries the address it applies to, and address 1 has none, so its normal reply
    // shows that the faults stay with their own relays.
    SimulateInProcess simulate(
        {"simulate", "MZR-A01", "--address", "1-3", "--fault", "2:silent,3:exception:6"});
    ASSERT_TRUE(simulate.Path()) << "exit " << simulate.Stop() << ": " << simulate.Err();
    sim::test::LineEnd line(*simulate.Path());
    ASSERT_TRUE(line.IsOpen());
    ASSERT_TRUE(line.Write(comm::BuildReadHoldingRegisters(2, 0, 20)));
    // Silence can only be seen by waiting, so this timeout is shorter than those for expected
    // replies.
    EXPECT_TRUE(line.Read(45, 300).empty());
    ASSERT_TRUE(line.Write(comm::BuildReadHoldingRegisters(3, 0, 20)));
    // 3, 0x83, 6, CRC low and high.
    EXPECT_EQ(line.Read(5, 2000), (sim::test::Bytes{0x03, 0x83, 0x06, 0x60, 0xF2}));
    ASSERT_TRUE(line.Write(comm::BuildReadHoldingRegisters(1, 0, 20)));
    EXPECT_EQ(line.Read(45, 2000), sim::test::kDeviceCheckReply);
    EXPECT_NE(simulate.Err().find("MZR-A01 at addresses 1,2,3"), std::string::npos)
        << simulate.Err();
    EXPECT_EQ(simulate.Stop(), kExitOk);
}

}  // namespace
}  // namespace mzr::cli
