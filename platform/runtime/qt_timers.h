#pragma once

#include <QTimer>
#include <map>
#include <memory>

#include "runtime/timers.h"

namespace mzr::platform {

// The core's timers on QTimer, one per id, firing on the thread that owns this object (the
// UI thread, which runs the Qt event loop). A QTimer is kept once made and only stopped when
// killed, so a handler may kill its own timer from inside its tick.
class QtTimers final : public Timers {
  public:
    QtTimers() = default;
    ~QtTimers() override;
    QtTimers(const QtTimers&) = delete;
    QtTimers& operator=(const QtTimers&) = delete;

    void SetHandler(TimerHandler* handler) override { handler_ = handler; }
    void SetTimer(int id, int periodMs) override;
    void KillTimer(int id) override;

    bool IsArmed(int id) const;

  private:
    TimerHandler* handler_ = nullptr;
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace mzr::platform
