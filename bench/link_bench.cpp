// Whole commands over real pseudo-terminals against virtual relays that pace their replies as a
// 19200 baud 8N1 line does (sim::LineTiming): the request's characters, 3.5 characters of
// silence, then the reply byte by byte. The relays keep the line's rule strictly: a request
// that starts within 3.5 characters of silence after a reply is not answered. The floor of a
// command is the sum of its exchanges by that same rule and of the silence the master must
// keep between a reply and its next request, so a ratio of 1.00 is a master that loses no time
// at all; anything above it is the tool's own. For each model size and each of download and
// upload, the same two requests (device check, then the write or the read) are timed through:
//
//   channel   our serial channel inside this process, the port open
//   mzr       the whole `mzr download` / `mzr upload` process, from spawn to exit
//   mzr-on-qt the same, by `mzr` built on the window program's Qt link (as on Windows)
//   mbpoll    Debian's mbpoll, one process a request, as a script would use it
//   libmodbus libmodbus inside this process, the port open; it sends its next request as soon
//             as it has a reply, so it is timed against a relay that listens anew at once
//
// and a batch download to eight relays on one line against eight single downloads' floor and
// the silences between them; a project of 32 relays on four such lines, downloaded and read
// back, against one line's floor (the lines run at the same time); and `mzr download` over a
// tcp:// link on loopback to a relay behind the virtual relay's listener, beside the same
// download on the pseudo-terminal. `too_soon` counts the requests the relay saw start within
// the silence.
//
//   MZR-A01 download: (8 + 3.5 + 45) + 3.5 + (61 + 3.5 + 8) = 132.5 characters = 69.01 ms
//   46 registers:     (8 + 3.5 + 45) + 3.5 + (101 + 3.5 + 8) = 172.5 characters = 89.84 ms
//   MZR-A01 project:  8 x (132.5 + 3.5 + 128.5) + 7 x 3.5 = 2140.5 characters = 1114.84 ms
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <modbus.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/relay_catalogue.h"
#include "app/relay_line_sizes.h"
#include "comm/device_identity.h"
#include "comm/link_url.h"
#include "serial/modbus_thread.h"
#include "sim/line_timing.h"
#include "sim/net_listener.h"
#include "sim/pty_relay.h"
#include "sim/shared_line.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr mzr::sim::LineTiming kLine{};
constexpr std::size_t kDeviceCheckRequestBytes = 8;
constexpr std::size_t kDeviceCheckReplyBytes = 45;
constexpr std::uint16_t kSettingsStart = 4000;
constexpr std::uint16_t kUploadStart = 1200;
constexpr int kBatchRelays = 8;
constexpr int kProjectLinks = 4;

// The smallest block of the family's usual size and the largest: 26 and 46 registers.
const char* const kModels[] = {"MZR-A01", "MZR-AEF01"};

enum class Command { kDownload, kUpload };

// Function 16 of N registers: 9 + 2N bytes out, an 8-byte echo back. Function 4 of N: an
// 8-byte request, 5 + 2N bytes back. Between the device check's reply and the second request
// the line is silent for 3.5 characters.
double FloorMs(Command command, std::uint16_t registers) {
    const std::size_t block = 2U * registers;
    const auto deviceCheck = kLine.ExchangeTime(kDeviceCheckRequestBytes, kDeviceCheckReplyBytes);
    const auto second = command == Command::kDownload ? kLine.ExchangeTime(9 + block, 8)
                                                      : kLine.ExchangeTime(8, 5 + block);
    return Milliseconds(deviceCheck + kLine.InterFrameSilence() + second).count();
}

// When the relays saw each request and when their last reply byte went out, to split a
// process's time into its start (spawn to the first request), the line, and its end (the last
// reply byte to exit).
class LineLog {
  public:
    void Observe(mzr::sim::PtyRelay& relay) {
        relay.SetObserver([this](const mzr::sim::PtyRelay::Exchange& exchange) {
            std::lock_guard lock(mutex_);
            if (!first_) {
                first_ = exchange.origin;
            }
            lastByte_ = exchange.origin + (exchange.writes.empty() ? std::chrono::nanoseconds(0)
                                                                   : exchange.writes.back().at);
        });
    }
    void Forget() {
        std::lock_guard lock(mutex_);
        first_.reset();
        lastByte_.reset();
    }
    std::optional<Clock::time_point> First() const {
        std::lock_guard lock(mutex_);
        return first_;
    }
    std::optional<Clock::time_point> LastByte() const {
        std::lock_guard lock(mutex_);
        return lastByte_;
    }

