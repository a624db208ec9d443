#pragma once

#include <string>
#include <string_view>

#include "pages/transaction_outcome.h"

namespace mzr::app {

// What the status bar says while the program waits for a relay, naming the request, the port
// and the address: "Device check on /dev/ttyUSB0, address 1...".
std::string WaitingText(pages::TransactionStep step, std::string_view port, int slaveAddress);

// The line below "Communication failure!   ": where the unanswered request went, on which
// line settings, and what to check, the commonest causes first.
std::string NoReplyDetailText(std::string_view port, int slaveAddress,
                              std::string_view lineSettings, int baudRate);

}  // namespace mzr::app
