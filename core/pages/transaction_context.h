#pragma once

#include "comm/comm_session.h"
#include "pages/input_lock.h"
#include "pages/wait_watcher.h"
#include "store/settings_store.h"
#include "ui/user_interface.h"

namespace mzr::pages {

// What every page transaction shares with the rest of the program: the session of the one
// link with its `commBusy` and `slaveAddress`, the settings store the address is read from,
// the user, the input lock and, where someone shows the waits, the wait watcher.
struct TransactionContext {
    comm::CommSession& session;
    store::SettingsStore& store;
    ui::UserInterface& ui;
    InputLock& inputLock;
    WaitWatcher* waitWatcher = nullptr;
};

}  // namespace mzr::pages
