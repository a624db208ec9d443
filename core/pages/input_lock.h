#pragma once

namespace mzr::pages {

// Keeps the user's mouse away from the window while a transaction is outstanding: the main
// window acquires it before it starts a setting transaction, a status page before its own
// requests, and the transaction releases it when the reply or the give-up ends the wait.
// Like a window's mouse capture it is not counted: acquiring twice and releasing once frees
// it, and releasing a free lock is harmless.
class InputLock {
  public:
    virtual ~InputLock() = default;
    virtual void Acquire() = 0;
    virtual void Release() = 0;
};

}  // namespace mzr::pages
