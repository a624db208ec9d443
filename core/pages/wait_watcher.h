#pragma once

#include <string>

#include "pages/transaction_outcome.h"

namespace mzr::pages {

// A request the user waits for: what it is and which relay it went to.
struct PendingWait {
    TransactionStep step = TransactionStep::kDeviceCheck;
    int slaveAddress = 1;
};

// Whoever shows the user that the program waits for a relay (the window: a busy cursor, a
// status text, commands disabled). A silent relay keeps the user waiting up to ten seconds,
// so every request the user started is announced, and its end is told before the message
// that ends it, so that no question or failure box is shown under a busy cursor. The polls of
// the Status page run in the background and are not announced.
class WaitWatcher {
  public:
    virtual ~WaitWatcher() = default;

    virtual void OnWaitBegins(const PendingWait& wait) = 0;
    // Harmless when nothing is awaited.
    virtual void OnWaitEnds() = 0;
    // A transaction let the relay go and closed the port (before its message is shown).
    virtual void OnPortClosed() {}
    // What is added below the message of a request that was never answered: where it went and
    // what to check. Empty: the message stands alone.
    virtual std::string NoReplyDetail(const PendingWait& /*wait*/) const { return {}; }
};

}  // namespace mzr::pages
