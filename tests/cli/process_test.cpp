// The built tools as real processes: `mzr simulate` started as a child, its device path read
// from its first line, then `mzr` commands run against it and their exit codes and output
// checked. Every wait is bounded; the relay is stopped with SIGTERM and must exit 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

struct Child {
    pid_t pid = -1;
    int stdoutFd = -1;
    int stderrFd = -1;
};

// Starts `args` with its stdout on a pipe (stdin as ours; stderr as ours too, unless
// `pipeStderr` puts it on a pipe of its own).
Child Spawn(std::vector<std::string> args, bool pipeStderr = false) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return {};
    }
    int errFds[2] = {-1, -1};
    if (pipeStderr && pipe(errFds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    if (pipeStderr) {
        posix_spawn_file_actions_adddup2(&actions, errFds[1], 2);
        posix_spawn_file_actions_addclose(&actions, errFds[0]);
    }
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        child.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    child.stdoutFd = pipeFds[0];
    if (pipeStderr) {
        close(errFds[1]);
        child.stderrFd = errFds[0];
    }
    return child;
}

// Reads the child's stdout until it closes or `timeout` passes.
std::string ReadAll(int fd, std::chrono::milliseconds timeout, bool firstLineOnly = false) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        if (firstLineOnly && out.find('\n') != std::string::npos) {
            break;
        }
    }
    return out;
}

// Reads the child's output until it holds `needle`, it closes or `timeout` passes.
std::string ReadUntil(int fd, const std::string& needle, std::chrono::milliseconds timeout) {
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (out.find(needle) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) {
            continue;
        }
        char buffer[512];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

// Waits for the child's exit code; -1 when it did not end within `timeout` (it is killed).
int WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(10'000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

std::vector<std::string> MzrCommand(const std::vector<std::string>& args) {
    std::vector<std::string> command(1, MZR_CLI_PATH);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

Result RunMzr(const std::vector<std::string>& args) {
    const Child child = Spawn(MzrCommand(args), true);
    const std::string out = ReadAll(child.stdoutFd, 20s);
    const std::string err = ReadAll(child.stderrFd, 20s);
    close(child.stdoutFd);
    close(child.stderrFd);
    return {WaitExit(child.pid, 20s), out, err};
}

class ProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The commands must not read or write the settings of whoever runs the tests.
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        setenv("HOME", folder_.c_str(), 1);
        StartRelay({});
    }
    // The relay of SetUp, with `faultOptions` ("--fault", "exception:6") added.
    void StartRelay(const std::vector<std::string>& faultOptions) {
        std::vector<std::string> command = {MZR_CLI_PATH, "simulate",    "MZR-A01", "--model-chars",
                                            "7",          "--registers", "26",      "--version",
                                            "4.20"};
        command.insert(command.end(), faultOptions.begin(), faultOptions.end());
        relay_ = Spawn(command);
        ASSERT_GT(relay_.pid, 0);
        std::string line = ReadAll(relay_.stdoutFd, 10s, true);
        ASSERT_FALSE(line.empty()) << "the relay printed no device path";
        device_ = line.substr(0, line.find('\n'));
    }
    // Stops the relay of SetUp, so that a test can start another.
    void StopRelay() {
        if (relay_.pid > 0) {
            kill(relay_.pid, SIGTERM);
            EXPECT_EQ(WaitExit(relay_.pid, 5s), 0) << "the relay ends cleanly on SIGTERM";
            close(relay_.stdoutFd);
            relay_ = {};
        }
    }
    void TearDown() override {
        if (relay_.pid > 0) {
            kill(relay_.pid, SIGTERM);
            EXPECT_EQ(WaitExit(relay_.pid, 5s), 0) << "the relay ends cleanly on SIGTERM";
            close(relay_.stdoutFd);
        }
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_ = [] {
        char pattern[] = "/tmp/mzr-process-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::filesystem::path(made != nullptr ? made : "/tmp");
    }();
    Child relay_;
    std::string device_;
};

TEST_F(ProcessTest, IdentifyDownloadAndUploadAgainstTheSimulator) {
    const Result identify = RunMzr({"identify", "--port", device_});
    EXPECT_EQ(identify.exitCode, 0);
    EXPECT_EQ(identify.out, "MZR-A01 firmware 4.20\n");

    const std::string file = (folder_ / "feeder.mzr").string();
    ASSERT_EQ(RunMzr({"new", "MZR-A01", "-o", file, "tocrPickup=7.3"}).exitCode, 0);
    EXPECT_EQ(RunMzr({"download", file, "--port", device_, "--yes"}).exitCode, 0);

    const std::string back = (folder_ / "back.mzr").string();
    EXPECT_EQ(RunMzr({"upload", "MZR-A01", "-o", back, "--port", device_}).exitCode, 0);
    const Result shown = RunMzr({"show", back, "--json"});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_NE(shown.out.find("\"tocrPickup\": 7.3"), std::string::npos) << shown.out;
}

TEST_F(ProcessTest, AnotherModelOnTheLineExitsThree) {
    const std::string file = (folder_ / "p01.mzr").string();
    ASSERT_EQ(RunMzr({"new", "MZR-P01", "-o", file}).exitCode, 0);
    EXPECT_EQ(RunMzr({"download", file, "--port", device_, "--yes"}).exitCode, 3);
}

// A relay that answers every request with "slave device busy": the device check is not
// taken, and every link command says what the relay answered instead of waiting out its
// re-sends as if it were silent.
TEST_F(ProcessTest, ADeviceCheckAnsweredWithAnExceptionExitsFourAndSaysSo) {
    const std::string file = (folder_ / "feeder.mzr").string();
    ASSERT_EQ(RunMzr({"new", "MZR-A01", "-o", file}).exitCode, 0);
    StopRelay();
    StartRelay({"--fault", "exception:6"});
    const std::string answer =
        "Error: Communication error! the relay answered the device check with exception 06 : "
        "Slave device busy\n";
    const std::vector<std::vector<std::string>> commands = {
        {"download", file, "--port", device_, "--yes"},
        {"upload", "MZR-A01", "-o", (folder_ / "back.mzr").string(), "--port", device_},
        {"status", "MZR-A01", "--port", device_},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.front());
        const Result result = RunMzr(command);
        EXPECT_EQ(result.exitCode, 4);
        EXPECT_EQ(result.err, answer);
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "back.mzr"));
}

