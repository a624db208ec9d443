/*
 * Checks the sink that writes trace events as text to a stream: first the exact lines, then that
 * events from concurrent threads stay whole. The expected text of the second test comes from
 * FormatTrace itself, so it tests the locking and not the format.
 */
#include "comm/stream_trace_sink.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

#include "comm/request_builder.h"

namespace mzr::comm {
namespace {

TEST(StreamTraceSink, WritesFormattedLinesAtItsLevel) {
    std::ostringstream out;
    StreamTraceSink sink(out, TraceLevel::kHexDump);
    sink.OnTrace({1500, TraceDirection::kSent, std::nullopt, BuildReadHoldingRegisters(1, 0, 20)});
    sink.OnTrace({1620, TraceDirection::kReceived, DropReason::kBadCrc, {0xFF, 0x01, 0x03}});
    EXPECT_EQ(out.str(),
              "1.500 TX   8 B  slave 1 fn 3 read holding registers 0, 20\n"
              "    01 03 00 00 00 14 45 C5\n"
              "1.620 RX   3 B  dropped: bad CRC\n"
              "    FF 01 03\n");
}

// The reader thread and the UI thread trace at the same time; each event stays whole.
TEST(StreamTraceSink, EventsFromSeveralThreadsDoNotInterleave) {
    std::ostringstream out;
    StreamTraceSink sink(out, TraceLevel::kHexDump);
    const TraceEvent event{250, TraceDirection::kReceived, DropReason::kTooShort, {0x01, 0x03}};
    // FormatTrace leaves off the last newline; the sink adds it.
    const std::string expected = FormatTrace(event, TraceLevel::kHexDump) + '\n';
    constexpr int kThreads = 4;
    constexpr int kEventsEach = 500;
    {
        // A jthread joins when destroyed, so the block's end waits for all writers before the
        // stream is read.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < kEventsEach; ++i) {
                    sink.OnTrace(event);
                }
            });
        }
    }
    // All 2000 events are equal, so the result does not depend on thread order, only on no event
    // being split.
    std::string repeated;
    for (int i = 0; i < kThreads * kEventsEach; ++i) {
        repeated += expected;
    }
    EXPECT_EQ(out.str(), repeated);
}

}  // namespace
}  // namespace mzr::comm