  private:
    mutable std::mutex mutex_;
    std::optional<Clock::time_point> first_;
    std::optional<Clock::time_point> lastByte_;
};

mzr::sim::RelayProfile ProfileOf(const std::string& model, std::uint8_t address = 1) {
    mzr::sim::RelayProfile profile;
    const auto entry = mzr::app::FindRelayModelByName(model);
    const auto sizes = entry ? mzr::app::FindRelayLineSizes(entry->type) : std::nullopt;
    if (sizes) {
        profile.model = std::string(sizes->identity);
        profile.modelChars = static_cast<std::size_t>(sizes->modelChars);
        profile.registerCount = static_cast<std::uint16_t>(sizes->registerCount);
    }
    profile.slaveAddress = address;
    return profile;
}

struct Bench {
    std::unique_ptr<mzr::sim::PtyRelay> relay;
    LineLog log;
};

// Whether the relay ignores a request that starts within the silence after its reply.
enum class Silence { kStrict, kLenient };

// One relay a model and way of listening, started on first use and kept for the run.
Bench& RelayFor(const std::string& model, Silence silence = Silence::kStrict) {
    static std::map<std::pair<std::string, Silence>, Bench> benches;
    Bench& bench = benches[{model, silence}];
    if (!bench.relay) {
        mzr::sim::FaultPlan plan = mzr::sim::FaultPlan::None().AtLineSpeed(kLine);
        plan.strictSilence = silence == Silence::kStrict;
        bench.relay = std::make_unique<mzr::sim::PtyRelay>(ProfileOf(model), plan);
        bench.log.Observe(*bench.relay);
        bench.relay->Start();
    }
    return bench;
}

// A folder of this run's own for the settings files, removed at the end; empty when none
// could be made, and then the commands that need a file are skipped.
std::string TempDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/mzr-link-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made != nullptr ? made : "");
    }();
    return dir;
}

// Spawns argv with stdout and stderr on /dev/null and waits; the exit code, or -1.
int RunProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    std::vector<std::string> copy = argv;
    for (auto& arg : copy) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &quiet, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A settings file of the model with its initial values, which every model's form accepts;
// without one the benchmark is skipped with the reason.
std::optional<std::string> SettingsFile(benchmark::State& state, const std::string& model) {
    if (!TempDir().empty()) {
        const std::string path = TempDir() + "/" + model + ".mzr";
        if (access(path.c_str(), R_OK) == 0 ||
            RunProcess({MZR_CLI_PATH, "new", model, "-o", path}) == 0) {
            return path;
        }
    }
    state.SkipWithError(("mzr new " + model + " failed").c_str());
    return std::nullopt;
}

// The median, not the mean: on a shared machine one iteration in thirty may wait for a CPU
// for tens of milliseconds, which says nothing about the tool.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Report(benchmark::State& state, const std::vector<double>& timesMs, double floorMs) {
    const double medianMs = Median(timesMs);
    state.counters["ms"] = medianMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["x_floor"] = medianMs / floorMs;
}

// How many requests of the benchmark started within the silence after a reply.
class TooSoon {
  public:
    explicit TooSoon(std::vector<const mzr::sim::PtyRelay*> relays) : relays_(std::move(relays)) {
        before_ = Count();
    }
    void Report(benchmark::State& state) const {
        state.counters["too_soon"] = static_cast<double>(Count() - before_);
    }

  private:
    std::size_t Count() const {
        std::size_t count = 0;
        for (const auto* relay : relays_) {
            count += relay->RequestsTooSoon();
        }
        return count;
    }
    std::vector<const mzr::sim::PtyRelay*> relays_;
    std::size_t before_ = 0;
};

// Each iteration runs `once` (true when it worked) and is timed whole. Before it the line is
// left silent for 3.5 characters, untimed: the floor counts no silence before a command's first
// request, and a master that keeps the rule would otherwise wait it out inside the iteration.
template <typename Once>
void TimeEach(benchmark::State& state, double floorMs, Once once) {
    std::vector<double> timesMs;
    for (auto _ : state) {
        std::this_thread::sleep_for(kLine.InterFrameSilence());
        const auto start = Clock::now();
        if (!once()) {
            state.SkipWithError("the command failed");
            return;
        }
        const Milliseconds elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count() / 1000.0);
        timesMs.push_back(elapsed.count());
    }
    Report(state, timesMs, floorMs);
}

