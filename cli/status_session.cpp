/*
 * Takes a status command from its words to its exit code: parse, find the model, set up the link,
 * run the action, print. A step that fails returns at once, so the later ones can rely on its
 * result.
 */
#include "status_session.h"

#include <ostream>

#include "arguments.h"
#include "cli_user_interface.h"
#include "link_options.h"
#include "link_setup.h"
#include "run.h"
#include "stop_signals.h"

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
    // Resolved before the link is set up, so that a wrong model name fails without opening the
    // port.
    const models::ModelDescription* model = ResolveModel(arguments->Positional()[0], error);
    if (model == nullptr) {
        context.err << command.name << error << "\n";
        return kExitBadInput;
    }
    int code = kExitOk;
    const auto setup = SetUpLink(context, *arguments, command.name, code);
    if (!setup) {
        return code;
    }
    LinkSession& session = *setup->session;
    CliUserInterface ui(context.in, context.err, {});
    // Declared after setup and so destroyed before it: the destructor of StatusRun still uses the
    // session's channel.
    StatusRun run(session, setup->Address(), ui, *model);
    const StopSignals stopSignals;
    // A stop signal then wakes the waiting loop, which asks stopRequested without waiting for the
    // next poll.
    session.WakeWhenReadable(stopSignals.WakeFd());
    code = run.Run(
        command.action,
        [&] {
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
