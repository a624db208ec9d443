#pragma once

#include "comm/comm_session.h"
#include "pages/input_lock.h"
#include "pages/slave_address_source.h"
#include "pages/wait_watcher.h"
#include "ui/user_interface.h"

namespace mzr::pages {

// What every page transaction shares with the rest of the program: the session of the one
// link with its `commBusy` and `slaveAddress`, where each transaction takes the address it
// sends to, the user, the input lock and, where someone shows the waits, the wait watcher.
struct TransactionContext {
    comm::CommSession& session;
    SlaveAddressSource& address;
    ui::UserInterface& ui;
    InputLock& inputLock;
    WaitWatcher* waitWatcher = nullptr;
};

}  // namespace mzr::pages
