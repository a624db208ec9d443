#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "comm/frame.h"
#include "comm/line_timing.h"

namespace mzr::comm {

// Keeps the silence that Modbus RTU puts between frames: a request starts no sooner than 3.5
// characters after the last byte on the line, whether that byte was received (a reply, another
// slave's frame, a stray) or was the last of our own request (a broadcast gets no reply, so
// nothing else ends it). A relay that keeps the rule strictly takes a request that starts
// sooner for the tail of the frame before and never answers it.
//
// The channel feeds it the times bytes were read and requests were handed to the driver, and
// sends what TakeDue gives; until then a request waits here. A request written while another
// still waits replaces it: only the reply to the last request counts, and the one before would
// only draw a reply that is dropped, or one that runs into the new request on the line. No
// clock and no I/O inside: times are the caller's, on one monotonic clock.
class RequestPacer {
  public:
    using Time = std::chrono::nanoseconds;

    struct Request {
        Frame bytes;
        // The caller's number for the request (its generation).
        std::uint64_t tag = 0;
    };

    explicit RequestPacer(LineTiming line = {}) : line_(line) {}

    // The line of the port now open; forgets what was heard and waits on the old one.
    void Restart(LineTiming line);
    // A byte stream in place of a line (a device server's TCP port): the silence before a
    // request is the server's to keep on its own line, whose timing is not known here, so a
    // request goes at once. Forgets as Restart does.
    void RestartWithoutSilence();
    // Forgets the waiting request (the port was closed).
    void Clear() { waiting_.reset(); }
    const LineTiming& Line() const { return line_; }

    // Bytes read at `at`. They arrived then or earlier, so the silence counted from here is
    // never shorter than the line's.
    void OnReceived(Time at);
    // A request of `bytes` handed to the driver at `at`: its last bit leaves the line the
    // request's wire time later, since the driver sends at the line's rate.
    void OnSent(Time at, std::size_t bytes);
    // The first moment a request may start; a moment of the past when the line is quiet.
    Time QuietFrom() const;
    // The end of the last byte on the line as far as it knows; empty when it knows of none.
    std::optional<Time> LastByteEnd() const { return lastByteEnd_; }

    // The request to send next, in place of one that still waits.
    void Push(Frame bytes, std::uint64_t tag);
    bool HasWaiting() const { return waiting_.has_value(); }
    // When the waiting request may go; empty when none waits.
    std::optional<Time> NextSendAt() const;
    // The waiting request, taken, when the line has been quiet long enough at `now`; empty
    // otherwise.
    std::optional<Request> TakeDue(Time now);

  private:
    LineTiming line_;
    // The end of the last byte on the line as far as we know; empty while nothing was heard or
    // sent since the port opened.
    std::optional<Time> lastByteEnd_;
    std::optional<Request> waiting_;
    bool keepsSilence_ = true;
};

}  // namespace mzr::comm
