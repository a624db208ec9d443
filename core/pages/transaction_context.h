#pragma once

#include "app/user_interface.h"
#include "comm/link.h"
#include "pages/input_lock.h"
#include "store/settings_store.h"

namespace mzr::pages {

// What every page transaction shares with the rest of the program: the one link with its
// shared `commBusy` and `slaveAddress`, the settings store the address is read from, the
// user, and the input lock.
struct TransactionContext {
    comm::Link& link;
    comm::CommShared& shared;
    store::SettingsStore& store;
    app::UserInterface& ui;
    InputLock& inputLock;
};

}  // namespace mzr::pages
