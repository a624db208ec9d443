// Whole transactions over a real pseudo-terminal against the virtual relay with line-speed
// emulation: the relay holds every reply back by the time the request and the reply take on a
// 19200 baud 8N1 line (10 bits a byte), so the wire time is the floor and anything above it is
// our overhead. The same two transactions are timed with Debian's mbpoll as a reference
// master, and `mzr identify` as a whole process for a like-for-like comparison with it.
//
//   device check: 8-byte request + 45-byte reply = 53 bytes x 10 bits / 19200 baud = 27.6 ms
//   46-register write: 101-byte request + 8-byte echo = 109 bytes -> 56.8 ms
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <chrono>
#include <numeric>
#include <string>
#include <vector>

#include "comm/device_identity.h"
#include "serial/modbus_thread.h"
#include "sim/pty_relay.h"
#include "support/event_wait.h"
#include "support/recorders.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint16_t kRegisters = 46;
constexpr double kMsPerByte = 10.0 * 1000.0 / 19200.0;
constexpr double kDeviceCheckWireMs = (8 + 45) * kMsPerByte;
constexpr double kWriteWireMs = (2 * kRegisters + 9 + 8) * kMsPerByte;

mzr::sim::PtyRelay& Relay() {
    static mzr::sim::PtyRelay relay([] {
        mzr::sim::RelayProfile profile;
        profile.model = "MZR-AEF01";
        profile.modelChars = 11;
        profile.registerCount = kRegisters;
        return profile;
    }());
    static const bool started = [] {
        relay.SetFaultPlan(mzr::sim::FaultPlan::None().AtLineSpeed());
        return relay.Start();
    }();
    (void)started;
    return relay;
}

void Report(benchmark::State& state, double totalMs, double wireMs) {
    const double perTransactionMs = totalMs / static_cast<double>(state.iterations());
    state.counters["ms"] = perTransactionMs;
    state.counters["wire_ms"] = wireMs;
    state.counters["x_wire"] = perTransactionMs / wireMs;
}

// One transaction through our channel: send, wait for the reply frame on this thread.
template <typename Send>
void TimeChannel(benchmark::State& state, double wireMs, Send send) {
    mzr::platform::CModbusThread channel;
    mzr::test::RecordingReceiver receiver;
    channel.SetDevicePath(Relay().DevicePath());
    channel.SetReceiver(&receiver);
    if (!channel.Open()) {
        state.SkipWithError("the virtual relay's port did not open");
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        const std::size_t before = receiver.frames.size();
        const auto start = Clock::now();
        send(channel);
        if (!mzr::test::WaitUntil([&] { return receiver.frames.size() > before; })) {
            state.SkipWithError("no reply");
            return;
        }
        const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
        state.SetIterationTime(elapsed.count() / 1000.0);
        totalMs += elapsed.count();
    }
    Report(state, totalMs, wireMs);
}

void BM_ChannelDeviceCheck(benchmark::State& state) {
    TimeChannel(state, kDeviceCheckWireMs, [](mzr::comm::Link& link) {
        link.ReadHoldingRegisters(1, 0, mzr::comm::kDeviceCheckCount);
    });
}

void BM_ChannelWrite46(benchmark::State& state) {
    std::vector<std::uint16_t> words(kRegisters);
    std::iota(words.begin(), words.end(), std::uint16_t{1});
    TimeChannel(state, kWriteWireMs,
                [&](mzr::comm::Link& link) { link.WriteMultipleRegisters(1, 4000, words); });
}

// A whole process, from spawn to exit; its exit code must be 0.
void TimeProcess(benchmark::State& state, double wireMs, std::vector<std::string> argv) {
    std::vector<char*> args;
    for (auto& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    // The child's output would drown the table.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawnp(&pid, args[0], &quiet, nullptr, args.data(), environ) != 0) {
            posix_spawn_file_actions_destroy(&quiet);
            state.SkipWithError(("cannot start " + argv[0]).c_str());
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            posix_spawn_file_actions_destroy(&quiet);
            state.SkipWithError((argv[0] + " failed").c_str());
            return;
        }
        state.SetIterationTime(elapsed.count() / 1000.0);
        totalMs += elapsed.count();
    }
    posix_spawn_file_actions_destroy(&quiet);
    Report(state, totalMs, wireMs);
}

std::vector<std::string> MbpollArgs(std::vector<std::string> extra) {
    std::vector<std::string> args = {"mbpoll", "-m", "rtu", "-b", "19200", "-P", "none",
                                     "-a",     "1",  "-0",  "-1", "-q",    "-t", "4"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

void BM_MbpollRead20(benchmark::State& state) {
    TimeProcess(state, kDeviceCheckWireMs,
                MbpollArgs({"-r", "0", "-c", "20", Relay().DevicePath()}));
}

void BM_MbpollWrite46(benchmark::State& state) {
    std::vector<std::string> extra = {"-r", "4000", Relay().DevicePath()};
    for (int i = 1; i <= kRegisters; ++i) {
        extra.push_back(std::to_string(i));
    }
    TimeProcess(state, kWriteWireMs, MbpollArgs(extra));
}

// The virtual relay's address given, so that the stored one of the user does not count.
void BM_MzrIdentifyProcess(benchmark::State& state) {
    TimeProcess(state, kDeviceCheckWireMs,
                {MZR_CLI_PATH, "identify", "--port", Relay().DevicePath(), "--address", "1"});
}

constexpr int kIterations = 30;
BENCHMARK(BM_ChannelDeviceCheck)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChannelWrite46)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MbpollRead20)->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MbpollWrite46)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MzrIdentifyProcess)
    ->UseManualTime()
    ->Iterations(kIterations)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