// The relay goes away while it is watched: the command ends with 2 and says why.
TEST_F(ProcessTest, WatchingARelayThatGoesAwayExitsTwoWithTheReason) {
    const Child watch =
        Spawn(MzrCommand({"status", "MZR-A01", "--port", device_, "--watch"}), true);
    ASSERT_GT(watch.pid, 0);
    const std::string firstLine = ReadAll(watch.stdoutFd, 10s, true);
    EXPECT_FALSE(firstLine.empty()) << "the watch printed nothing before the relay went";
    // Each block begins with the local time it was printed at.
    EXPECT_TRUE(std::regex_search(
        firstLine, std::regex(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d\n)")))
        << firstLine;
    StopRelay();
    const std::string err = ReadAll(watch.stderrFd, 20s);
    EXPECT_EQ(WaitExit(watch.pid, 20s), 2);
    close(watch.stdoutFd);
    close(watch.stderrFd);
    EXPECT_NE(err.find("went away"), std::string::npos) << "stderr: '" << err << "'";
}

// Watched as CSV: the header once, then a row per measurement reply (one every 4 s), each
// stamped with its local time and offset and ending in CRLF; Ctrl+C ends the watch with 0.
TEST_F(ProcessTest, WatchingAsCsvWritesTheTrendsRowsUntilStopped) {
    const Child watch =
        Spawn(MzrCommand({"status", "MZR-A01", "--port", device_, "--watch", "--csv"}), true);
    ASSERT_GT(watch.pid, 0);
    const std::string row = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d,\d+\.\d{3}\r\n)";
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!std::regex_match(out, std::regex("time,Ip \\(kA\\)\r\n(" + row + "){2}")) &&
           std::chrono::steady_clock::now() < deadline) {
        out += ReadUntil(watch.stdoutFd, "\n", 1s);
    }
    EXPECT_TRUE(std::regex_match(out, std::regex("time,Ip \\(kA\\)\r\n(" + row + "){2}"))) << out;
    kill(watch.pid, SIGINT);
    ReadAll(watch.stdoutFd, 5s);
    EXPECT_EQ(WaitExit(watch.pid, 10s), 0);
    close(watch.stdoutFd);
    close(watch.stderrFd);
}

