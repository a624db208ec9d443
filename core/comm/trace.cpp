/*
 * Formats trace events and notes as text. FormatTrace starts with time, direction and size, then
 * appends the drop reason, the slave and function with their details, and the hex dump, each only
 * where it applies. Fields are picked from the raw bytes by fixed index, so a length test comes
 * before the direct accesses. Nothing is kept between calls.
 */
#include "comm/trace.h"

#include <cstdio>

#include "comm/frame.h"
#include "comm/reply_view.h"

namespace mzr::comm {
namespace {

// Output beyond 159 characters is cut, so callers format short pieces and join text of free length
// outside.
std::string Printf(const char* format, auto... args) {
    char text[160];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Joins high byte first: 0x01, 0x2C gives 300. There is no bounds check; the caller must know that
// i + 1 is inside.
std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t i) {
    return static_cast<std::uint16_t>((bytes[i] << 8) | bytes[i + 1]);
}

// What the frame says beyond its function: start and count of a request, the exception code.
std::string Details(const TraceEvent& event) {
    const auto& b = event.bytes;
    const ReplyView view(b);
    if (b.size() < 4) {
        return {};
    }
    if (view.IsException()) {
        return Printf(" exception %u", unsigned{view.ExceptionCode()});
    }
    const bool isRequest = event.direction == TraceDirection::kSent;
    const auto function = static_cast<FunctionCode>(b[1]);
    // Replies to the two write functions repeat the request's address and its value or count at
    // the same indices, so both directions share this branch: 01 05 00 03 FF 00 plus CRC gives "
    // 3, 65280". A read reply has its byte count at index 2 and must not be decoded this way.
    if (b.size() >= 8 && (isRequest || function == FunctionCode::kWriteSingleCoil ||
                          function == FunctionCode::kWriteMultipleRegisters)) {
        return Printf(" %u, %u", unsigned{WordAt(b, 2)}, unsigned{WordAt(b, 4)});
    }
    if (function == FunctionCode::kReadHoldingRegisters ||
        function == FunctionCode::kReadInputRegisters) {
        return Printf(" %u bytes of data", unsigned{view.ByteCount()});
    }
    return {};
}

}  // namespace

std::string FormatTraceNote(std::int64_t timeMs, const std::string& text) {
    // 5007 ms prints as "5.007". The note is appended after formatting, so the buffer size does
    // not limit it.
    return Printf("%lld.%03lld --  ", static_cast<long long>(timeMs / 1000),
                  static_cast<long long>(timeMs % 1000)) +
           text;
}

const char* FunctionName(std::uint8_t function) {
    // Tested before the switch, because a code with the flag set matches none of the cases and
    // would be called unknown.
    if ((function & kExceptionFlag) != 0) {
        return "exception";
    }
    switch (static_cast<FunctionCode>(function)) {
        case FunctionCode::kReadHoldingRegisters:
            return "read holding registers";
        case FunctionCode::kReadInputRegisters:
            return "read input registers";
        case FunctionCode::kWriteSingleCoil:
            return "write single coil";
        case FunctionCode::kWriteMultipleRegisters:
            return "write multiple registers";
    }
    return "unknown function";
}

std::string FormatTrace(const TraceEvent& event, TraceLevel level) {
    const bool sent = event.direction == TraceDirection::kSent;
    const auto seconds = event.timeMs / 1000;
    const auto millis = event.timeMs % 1000;
    std::string line =
        Printf("%lld.%03lld %s %3zu B", static_cast<long long>(seconds),
               static_cast<long long>(millis), sent ? "TX" : "RX", event.bytes.size());
    if (event.dropReason) {
        line += Printf("  dropped: %s", DropReasonName(*event.dropReason));
    }
    // A frame of another slave, or one its receiver had no use for, is whole and valid: which
    // slave sent what is the point.
    const bool showFrame = !event.dropReason || *event.dropReason == DropReason::kOtherSlave ||
                           *event.dropReason == DropReason::kAlreadyAnswered ||
                           *event.dropReason == DropReason::kNotAwaited;
    // Both bytes are indexed directly below, so a one-byte burst gets no slave or function.
    if (showFrame && event.bytes.size() >= 2) {
        line += Printf("  slave %u fn %u %s", unsigned{event.bytes[0]}, unsigned{event.bytes[1]},
                       FunctionName(event.bytes[1]));
        line += Details(event);
    }
    // Independent of the drop reason: a burst whose fields are withheld above still shows its
    // bytes here.
    if (level == TraceLevel::kHexDump && !event.bytes.empty()) {
        line += "\n   ";
        for (const std::uint8_t byte : event.bytes) {
            // One call per byte keeps a long frame clear of the buffer limit.
            line += Printf(" %02X", unsigned{byte});
        }
    }
    return line;
}

}  // namespace mzr::comm
