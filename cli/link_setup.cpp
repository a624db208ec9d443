/*
 * Prepares what a link command needs before it talks to a relay, steered by the bits in
 * context.needs. Address and port are settled first, then the command's own checks run, and the
 * port is opened last, so a wrong argument is reported without touching the device.
 */
#include "link_setup.h"

#include <utility>

#include "address_list.h"
#include "link_options.h"
#include "run.h"

namespace mzr::cli {

std::optional<LinkSetup> SetUpLink(CommandContext& context, const Arguments& arguments,
                                   std::string_view name, int& code,
                                   const std::function<int(const LinkSetup&)>& beforeOpen) {
    const unsigned needs = context.needs;
    std::string error;
    // UsageError's result is passed in as the exit code, so one return both sets code and yields
    // the empty result.
    const auto fail = [&](int exitCode) {
        code = exitCode;
        return std::nullopt;
    };
    // The options, else the user's stored port and address, which the window program keeps.
    const auto store = OpenUserStore();
    LinkSetup setup;
    if ((needs & kNeedsAddress) != 0) {
        const auto text = arguments.Value("--address");
        // Where the row does not allow a list, the text goes to AddressOf, which accepts a single
        // address only.
        setup.addressList = (needs & kTakesAddressList) != 0 && text && IsAddressList(*text);
        if (setup.addressList) {
            auto list = ParseAddressList(*text, error);
            if (!list) {
                return fail(UsageError(context, name, error));
            }
            setup.addresses = std::move(*list);
        } else if (const auto address = AddressOf(arguments, *store, error)) {
            setup.addresses.push_back(*address);
        } else {
            return fail(UsageError(context, name, error));
        }
    }
    if ((needs & kNeedsPort) != 0) {
        auto port = PortOf(arguments, *store, error);
        if (!port) {
            return fail(UsageError(context, name, error));
        }
        setup.port = std::move(*port);
    }
    if (beforeOpen) {
        // setup.session is still null here, so beforeOpen may use only the port and the addresses.
        if (const int checked = beforeOpen(setup); checked != kExitOk) {
            return fail(checked);
        }
    }
    // The session is created even when kOpensPort is not set; it is then returned unopened.
    setup.session = std::make_unique<LinkSession>(context.err, context.trace);
    if ((needs & kOpensPort) != 0 && !setup.session->Open(setup.port)) {
        return fail(kExitNoReply);
    }
    return setup;
}

}  // namespace mzr::cli
