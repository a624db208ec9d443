/*
 * Carries a status command from its words to its exit code. Arguments, model, address and port are
 * settled first, so that a mistake in them ends the command before the port is opened. Then a
 * StatusRun does the action on the open session, with the callbacks printing from it.
 */
#include "status_session.h"

#include <ostream>

#include "arguments.h"
#include "cli_user_interface.h"
#include "link_options.h"
#include "link_session.h"
#include "overlay_store.h"
#include "run.h"
#include "stop_signals.h"
#include "store/registry_keys.h"

namespace mzr::cli {

int RunStatusCommand(CommandContext& context, const std::vector<std::string>& words,
                     const StatusCommand& command,
                     const std::function<void(const Arguments&, const StatusRun&)>& onDone,
                     const std::function<void(const Arguments&, const StatusRun&)>& onUpdate) {
    std::string error;
    const auto arguments = Arguments::Parse(words, command.options, error);
    if (!arguments || arguments->Positional().size() != 1) {
        return UsageError(context, command.name, arguments ? "expected one MODEL" : error);
    }
    const models::ModelDescription* model = ResolveModel(arguments->Positional()[0], error);
    if (model == nullptr) {
        context.err << command.name << error << "\n";
        return kExitBadInput;
    }
    const auto userStore = OpenUserStore();
    OverlayStore store(*userStore);
    const auto address = AddressOf(*arguments, store, error);
    // The port is looked up only once the address is good, so `error` still holds the address's
    // message when that failed.
    const auto port = address ? PortOf(*arguments, store, error) : std::nullopt;
    if (!address || !port) {
        return UsageError(context, command.name, error);
    }
    store.Override(store::kCommKey, store::kSlaveAddressValue, *address);

    LinkSession session(context.err, context.trace);
    if (!session.Open(*port)) {
        return kExitNoReply;
    }
    CliUserInterface ui(context.in, context.err, {});
    // Declared after the session, so it is destroyed first: its destructor still uses the
    // session's channel.
    StatusRun run(session, store, ui, *model);
    const StopSignals stopSignals;
    session.WakeWhenReadable(stopSignals.WakeFd());
    const int code = run.Run(
        command.action,
        [&] {
            // StatusRun gets a lambda that is never empty, so an absent `onUpdate` has to be
            // caught here; calling an empty std::function throws.
            if (onUpdate) {
                onUpdate(*arguments, run);
            }
        },
        [&] { return stopSignals.Raised(); });
    if (code == kExitOk && onDone) {
        onDone(*arguments, run);
    }
    return code;
}

}  // namespace mzr::cli
