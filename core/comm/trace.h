#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "comm/frame_assembler.h"

namespace mzr::comm {

enum class TraceDirection : std::uint8_t { kSent, kReceived };

enum class TraceLevel : std::uint8_t {
    kSummary,  // one line a frame: time, direction, length, function, outcome
    kHexDump,  // the summary line followed by every byte
};

// One frame sent or one burst received, valid or not, with the time it happened.
struct TraceEvent {
    std::int64_t timeMs = 0;
    TraceDirection direction = TraceDirection::kSent;
    // Empty for a sent frame and for a delivered one; the reason for a dropped burst.
    std::optional<DropReason> dropReason;
    std::vector<std::uint8_t> bytes;
};

// Receives the link's trace. The receive side may report from the thread that reads the port,
// so an implementation must be safe to call from more than one thread.
class TraceSink {
  public:
    virtual ~TraceSink() = default;
    virtual void OnTrace(const TraceEvent& event) = 0;
    // A line about the port rather than a frame ("low latency: on (asked of the driver)"),
    // at `timeMs`; a sink that shows frames only may ignore it.
    virtual void OnNote(std::int64_t timeMs, const std::string& text) {
        (void)timeMs;
        (void)text;
    }
};

// "TX  8 B  slave 1  fn 3 read holding registers 0..19" and the like; with kHexDump a second
// line of hex bytes follows.
std::string FormatTrace(const TraceEvent& event, TraceLevel level);
// "0.003 --  low latency: on (asked of the driver)": a note, on the frames' time base.
std::string FormatTraceNote(std::int64_t timeMs, const std::string& text);

// The Modbus name of a function code byte, as a trace shows it.
const char* FunctionName(std::uint8_t function);

}  // namespace mzr::comm
