#pragma once

#include <cstdint>

namespace mzr {

// Milliseconds on a monotonic clock. The core reads time only through this, so tests can
// move it by hand instead of waiting.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMs() const = 0;
};

// The machine's monotonic clock.
class SteadyClock final : public Clock {
  public:
    std::int64_t NowMs() const override;
};

// A clock that only moves when told to.
class ManualClock final : public Clock {
  public:
    std::int64_t NowMs() const override { return nowMs_; }
    void AdvanceMs(std::int64_t ms) { nowMs_ += ms; }
    void SetMs(std::int64_t ms) { nowMs_ = ms; }

  private:
    std::int64_t nowMs_ = 0;
};

}  // namespace mzr
