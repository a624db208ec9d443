#include <ostream>

#include "command.h"
#include "status_output.h"
#include "status_session.h"

namespace mzr::cli {

int RunStatus(CommandContext& context) {
    bool watch = false;
    for (const std::string& word : context.words) {
        watch = watch || word == "--watch";
    }
    const StatusCommand command{"mzr status: ",
                                {"--watch", "--json"},
                                watch ? StatusAction::kWatch : StatusAction::kPollOnce};
    const auto print = [&context](const Arguments& arguments, const StatusRun& run) {
        PrintStatus(context.out, run.Page(), arguments.Has("--json"));
    };
    // Watching prints after every poll (one every 2 s, state and measurements in turn) and
    // ends on Ctrl-C; once prints when both have arrived.
    if (watch) {
        return RunStatusCommand(context, context.words, command, {}, print);
    }
    return RunStatusCommand(context, context.words, command, print);
}

}  // namespace mzr::cli
