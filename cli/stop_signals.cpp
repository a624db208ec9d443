/*
 * Turns SIGINT and SIGTERM into a flag that a running command can ask for.
 */
#include "stop_signals.h"

namespace mzr::cli {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
    stopRequested = 1;
}

}  // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in, so that a signal arriving right after them is not wiped
    // out.
    stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previousInt_);
    sigaction(SIGTERM, &action, &previousTerm_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
}

bool StopSignals::Raised() const {
    return stopRequested != 0;
}

}  // namespace mzr::cli
