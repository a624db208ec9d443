#pragma once

#include <optional>
#include <string>

#include "comm/request_pacer.h"

namespace mzr::platform {

// When this program last had a byte on a port's line, kept across its channels' closes and
// opens: a command that opens the port again the moment another one has closed it (commands
// run one after another in one process, Connect right after Disconnect) still keeps the
// silence after that byte. A new program has no such past, and starts later than the silence
// after the last program's last reply. Safe to call from any thread.
std::optional<comm::RequestPacer::Time> LastByteOn(const std::string& devicePath);
void RememberLastByteOn(const std::string& devicePath, comm::RequestPacer::Time end);

}  // namespace mzr::platform
