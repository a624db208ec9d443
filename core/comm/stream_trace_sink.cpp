#include "comm/stream_trace_sink.h"

#include <ostream>

namespace mzr::comm {

void StreamTraceSink::OnTrace(const TraceEvent& event) {
    // Formatted outside the lock: only the write itself needs to be alone on the stream.
    const std::string text = FormatTrace(event, level_) + '\n';
    const std::lock_guard lock(mutex_);
    out_ << text << std::flush;
}

void StreamTraceSink::OnNote(std::int64_t timeMs, const std::string& text) {
    const std::string line = FormatTraceNote(timeMs, text) + '\n';
    const std::lock_guard lock(mutex_);
    out_ << line << std::flush;
}

}  // namespace mzr::comm
