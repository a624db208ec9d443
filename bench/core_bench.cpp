// How long the core's per-frame work takes: the CRC of the largest request, and cutting a
// 46-register reply out of the byte stream. Both should be far below a byte's wire time
// (0.52 ms at 19200 baud), so the link is never waiting for the CPU.
#include <benchmark/benchmark.h>

#include <vector>

#include "comm/crc16.h"
#include "comm/frame_assembler.h"
#include "comm/request_builder.h"

namespace {

void BM_CrcOfLargestRequest(benchmark::State& state) {
    const std::vector<std::uint8_t> data(255, 0xA5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(mzr::comm::ModbusCrc(data));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 255);
}
BENCHMARK(BM_CrcOfLargestRequest);

class CountingSink : public mzr::comm::BurstSink {
  public:
    void OnFrame(std::span<const std::uint8_t>, std::int64_t) override { ++frames; }
    void OnDropped(std::span<const std::uint8_t>, mzr::comm::DropReason, std::int64_t) override {}
    long frames = 0;
};

void BM_AssembleReplyByteByByte(benchmark::State& state) {
    mzr::comm::Frame reply = {0x01, 0x04, 92};
    reply.resize(3 + 92, 0x11);
    mzr::comm::AppendCrc(reply);
    CountingSink sink;
    mzr::comm::FrameAssembler assembler(sink);
    std::int64_t nowMs = 0;
    for (auto _ : state) {
        for (const std::uint8_t byte : reply) {
            assembler.OnBytes({&byte, 1}, ++nowMs);
        }
    }
    if (sink.frames != static_cast<long>(state.iterations())) {
        state.SkipWithError("a reply was not assembled");
    }
}
BENCHMARK(BM_AssembleReplyByteByByte);

}  // namespace

BENCHMARK_MAIN();
