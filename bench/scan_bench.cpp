// The bus scan at emulated line speed: `mzr scan --addresses 1-247` in-process over a real
// pseudo-terminal with one virtual relay, at address 1, that holds each reply back by its
// wire time at 19200 baud. The 246 silent addresses make up nearly all of the time; each is
// bounded by the try's window, ScanTryMs(19200):
//
//   request 8 bytes x 10 bits / 19200 baud = 4.2 ms, reply 45 x 10 / 19200 = 23.4 ms,
//   20 ms for a USB adapter's latency timer, 100 ms for the relay to begin its answer
//   -> 148 ms a silent address (a device check's own time-out would be 1000)
//
// The time per silent address is the whole scan less the one found relay's exchange (its
// wire time), divided by 246, against that floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "pages/relay_scan.h"
#include "run.h"
#include "sim/pty_relay.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBaud = 19200;
constexpr int kSilentAddresses = 246;
constexpr double kFoundWireMs = (8 + 45) * 10.0 * 1000.0 / kBaud;

mzr::sim::PtyRelay& Relay() {
    static mzr::sim::PtyRelay relay([] {
        mzr::sim::RelayProfile profile;
        profile.model = "MZR-A01";
        profile.modelChars = 7;
        profile.registerCount = 26;
        return profile;
    }());
    static const bool started = [] {
        relay.SetFaultPlan(mzr::sim::FaultPlan::None().AtLineSpeed());
        return relay.Start();
    }();
    (void)started;
    return relay;
}

void ScanOfTheWholeLine(benchmark::State& state) {
    const std::string device = Relay().DevicePath();
    double totalMs = 0;
    for (auto _ : state) {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const auto start = Clock::now();
        const int code =
            mzr::cli::Run({"scan", "--port", device, "--addresses", "1-247"}, in, out, err);
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (code != 0 || out.str() != "address 1, 19200 baud: MZR-A01 firmware 1.00\n") {
            state.SkipWithError(("scan failed: " + err.str()).c_str());
            return;
        }
    }
    const double perScanMs = totalMs / static_cast<double>(state.iterations());
    const double perSilentMs = (perScanMs - kFoundWireMs) / kSilentAddresses;
    state.counters["scan_ms"] = perScanMs;
    state.counters["silent_ms"] = perSilentMs;
    state.counters["floor_ms"] = mzr::pages::ScanTryMs(kBaud);
    state.counters["x_floor"] = perSilentMs / mzr::pages::ScanTryMs(kBaud);
}
BENCHMARK(ScanOfTheWholeLine)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
