#pragma once

#include <csignal>

namespace mzr::cli {

// SIGINT and SIGTERM end a command that runs until stopped (a virtual relay, a status watch)
// for as long as this object lives; the handlers that were there before come back
// afterwards, since the command may run inside a larger program.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool Raised() const;

  private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
};

}  // namespace mzr::cli
