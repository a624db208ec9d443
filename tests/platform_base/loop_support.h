#pragma once

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace mzr::test {

// A pipe whose ends do not block, closed at the end of the test: a descriptor the loop watches
// that the test makes readable by writing to it.
class Pipe {
  public:
    Pipe() {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
            readEnd_ = ends[0];
            writeEnd_ = ends[1];
        }
    }
    ~Pipe() { Close(); }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool IsValid() const { return readEnd_ >= 0; }
    int ReadEnd() const { return readEnd_; }
    void Put(const std::string& bytes) const {
        (void)!::write(writeEnd_, bytes.data(), bytes.size());
    }
    // One byte, or -1 when there is none.
    int TakeByte() const {
        unsigned char byte = 0;
        return ::read(readEnd_, &byte, 1) == 1 ? byte : -1;
    }
    void Close() {
        for (int* end : {&readEnd_, &writeEnd_}) {
            if (*end >= 0) {
                ::close(*end);
                *end = -1;
            }
        }
    }

  private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

// The processor time this thread has used: what a loop that spins instead of sleeping uses up
// as fast as the wall clock runs.
inline std::chrono::nanoseconds ThreadCpuTime() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace mzr::test
