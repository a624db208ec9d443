#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "golden_frames.h"

namespace mzr::sim::test {

// The master's end of the relay's line, opened the way a serial program opens a port: raw,
// 19200 8N1, not as a controlling terminal. Reads wait with poll() and bounded time-outs. A
// write keeps the line's silence: it waits 3.5 characters after the last byte read, as the
// relay in its strict mode asks of a master; WriteAtOnce does not.
class LineEnd {
  public:
    explicit LineEnd(const std::string& path);
    ~LineEnd();
    LineEnd(const LineEnd&) = delete;
    LineEnd& operator=(const LineEnd&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    void Close();

    bool Write(const Bytes& bytes);
    bool WriteAtOnce(const Bytes& bytes);

    // Bytes as they arrive, one entry per read, until `count` bytes have come or `timeoutMs`
    // has passed.
    std::vector<Bytes> ReadChunks(std::size_t count, int timeoutMs);
    Bytes Read(std::size_t count, int timeoutMs);

    // True when no byte is waiting to be read.
    bool Quiet();

    // What the master makes of the bytes: frames and dropped bursts, cut by the core's frame
    // assembler with the times the bytes were read, until `outcomes` of them are decided or
    // `timeoutMs` has passed.
    struct Burst {
        bool valid;
        Bytes bytes;
    };
    std::vector<Burst> ReadBursts(std::size_t outcomes, int timeoutMs);

  private:
    void Stamp();

    int fd_ = -1;
    std::optional<std::chrono::steady_clock::time_point> lastRead_;
};

}  // namespace mzr::sim::test
