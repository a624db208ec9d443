#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "sim/line_timing.h"

namespace mzr::sim {

// What the relay hears, cut into frames by the line's silence, as Modbus RTU delimits them: a
// frame ends when 3.5 characters pass without a byte, whatever its function code, so that a
// request the relay does not know, or another slave's frame, never runs into the next one.
//
// A pseudo-terminal carries no timing of its own: a master's write arrives at once, and the
// relay sees when it read the bytes, never when they would have crossed a line. The silence is
// therefore measured in the times the relay read them (one read a moment, which is the same or
// later than their arrival), and at line speed each byte read also takes its character time
// on the line, so that a frame ends where the real line's frame would end. Bytes that came in
// one read have no time between them: where such a run fails the CRC but begins with a whole
// frame, that frame ends there and the rest is read on from it.
//
// A frame is "too soon" when it began within the silence after the relay's own last byte (its
// reply): a master that does not wait the silence. A strict relay ignores such a frame, as a
// relay that keeps the rule takes it for the tail of its own. No clock and no I/O inside.
class LineReader {
  public:
    using Time = std::chrono::nanoseconds;

    struct Heard {
        std::vector<std::uint8_t> bytes;
        // When its first byte was read, and when the silence after it ran out: the moment the
        // relay can know the frame has ended.
        Time firstAt{0};
        Time endedAt{0};
        bool tooSoon = false;
    };

    // `paced`: the relay is at line speed, and bytes take their character time as they come.
    LineReader(LineTiming line, bool paced) : line_(line), paced_(paced) {}

    // Bytes read at `at`. A run whose silence has already run out is closed first, and so is
    // one that has grown past any frame (a line that never falls silent).
    void OnReceived(std::span<const std::uint8_t> bytes, Time at);
    // The relay's own byte went out at `at` (written then, its last bit on the line).
    void OnSent(Time at);
    // When the run now heard ends; empty when nothing is pending.
    std::optional<Time> Deadline() const;
    // The frames of the pending run once its silence has run out by `now`; empty before.
    std::vector<Heard> TakeEnded(Time now);
    // Another pace from now on; what was heard stays.
    void SetPace(LineTiming line, bool paced) {
        line_ = line;
        paced_ = paced;
    }

    const LineTiming& Line() const { return line_; }

  private:
    std::vector<Heard> CloseRun();

    LineTiming line_;
    bool paced_;
    std::vector<std::uint8_t> run_;
    Time runFirst_{0};
    // When the last byte of the run has crossed the line (at line speed) or was read.
    Time runEnd_{0};
    std::optional<Time> lastSent_;
    // A run closed by OnReceived, not yet taken.
    std::vector<Heard> pending_;
};

// The frames in one run of bytes without timing between them: the run whole when its CRC
// holds, else cut after the shortest leading part that is a whole frame (4 bytes or more:
// address, function and CRC), again and again; what is left with no frame in it is the last
// piece.
std::vector<std::vector<std::uint8_t>> CutAtFrames(std::span<const std::uint8_t> run);

}  // namespace mzr::sim
