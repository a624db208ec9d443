#pragma once

#include <mutex>

#include "comm/trace.h"

namespace mzr::platform {

// Routes the link's trace to the "mzr.link" logging category: the summary line of each frame
// at info level, its hex dump at debug level. Safe to call from the reader thread and the UI
// thread at once; the two lines of one event stay together.
class LoggingTraceSink final : public comm::TraceSink {
  public:
    void OnTrace(const comm::TraceEvent& event) override;
    // At info level, as a frame's summary.
    void OnNote(std::int64_t timeMs, const std::string& text) override;

  private:
    std::mutex mutex_;
};

}  // namespace mzr::platform
