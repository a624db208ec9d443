#pragma once

#include <string>

#include "pages/relay_link_settings.h"

namespace mzr::app {

// Where the read-back of a verified download goes. The download may have given the relay
// another Modbus address or baud rate; the relay answers there from its echo on.
struct VerifyPlan {
    enum class Kind { kReadBack, kSkip };
    Kind kind = Kind::kReadBack;
    int address = 0;
    int baud = 0;
    bool addressChanged = false;
    bool baudChanged = false;
    std::string skipReason;  // for kSkip: why the settings cannot be read back
};

// `followsBaud`: whether the master can reopen its port at another rate (the command-line tool
// can; the window program keeps the port as Connect opened it).
VerifyPlan PlanVerify(const pages::RelayLinkSettings& written, int address, int lineBaud,
                      bool followsBaud);

}  // namespace mzr::app