// A whole process a command, with where its time went beside the line's: `start_ms` from the
// spawn to the first request at the relay, `end_ms` from the last reply byte to the exit.
void TimeProcesses(benchmark::State& state, double floorMs, LineLog& log,
                   const std::vector<std::string>& argv) {
    std::vector<double> timesMs;
    std::vector<double> startsMs;
    std::vector<double> endsMs;
    for (auto _ : state) {
        log.Forget();
        const auto start = Clock::now();
        const int code = RunProcess(argv);
        const auto end = Clock::now();
        if (code != 0) {
            state.SkipWithError(
                (argv[0] + " " + argv[1] + " ended with " + std::to_string(code)).c_str());
            return;
        }
        const Milliseconds elapsed = end - start;
        state.SetIterationTime(elapsed.count() / 1000.0);
        timesMs.push_back(elapsed.count());
        if (const auto first = log.First()) {
            startsMs.push_back(Milliseconds(*first - start).count());
        }
        if (const auto last = log.LastByte()) {
            endsMs.push_back(Milliseconds(end - *last).count());
        }
    }
    Report(state, timesMs, floorMs);
    state.counters["start_ms"] = Median(startsMs);
    state.counters["end_ms"] = Median(endsMs);
}

std::vector<std::uint16_t> Block(std::uint16_t registers) {
    std::vector<std::uint16_t> words(registers);
    std::iota(words.begin(), words.end(), std::uint16_t{1});
    return words;
}

// Delivers into a flag and ends the wait in the same turn of the event loop, so the channel's
// time is not rounded up to a polling interval.
class WakingReceiver final : public mzr::comm::FrameReceiver {
  public:
    void OnFrame(std::span<const std::uint8_t> /*frame*/) override {
        received = true;
        if (loop != nullptr) {
            loop->quit();
        }
    }
    void OnLinkLost(const std::string& /*reason*/) override {
        if (loop != nullptr) {
            loop->quit();
        }
    }
    bool received = false;
    QEventLoop* loop = nullptr;
};

bool Exchange(WakingReceiver& receiver, const std::function<void()>& send) {
    receiver.received = false;
    QEventLoop loop;
    receiver.loop = &loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    send();
    loop.exec();
    receiver.loop = nullptr;
    return receiver.received;
}

void BM_Channel(benchmark::State& state, std::string model, Command command) {
    Bench& bench = RelayFor(model);
    const std::uint16_t registers = bench.relay->Profile().registerCount;
    mzr::platform::CModbusThread channel;
    WakingReceiver receiver;
    channel.SetDevicePath(bench.relay->DevicePath());
    channel.SetReceiver(&receiver);
    // A port just opened has no past the channel knows of, so its first request goes at once:
    // this channel opens as a new program would, later than the silence after the last reply
    // of the benchmark before.
    std::this_thread::sleep_for(kLine.InterFrameSilence());
    if (!channel.Open()) {
        state.SkipWithError("the virtual relay's port did not open");
        return;
    }
    const std::vector<std::uint16_t> words = Block(registers);
    const TooSoon tooSoon({bench.relay.get()});
    TimeEach(state, FloorMs(command, registers), [&] {
        return Exchange(
                   receiver,
                   [&] { channel.ReadHoldingRegisters(1, 0, mzr::comm::kDeviceCheckCount); }) &&
               Exchange(receiver, [&] {
                   if (command == Command::kDownload) {
                       channel.WriteMultipleRegisters(1, kSettingsStart, words);
                   } else {
                       channel.ReadInputRegisters(1, kUploadStart, registers);
                   }
               });
    });
    tooSoon.Report(state);
}

// Where an upload writes its file: the benchmark's folder on the machine's disk, where the
// atomic save's two syncs and its rename reach the disk, or a folder in memory (tmpfs), which
// leaves the tool's own time.
enum class UploadFolder { kDisk, kMemory };

std::string UploadPath(UploadFolder folder, const std::string& model) {
    const std::string name = "/uploaded-" + model + ".mzr";
    if (folder == UploadFolder::kMemory) {
        static const std::string memory = [] {
            char pattern[] = "/dev/shm/mzr-link-bench-XXXXXX";
            const char* made = mkdtemp(pattern);
            return std::string(made != nullptr ? made : "");
        }();
        if (!memory.empty()) {
            return memory + name;
        }
    }
    return TempDir() + name;
}

