#include <ostream>
#include <string>
#include <vector>

#include "command.h"
#include "status_output.h"
#include "status_session.h"

namespace mzr::cli {

int RunFault(CommandContext& context) {
    const std::string verb = context.words.empty() ? "" : context.words.front();
    if (verb != "read" && verb != "clear") {
        context.err << "mzr fault: expected 'read' or 'clear', then MODEL\n";
        return kExitUsage;
    }
    const std::vector<std::string> words(context.words.begin() + 1, context.words.end());
    const bool read = verb == "read";
    const StatusCommand command{read ? "mzr fault read: " : "mzr fault clear: ",
                                {"--json"},
                                read ? StatusAction::kFaultRead : StatusAction::kFaultClear};
    // A clear ends with the read of the cleared record, which is printed too.
    return RunStatusCommand(context, words, command,
                            [&context](const Arguments& arguments, const StatusRun& run) {
                                PrintFaultRecord(context.out, run.Page(), arguments.Has("--json"));
                            });
}

}  // namespace mzr::cli
