#include "network_failure.h"

#include <utility>

namespace mzr::cli {
namespace {

// Per thread: a command runs its link on the thread that runs it, and tests run commands on
// threads of their own.
thread_local bool networkFailed = false;

}  // namespace

void NoteNetworkFailure() {
    networkFailed = true;
}

bool TakeNetworkFailure() {
    return std::exchange(networkFailed, false);
}

}  // namespace mzr::cli