void BM_MzrTo(benchmark::State& state, const std::string& model, Command command,
              UploadFolder folder, const char* program = MZR_CLI_PATH) {
    Bench& bench = RelayFor(model);
    const auto file = SettingsFile(state, model);
    if (!file) {
        return;
    }
    const std::string port = bench.relay->DevicePath();
    // A relay never written to holds zeros, which an upload refuses: download first. The
    // relay's address is given, so that the stored one of the user does not count.
    if (RunProcess({MZR_CLI_PATH, "download", *file, "--port", port, "--address", "1", "--yes"}) !=
        0) {
        state.SkipWithError("the first download failed");
        return;
    }
    const std::vector<std::string> argv =
        command == Command::kDownload
            ? std::vector<std::string>{program, "download",  *file, "--port",
                                       port,    "--address", "1",   "--yes"}
            // Every iteration after the first replaces the file the one before wrote.
            : std::vector<std::string>{
                  program,  "upload", model,       "-o", UploadPath(folder, model),
                  "--port", port,     "--address", "1",  "--force"};
    const TooSoon tooSoon({bench.relay.get()});
    TimeProcesses(state, FloorMs(command, bench.relay->Profile().registerCount), bench.log, argv);
    tooSoon.Report(state);
}

std::vector<std::string> MbpollArgs(const std::string& table, std::vector<std::string> extra) {
    std::vector<std::string> args = {"mbpoll", "-m", "rtu", "-b", "19200", "-P", "none",
                                     "-a",     "1",  "-0",  "-1", "-q",    "-t", table};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

void BM_Mzr(benchmark::State& state, std::string model, Command command) {
    BM_MzrTo(state, model, command, UploadFolder::kDisk);
}

// The same commands by `mzr` built on the window program's Qt link, as Windows builds it: what
// loading Qt Core and running its event loop cost a process.
void BM_MzrOnQt(benchmark::State& state, std::string model, Command command) {
    BM_MzrTo(state, model, command, UploadFolder::kDisk, MZR_ON_QT_PATH);
}

void BM_MzrUploadInMemory(benchmark::State& state, std::string model) {
    BM_MzrTo(state, model, Command::kUpload, UploadFolder::kMemory);
}

void BM_Mbpoll(benchmark::State& state, std::string model, Command command) {
    Bench& bench = RelayFor(model);
    const std::uint16_t registers = bench.relay->Profile().registerCount;
    const std::string port = bench.relay->DevicePath();
    // -t 4: holding registers, -t 3: input registers.
    const auto deviceCheck = MbpollArgs("4", {"-r", "0", "-c", "20", port});
    std::vector<std::string> second;
    if (command == Command::kDownload) {
        second = MbpollArgs("4", {"-r", std::to_string(kSettingsStart), port});
        for (const std::uint16_t word : Block(registers)) {
            second.push_back(std::to_string(word));
        }
    } else {
        second = MbpollArgs(
            "3", {"-r", std::to_string(kUploadStart), "-c", std::to_string(registers), port});
    }
    const TooSoon tooSoon({bench.relay.get()});
    TimeEach(state, FloorMs(command, registers),
             [&] { return RunProcess(deviceCheck) == 0 && RunProcess(second) == 0; });
    tooSoon.Report(state);
}

void BM_Libmodbus(benchmark::State& state, std::string model, Command command) {
    Bench& bench = RelayFor(model, Silence::kLenient);
    const std::uint16_t registers = bench.relay->Profile().registerCount;
    modbus_t* const context =
        modbus_new_rtu(bench.relay->DevicePath().c_str(), kLine.baud, 'N', 8, 1);
    if (context == nullptr || modbus_set_slave(context, 1) != 0 || modbus_connect(context) != 0) {
        state.SkipWithError("libmodbus did not open the relay's port");
        modbus_free(context);
        return;
    }
    modbus_set_response_timeout(context, 1, 0);
    std::vector<std::uint16_t> words = Block(registers);
    std::vector<std::uint16_t> read(std::max<std::size_t>(registers, 20));
    const TooSoon tooSoon({bench.relay.get()});
    TimeEach(state, FloorMs(command, registers), [&] {
        if (modbus_read_registers(context, 0, mzr::comm::kDeviceCheckCount, read.data()) != 20) {
            return false;
        }
        return command == Command::kDownload
                   ? modbus_write_registers(context, kSettingsStart, registers, words.data()) ==
                         registers
                   : modbus_read_input_registers(context, kUploadStart, registers, read.data()) ==
                         registers;
    });
    tooSoon.Report(state);
    modbus_close(context);
    modbus_free(context);
}

// Relays of one model at addresses 1..kBatchRelays, at line speed, on one shared line.
struct RelayLine {
    std::vector<std::unique_ptr<mzr::sim::PtyRelay>> relays;
    std::vector<const mzr::sim::PtyRelay*> joined;
    // Declared after the relays, so that it stops before they go.
    mzr::sim::SharedLine line;
};

// The line started with each relay observed by `log`; null, with the benchmark skipped, when a
// relay or the line does not start.
std::unique_ptr<RelayLine> StartRelayLine(benchmark::State& state, const std::string& model,
                                          LineLog& log) {
    auto line = std::make_unique<RelayLine>();
    for (int address = 1; address <= kBatchRelays; ++address) {
        line->relays.push_back(std::make_unique<mzr::sim::PtyRelay>(
            ProfileOf(model, static_cast<std::uint8_t>(address)),
            mzr::sim::FaultPlan::None().AtLineSpeed(kLine)));
        log.Observe(*line->relays.back());
        if (!line->relays.back()->Start()) {
            state.SkipWithError("a relay did not start");
            return nullptr;
        }
        line->joined.push_back(line->relays.back().get());
    }
    if (!line->line.Start(line->joined)) {
        state.SkipWithError("a shared line did not start");
        return nullptr;
    }
    return line;
}

// Eight relays of the model at addresses 1..8 on one line, one `mzr download --address 1-8`.
void BM_MzrBatchOfEight(benchmark::State& state, std::string model) {
    const auto file = SettingsFile(state, model);
    if (!file) {
        return;
    }
    LineLog log;
    const auto line = StartRelayLine(state, model, log);
    if (!line) {
        return;
    }
    // Eight downloads, and the silence between one relay's echo and the next one's device check.
    const double floorMs =
        kBatchRelays * FloorMs(Command::kDownload, line->relays.front()->Profile().registerCount) +
        (kBatchRelays - 1) * Milliseconds(kLine.InterFrameSilence()).count();
    const TooSoon tooSoon(line->joined);
    TimeProcesses(state, floorMs, log,
                  {MZR_CLI_PATH, "download", *file, "--port", line->line.DevicePath(), "--address",
                   "1-" + std::to_string(kBatchRelays), "--yes"});
    tooSoon.Report(state);
}

// A download and its read-back on one relay: a device check and the write, then the device
// check and the read of the read-back, the silence kept between them.
double VerifiedDownloadFloorMs(std::uint16_t registers) {
    return FloorMs(Command::kDownload, registers) +
           Milliseconds(kLine.InterFrameSilence()).count() + FloorMs(Command::kUpload, registers);
}

// A project of four lines of eight relays each (addresses 1..8), one `mzr project verify`:
// each relay is downloaded and read back. The lines run at the same time, so the project's
// floor is one line's: eight verified downloads and the silences between them.
void BM_MzrProject(benchmark::State& state, std::string model) {
    const auto file = SettingsFile(state, model);
    if (!file) {
        return;
    }
    LineLog log;
    std::vector<std::unique_ptr<RelayLine>> lines;
    std::vector<const mzr::sim::PtyRelay*> all;
    std::string project = "substation = \"Bench\"\n";
    for (int link = 0; link < kProjectLinks; ++link) {
        lines.push_back(StartRelayLine(state, model, log));
        if (!lines.back()) {
            return;
        }
        all.insert(all.end(), lines.back()->joined.begin(), lines.back()->joined.end());
        for (int address = 1; address <= kBatchRelays; ++address) {
            const std::string name = "L" + std::to_string(link + 1) + "R" + std::to_string(address);
            project += "\n[[relay]]\nname = \"" + name + "\"\nbay = \"Bay " +
                       std::to_string(link + 1) + "\"\nmodel = \"" + model + "\"\nsettings = \"" +
                       *file + "\"\nlink = \"" + lines.back()->line.DevicePath() +
                       "\"\naddress = " + std::to_string(address) + "\n";
        }
    }
    const std::string projectPath = TempDir() + "/project.toml";
    {
        std::ofstream out(projectPath, std::ios::trunc);
        out << project;
        if (!out) {
            state.SkipWithError("the project file was not written");
            return;
        }
    }
    const std::uint16_t registers = lines.front()->relays.front()->Profile().registerCount;
    const double floorMs = kBatchRelays * VerifiedDownloadFloorMs(registers) +
                           (kBatchRelays - 1) * Milliseconds(kLine.InterFrameSilence()).count();
    const TooSoon tooSoon(all);
    TimeProcesses(state, floorMs, log, {MZR_CLI_PATH, "project", "verify", projectPath, "--yes"});
    tooSoon.Report(state);
}

// The relay's line behind the virtual relay's listener on loopback, a device server's tcp://:
// the same download as the row on the pseudo-terminal, over the network link.
void BM_MzrOverTcp(benchmark::State& state, std::string model) {
    const auto file = SettingsFile(state, model);
    if (!file) {
        return;
    }
    mzr::sim::PtyRelay relay(ProfileOf(model), mzr::sim::FaultPlan::None().AtLineSpeed(kLine));
    LineLog log;
    log.Observe(relay);
    if (!relay.Start()) {
        state.SkipWithError("the relay did not start");
        return;
    }
    std::string error;
    const auto url = mzr::comm::ParseLinkUrl("tcp://127.0.0.1:0", error, true);
    if (!url) {
        state.SkipWithError(error.c_str());
        return;
    }
    mzr::sim::NetListener listener(*url, relay.DevicePath(), kLine);
    if (!listener.Start()) {
        state.SkipWithError(listener.Error().c_str());
        return;
    }
    const std::string port = mzr::comm::LinkUrlText(listener.Url());
    if (RunProcess({MZR_CLI_PATH, "download", *file, "--port", port, "--address", "1", "--yes"}) !=
        0) {
        state.SkipWithError("the first download failed");
        return;
    }
    const TooSoon tooSoon({&relay});
    TimeProcesses(state, FloorMs(Command::kDownload, relay.Profile().registerCount), log,
                  {MZR_CLI_PATH, "download", *file, "--port", port, "--address", "1", "--yes"});
    tooSoon.Report(state);
}

constexpr int kIterations = 30;

void RegisterAll() {
    struct Tool {
        const char* name;
        void (*run)(benchmark::State&, std::string, Command);
    };
    const Tool tools[] = {{"channel", BM_Channel},
                          {"mzr", BM_Mzr},
                          {"mzr-on-qt", BM_MzrOnQt},
                          {"mbpoll", BM_Mbpoll},
                          {"libmodbus", BM_Libmodbus}};
    for (const char* model : kModels) {
        for (const auto& [command, commandName] :
             {std::pair{Command::kDownload, "download"}, std::pair{Command::kUpload, "upload"}}) {
            for (const Tool& tool : tools) {
                const std::string name = std::string(model) + "/" + commandName + "/" + tool.name;
                benchmark::RegisterBenchmark(name.c_str(), tool.run, std::string(model), command)
                    ->UseManualTime()
                    ->Iterations(kIterations)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (const char* model : kModels) {
        const std::string name = std::string(model) + "/upload/mzr-file-in-memory";
        benchmark::RegisterBenchmark(name.c_str(), BM_MzrUploadInMemory, std::string(model))
            ->UseManualTime()
            ->Iterations(kIterations)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("MZR-A01/download-8-relays/mzr", BM_MzrBatchOfEight,
                                 std::string("MZR-A01"))
        ->UseManualTime()
        ->Iterations(kIterations / 3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MZR-A01/verify-project-32-relays-4-lines/mzr", BM_MzrProject,
                                 std::string("MZR-A01"))
        ->UseManualTime()
        ->Iterations(kIterations / 3)
        ->Unit(benchmark::kMillisecond);
    for (const char* model : kModels) {
        const std::string name = std::string(model) + "/download/mzr-over-tcp";
        benchmark::RegisterBenchmark(name.c_str(), BM_MzrOverTcp, std::string(model))
            ->UseManualTime()
            ->Iterations(kIterations)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    if (!TempDir().empty()) {
        std::filesystem::remove_all(TempDir(), ignored);
    }
    const std::string inMemory = UploadPath(UploadFolder::kMemory, "x");
    if (inMemory.rfind("/dev/shm/", 0) == 0) {
        std::filesystem::remove_all(std::filesystem::path(inMemory).parent_path(), ignored);
    }
    return 0;
}