// A scan stopped by Ctrl+C or SIGTERM, or whose port goes away, while it is under way: exit 8,
// where it stopped and why on stderr, the relay found before it in the JSON, marked
// incomplete. The trace says what the open asked of the driver (a pseudo-terminal has no
// low-latency mode).
TEST_F(ProcessTest, AScanThatIsStoppedOrLosesItsPortSaysWhereAndWhyAndExitsEight) {
    // The relay answers at 1; the stop comes while address 3 is being tried.
    const std::string third = "slave 3 fn 3 read holding registers";
    const std::string where = R"(at address \d+ \(19200 baud\) after \d+ tries; )"
                              R"(the scan is incomplete\n$)";
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        SCOPED_TRACE(name);
        const Child scan =
            Spawn(MzrCommand({"--trace", "scan", "--port", device_, "--json"}), true);
        ASSERT_GT(scan.pid, 0);
        std::string err = ReadUntil(scan.stderrFd, third, 10s);
        ASSERT_NE(err.find(third), std::string::npos) << err;
        kill(scan.pid, signal);
        const std::string out = ReadAll(scan.stdoutFd, 10s);
        err += ReadAll(scan.stderrFd, 10s);
        EXPECT_EQ(WaitExit(scan.pid, 10s), 8);
        close(scan.stdoutFd);
        close(scan.stderrFd);
        EXPECT_NE(err.find(" --  low latency: not offered by the driver"), std::string::npos)
            << err;
        EXPECT_TRUE(
            std::regex_search(err, std::regex("\nmzr scan: stopped by " + name + " " + where)))
            << err;
        EXPECT_TRUE(std::regex_match(
            out, std::regex(R"(\{"found": \[\{"address": 1, "baud": 19200, "model": "MZR-A01", )"
                            R"("firmware": "4.20", "exception": null\}\], "complete": false, )"
                            R"("stopped": \{"reason": "signal", "detail": ")" +
                            name +
                            R"(", "address": \d+, "baud": 19200, "secondPass": false, )"
                            R"("triesMade": \d+\}, "format": 1\}\n)")))
            << out;
    }

    const Child scan = Spawn(MzrCommand({"--trace", "scan", "--port", device_, "--json"}), true);
    ASSERT_GT(scan.pid, 0);
    std::string err = ReadUntil(scan.stderrFd, third, 10s);
    ASSERT_NE(err.find(third), std::string::npos) << err;
    StopRelay();
    const std::string out = ReadAll(scan.stdoutFd, 10s);
    err += ReadAll(scan.stderrFd, 10s);
    EXPECT_EQ(WaitExit(scan.pid, 10s), 8);
    close(scan.stdoutFd);
    close(scan.stderrFd);
    EXPECT_TRUE(std::regex_search(
        err, std::regex(R"(\nmzr scan: The serial port \S+ went away \(.+\)\. Stopped )" + where)))
        << err;
    EXPECT_NE(out.find(R"("address": 1, )"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("complete": false, "stopped": {"reason": "port lost", "detail": )"
                       R"("The serial port )"),
              std::string::npos)
        << out;
}

// The stray and late-echo faults from the command line: a stray in each burst and a second
// echo of every write, and the download still succeeds on the relay's own echo.
TEST_F(ProcessTest, StrayAndLateFramesFromTheSimulatorDoNotSpoilADownload) {
    const std::string file = (folder_ / "feeder.mzr").string();
    ASSERT_EQ(RunMzr({"new", "MZR-A01", "-o", file, "tocrPickup=7.3"}).exitCode, 0);
    for (const char* fault : {"stray-before", "stray-after", "late-echo:50"}) {
        Child relay = Spawn({MZR_CLI_PATH, "simulate", "MZR-A01", "--fault", fault});
        ASSERT_GT(relay.pid, 0);
        const std::string line = ReadAll(relay.stdoutFd, 10s, true);
        ASSERT_FALSE(line.empty()) << fault;
        const std::string device = line.substr(0, line.find('\n'));
        EXPECT_EQ(RunMzr({"download", file, "--port", device, "--yes"}).exitCode, 0) << fault;
        const std::string back = (folder_ / "back.mzr").string();
        EXPECT_EQ(RunMzr({"upload", "MZR-A01", "-o", back, "--port", device, "--force"}).exitCode,
                  0);
        const Result shown = RunMzr({"show", back, "--json"});
        EXPECT_NE(shown.out.find("\"tocrPickup\": 7.3"), std::string::npos) << fault;
        kill(relay.pid, SIGTERM);
        EXPECT_EQ(WaitExit(relay.pid, 5s), 0) << fault;
        close(relay.stdoutFd);
    }
    EXPECT_NE(RunMzr({"simulate", "MZR-A01", "--fault", "late-echo:x"}).exitCode, 0);
}

