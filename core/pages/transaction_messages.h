#pragma once

#include <optional>

#include "pages/transaction_outcome.h"
#include "ui/user_interface.h"

namespace mzr::pages {

// The message box with which the program ends a transaction of this outcome, or none when it
// ends silently (an upload taken, a fault record shown, a declined download).
std::optional<ui::Message> MessageFor(const TransactionOutcome& outcome);

// Shows MessageFor(outcome), if there is one.
void ShowOutcome(ui::UserInterface& ui, const TransactionOutcome& outcome);

}  // namespace mzr::pages
