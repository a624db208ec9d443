#pragma once

#include "pages/transaction_outcome.h"

namespace mzr::cli {

// The exit code of a command whose transaction ended with `outcome`: 0 success, 1 a declined
// download (nothing was sent), 2 no reply, 3 a relay of another model, 4 a refusal by the
// relay (an exception reply, a device check answered with exceptions, an upload that cannot
// be taken).
int ExitCodeOf(const pages::TransactionOutcome& outcome);

}  // namespace mzr::cli