// `mzr simulate` serves each voltage relay by its model name alone: the catalogue gives its
// device-check length and register count, and the relay answers as that model with the state,
// measurements and fault record given on its command line.
TEST_F(ProcessTest, SimulateServesEachVoltageRelay) {
    struct SimulatedModel {
        const char* model;
        const char* state;
        const char* measurements;
        const char* faultRecord;
        const char* statusLine;
        const char* faultLine;
    };
    const SimulatedModel models[] = {
        {"MZR-C01", "0,2", "6600", "1,1,5,1100", "OVR Fault   set\n", "Vp             110.0 V\n"},
        {"mzr-d01", "0,1", "6600", "1,1,5,800", "UVR Start   set\n", "Fault Element  UVR\n"},
        {"MZR-CD01", "0,17", "6600,6601,6602", "1,4,5,800,801,802", "UVR Start   set\n",
         "Fault Element  UVR_A(B)\n"},
        {"12", "0,8", "6600,0,6600,1200,6600,2400", "1,2,5,1100,1100,1100,0,1200,2400",
         "POR Fault   set\n", "Vc(a)          110.0 ∠ 240.0 ˚ V\n"},
    };
    for (const SimulatedModel& m : models) {
        Child relay = Spawn({MZR_CLI_PATH, "simulate", m.model, "--state", m.state,
                             "--measurements", m.measurements, "--fault-record", m.faultRecord});
        ASSERT_GT(relay.pid, 0);
        const std::string line = ReadAll(relay.stdoutFd, 10s, true);
        ASSERT_FALSE(line.empty()) << m.model;
        const std::string device = line.substr(0, line.find('\n'));
        const Result status = RunMzr({"status", m.model, "--port", device});
        EXPECT_EQ(status.exitCode, 0) << m.model << ": " << status.err;
        EXPECT_NE(status.out.find(m.statusLine), std::string::npos) << status.out;
        const Result fault = RunMzr({"fault", "read", m.model, "--port", device});
        EXPECT_EQ(fault.exitCode, 0) << m.model << ": " << fault.err;
        EXPECT_NE(fault.out.find(m.faultLine), std::string::npos) << fault.out;
        kill(relay.pid, SIGTERM);
        EXPECT_EQ(WaitExit(relay.pid, 5s), 0) << m.model;
        close(relay.stdoutFd);
    }
}

// `mzr simulate --listen` serves its line on a TCP port: stdout's second line is the URL a
// master gives --port, here a Modbus TCP gateway in front of two relays.
TEST_F(ProcessTest, SimulateServesItsLineOnATcpPort) {
    Child relay = Spawn({MZR_CLI_PATH, "simulate", "MZR-A01", "--address", "1-2", "--listen",
                         "mbtcp://127.0.0.1:0"});
    ASSERT_GT(relay.pid, 0);
    std::string lines;
    while (std::count(lines.begin(), lines.end(), '\n') < 2) {
        const std::string more = ReadUntil(relay.stdoutFd, "\n", 10s);
        if (more.empty()) {
            break;
        }
        lines += more;
    }
    const std::size_t second = lines.find('\n') + 1;
    const std::string url = lines.substr(second, lines.find('\n', second) - second);
    ASSERT_EQ(url.rfind("mbtcp://127.0.0.1:", 0), 0U) << lines;
    const Result identify = RunMzr({"identify", "--port", url, "--address", "2"});
    EXPECT_EQ(identify.exitCode, 0) << identify.err;
    EXPECT_EQ(identify.out, "MZR-A01 firmware 1.00\n");
    kill(relay.pid, SIGTERM);
    EXPECT_EQ(WaitExit(relay.pid, 5s), 0);
    close(relay.stdoutFd);

    const Result bad = RunMzr({"simulate", "MZR-A01", "--listen", "udp://127.0.0.1:5020"});
    EXPECT_EQ(bad.exitCode, 1) << bad.err;
    EXPECT_NE(bad.err.find("--listen: a network link is tcp://HOST:PORT"), std::string::npos)
        << bad.err;
}

}  // namespace
