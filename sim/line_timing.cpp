/*
 * Turns a reply's segments into timed writes, carrying one running end time from segment to
 * segment.
 */
#include "sim/line_timing.h"

#include "sim/fault_plan.h"

namespace mzr::sim {

using std::chrono::nanoseconds;

std::vector<TimedWrite> ScheduleReply(std::span<const Segment> segments, std::size_t requestBytes,
                                      const std::optional<LineTiming>& line) {
    std::vector<TimedWrite> writes;
    nanoseconds previousEnd{0};
    if (line) {
        previousEnd = line->CharactersTime(requestBytes) + line->InterFrameSilence();
    }
    for (const Segment& segment : segments) {
        const nanoseconds start = previousEnd + std::chrono::milliseconds(segment.waitMs);
        if (!line) {
            writes.push_back({start, segment.bytes});
            // No wire time is added, so the pauses simply sum: waits of 10 and 5 ms give writes at
            // 10 and 15 ms.
            previousEnd = start;
            continue;
        }
        // Byte k is there when k + 1 characters have crossed since the segment began.
        for (std::size_t k = 0; k < segment.bytes.size(); ++k) {
            writes.push_back({start + line->CharactersTime(k + 1), {segment.bytes[k]}});
        }
        // A segment without bytes writes nothing here, yet its pause still delays the next one.
        previousEnd = start + line->CharactersTime(segment.bytes.size());
    }
    return writes;
}

}  // namespace mzr::sim
