#include <windows.h>

#include <atomic>

#include "stop_signals.h"

namespace mzr::cli {
namespace {

// Set on the thread that the system starts for the console's event.
std::atomic<bool> stopRequested = false;
std::atomic<bool> breakRequested = false;

BOOL WINAPI OnConsoleControl(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        breakRequested = event == CTRL_BREAK_EVENT;
        stopRequested = true;
        return TRUE;  // handled: the command ends by itself
    }
    // Closing the window, logging off, shutting down: the system's own handling, which ends
    // the process.
    return FALSE;
}

}  // namespace

// The console keeps its handlers as a list; removing ours leaves those before it in place.
StopSignals::StopSignals() {
    stopRequested = false;
    ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

StopSignals::~StopSignals() {
    ::SetConsoleCtrlHandler(OnConsoleControl, FALSE);
}

bool StopSignals::Raised() const {
    return stopRequested;
}

const char* StopSignals::Name() const {
    if (!stopRequested) {
        return "";
    }
    return breakRequested ? "Ctrl+Break" : "Ctrl+C";
}

int StopSignals::WakeFd() const {
    return -1;
}

}  // namespace mzr::cli
