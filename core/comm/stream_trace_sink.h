#pragma once

#include <iosfwd>
#include <mutex>

#include "comm/trace.h"

namespace mzr::comm {

// Writes each trace event as FormatTrace lines to a stream (the command line's --trace prints
// to stderr). The receive side reports from the thread that reads the port, so every event is
// written whole under a lock and lines of two threads never interleave.
class StreamTraceSink final : public TraceSink {
  public:
    StreamTraceSink(std::ostream& out, TraceLevel level) : out_(out), level_(level) {}

    void OnTrace(const TraceEvent& event) override;
    void OnNote(std::int64_t timeMs, const std::string& text) override;

  private:
    std::ostream& out_;
    const TraceLevel level_;
    std::mutex mutex_;
};

}  // namespace mzr::comm
