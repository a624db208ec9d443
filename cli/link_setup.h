#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "link_session.h"

namespace mzr::cli {

// What a link command is given before it talks to a relay: the port and the address (the
// options, else the user's stored ones) and the link, opened on that port when the command's
// row asks for it.
struct LinkSetup {
    std::string port;
    // With kNeedsAddress: the one address, or with kTakesAddressList each relay's of a LIST.
    std::vector<int> addresses;
    // --address was given as a LIST (1-8,12): several relays on one line.
    bool addressList = false;
    std::unique_ptr<LinkSession> session;

    int Address() const { return addresses.front(); }
};

// Does for the command what its row's `needs` says (command.h), in this order: --address (a
// LIST too where the row allows one) else the stored "Slave Address"; --port else the stored
// port; `beforeOpen`, the command's own checks that come before the port is opened (0 to go
// on, else the exit code); the link, opened when the row asks for it. Empty when the command
// must end, with `code` set and the reason said: a usage error for an address or a port that
// is not one, kExitNoReply when the port does not open.
std::optional<LinkSetup> SetUpLink(CommandContext& context, const Arguments& arguments,
                                   std::string_view name, int& code,
                                   const std::function<int(const LinkSetup&)>& beforeOpen = {});

}  // namespace mzr::cli
