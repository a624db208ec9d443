#pragma once

#include <csignal>

namespace mzr::cli {

// SIGINT and SIGTERM end a command that runs until stopped (a virtual relay, a status watch)
// for as long as this object lives; the handlers that were there before come back
// afterwards, since the command may run inside a larger program. On Windows, Ctrl+C and
// Ctrl+Break at the console do so.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool Raised() const;
    // The stop's name as a user sees it ("SIGINT", "SIGTERM"; "Ctrl+C" on Windows); empty
    // before one came.
    const char* Name() const;
    // Becomes readable when a signal has come, so that an event loop can wake on it instead
    // of asking Raised() on a timer. -1 when no pipe could be made, and always on Windows,
    // where the loop sees a stop at its next event (a poll's reply or its give-up).
    int WakeFd() const;

#ifndef _WIN32
  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
#endif
};

}  // namespace mzr::cli
