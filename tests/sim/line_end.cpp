/*
 * Plays the master at byte level on a terminal device: it sends raw requests and collects what
 * comes back, either as chunks per read or as bursts cut by the core's frame assembler. The
 * descriptor is non-blocking, so reads wait in poll. Reading and writing are tied together by
 * lastRead_: a read that brings bytes stamps it, and Write counts the line's silence from that
 * stamp.
 */
#include "line_end.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <span>
#include <thread>

#include "comm/frame_assembler.h"
#include "comm/line_timing.h"

namespace mzr::sim::test {
namespace {

using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds and stops at 0, because poll takes a negative time-out as a
// wait without end.
int MsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// Keeps frames and dropped bursts in one list, in the order they were decided. The spans are only
// views, so their bytes are copied to outlast the call.
class Collector : public comm::BurstSink {
  public:
    void OnFrame(std::span<const std::uint8_t> frame, std::int64_t) override {
        bursts.push_back({true, {frame.begin(), frame.end()}});
    }
    void OnDropped(std::span<const std::uint8_t> burst, comm::DropReason, std::int64_t) override {
        bursts.push_back({false, {burst.begin(), burst.end()}});
    }
    std::vector<LineEnd::Burst> bursts;
};

}  // namespace

LineEnd::LineEnd(const std::string& path) {
    // On failure fd_ stays negative, which is what IsOpen reports.
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    termios mode{};
    tcgetattr(fd_, &mode);
    // Raw mode turns off echo, line buffering and the translation of CR and NL, which would
    // otherwise alter binary frames.
    cfmakeraw(&mode);
    mode.c_cflag |= CLOCAL | CREAD;
    cfsetispeed(&mode, B19200);
    cfsetospeed(&mode, B19200);
    tcsetattr(fd_, TCSANOW, &mode);
    // Discards bytes queued before this end was set up, so the first read does not begin with old
    // data.
    tcflush(fd_, TCIOFLUSH);
}

LineEnd::~LineEnd() {
    Close();
}

void LineEnd::Close() {
    // Resetting fd_ makes a second call harmless, as when a test closes the line and the
    // destructor follows.
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

void LineEnd::Stamp() {
    lastRead_ = Clock::now();
}

bool LineEnd::Write(const Bytes& bytes) {
    // Before the first read there is no stamp, and the write goes out at once. If the silence has
    // already passed, sleep_until returns immediately.
    if (lastRead_) {
        std::this_thread::sleep_until(*lastRead_ + comm::LineTiming{}.InterFrameSilence());
    }
    return WriteAtOnce(bytes);
}

// Continues after a partial write and tries again while the line is full, for up to two seconds.
// False can therefore also mean that part of the bytes went out.
bool LineEnd::WriteAtOnce(const Bytes& bytes) {
    std::size_t written = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    while (written < bytes.size() && Clock::now() < deadline) {
        const ssize_t n = write(fd_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
    }
    return written == bytes.size();
}

// `count` is when to stop, not a limit: if 8 bytes are asked for and 10 are waiting, one read
// returns all 10. On a time-out the result holds what had come so far.
std::vector<Bytes> LineEnd::ReadChunks(std::size_t count, int timeoutMs) {
    std::vector<Bytes> chunks;
    std::size_t total = 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (total < count) {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, MsUntil(deadline)) <= 0) {
            break;
        }
        std::uint8_t buffer[512];
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            Stamp();
            chunks.emplace_back(buffer, buffer + n);
            total += static_cast<std::size_t>(n);
        }
    }
    return chunks;
}

Bytes LineEnd::Read(std::size_t count, int timeoutMs) {
    Bytes all;
    for (const Bytes& chunk : ReadChunks(count, timeoutMs)) {
        all.insert(all.end(), chunk.begin(), chunk.end());
    }
    return all;
}

bool LineEnd::Quiet() {
    pollfd ready{fd_, POLLIN, 0};
    // Only a result of 0 counts as quiet; an error or a hang-up does not.
    return poll(&ready, 1, 0) == 0;
}

std::vector<LineEnd::Burst> LineEnd::ReadBursts(std::size_t outcomes, int timeoutMs) {
    Collector collector;
    comm::FrameAssembler assembler(collector);
    const auto start = Clock::now();
    // The assembler gets its times and gives its silence deadline in milliseconds since `start`,
    // so both must use this one clock.
    const auto nowMs = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    while (collector.bursts.size() < outcomes && Clock::now() < deadline) {
        int waitMs = MsUntil(deadline);
        if (const auto silence = assembler.SilenceDeadlineMs()) {
            // Wakes at whichever comes first, the end of the burst's silence or the overall
            // deadline. With silence due at 12 ms and the time now 10 ms, poll waits 2 ms.
            waitMs = std::min<int>(waitMs,
                                   static_cast<int>(std::max<std::int64_t>(*silence - nowMs(), 0)));
        }
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, waitMs) > 0) {
            std::uint8_t buffer[512];
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                Stamp();
                assembler.OnBytes({buffer, static_cast<std::size_t>(n)}, nowMs());
            }
        } else {
            // No bytes came, so the assembler is told the time; this lets it end a burst by
            // silence alone, without waiting for the next byte.
            assembler.OnTime(nowMs());
        }
    }
    return collector.bursts;
}

}  // namespace mzr::sim::test
