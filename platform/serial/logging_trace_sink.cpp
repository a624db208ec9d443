/*
 * Turns trace events and notes into log lines, returning before any formatting when no level that
 * would show them is on. One mutex covers the output of both, so a note cannot fall between the
 * two lines of an event.
 */
#include "serial/logging_trace_sink.h"

#include <string>

#include "serial/link_logging.h"

namespace mzr::platform {

void LoggingTraceSink::OnTrace(const comm::TraceEvent& event) {
    const bool hexDump = lcLink().isDebugEnabled();
    if (!lcLink().isInfoEnabled() && !hexDump) {
        return;
    }
    // FormatTrace puts the hex bytes on a second line; each line goes out at its own level.
    const std::string text =
        comm::FormatTrace(event, hexDump ? comm::TraceLevel::kHexDump : comm::TraceLevel::kSummary);
    // For "ab\ncd" lineEnd is 2: "ab" goes out as info, "cd" as debug. Without a newline it is
    // npos and substr keeps the whole text.
    const std::size_t lineEnd = text.find('\n');
    const std::lock_guard lock(mutex_);
    qCInfo(lcLink).noquote() << QString::fromStdString(text.substr(0, lineEnd));
    if (hexDump && lineEnd != std::string::npos) {
        qCDebug(lcLink).noquote() << QString::fromStdString(text.substr(lineEnd + 1));
    }
}

void LoggingTraceSink::OnNote(std::int64_t timeMs, const std::string& text) {
    if (!lcLink().isInfoEnabled()) {
        return;
    }
    const std::lock_guard lock(mutex_);
    qCInfo(lcLink).noquote() << QString::fromStdString(comm::FormatTraceNote(timeMs, text));
}

}  // namespace mzr::platform
