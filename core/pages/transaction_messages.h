#pragma once

#include <optional>

#include "app/user_interface.h"
#include "pages/transaction_outcome.h"

namespace mzr::pages {

// The message box with which the program ends a transaction of this outcome, or none when it
// ends silently (an upload taken, a fault record shown, a declined download).
std::optional<app::Message> MessageFor(const TransactionOutcome& outcome);

// Shows MessageFor(outcome), if there is one.
void ShowOutcome(app::UserInterface& ui, const TransactionOutcome& outcome);

}  // namespace mzr::pages
