#include "stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace mzr::cli {
namespace {

// The number of the signal that came; 0 before one did.
volatile std::sig_atomic_t stopRequested = 0;
// The self-pipe: the handler writes a byte, which is all a signal handler may safely do to
// wake an event loop.
int wakePipe[2] = {-1, -1};

void OnStopSignal(int signal) {
    stopRequested = signal;
    if (wakePipe[1] >= 0) {
        const int savedErrno = errno;
        const char byte = 1;
        (void)!::write(wakePipe[1], &byte, 1);
        errno = savedErrno;
    }
}

}  // namespace

StopSignals::StopSignals() {
    stopRequested = 0;
    if (wakePipe[0] < 0 && ::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        wakePipe[0] = wakePipe[1] = -1;
    }
    // A byte left by a signal to an earlier command of this process is no stop of this one.
    char drained[16];
    while (wakePipe[0] >= 0 && ::read(wakePipe[0], drained, sizeof drained) > 0) {
    }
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

const char* StopSignals::Name() const {
    switch (stopRequested) {
        case 0:
            return "";
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            return "a signal";
    }
}

int StopSignals::WakeFd() const {
    return wakePipe[0];
}

}  // namespace mzr::cli
