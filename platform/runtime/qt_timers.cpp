#include "runtime/qt_timers.h"

namespace mzr::platform {

QtTimers::~QtTimers() {
    for (auto& [id, timer] : timers_) {
        timer->stop();
    }
}

void QtTimers::SetTimer(int id, int periodMs) {
    auto& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] {
            if (handler_ != nullptr) {
                handler_->OnTimer(id);
            }
        });
    }
    // start() on a running QTimer stops it and starts it again with the new interval: the
    // re-arm of an id that is already set.
    timer->start(periodMs);
}

void QtTimers::KillTimer(int id) {
    const auto it = timers_.find(id);
    if (it != timers_.end()) {
        it->second->stop();
    }
}

bool QtTimers::IsArmed(int id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->isActive();
}

}  // namespace mzr::platform
