#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "arguments.h"
#include "command.h"
#include "status_run.h"

namespace mzr::cli {

// What `status`, `fault read|clear` and `reset` share: MODEL and the options parsed, the port
// opened, the Status page entered and `action` done on it; `onDone` prints what the page
// shows when the action succeeded, `onUpdate` after each poll while watching.
struct StatusCommand {
    const char* name;                     // "mzr fault read: "
    std::span<const OptionHelp> options;  // --port and --address among them
    StatusAction action;
};

int RunStatusCommand(CommandContext& context, const std::vector<std::string>& words,
                     const StatusCommand& command,
                     const std::function<void(const Arguments&, const StatusRun&)>& onDone,
                     const std::function<void(const Arguments&, const StatusRun&)>& onUpdate = {});

}  // namespace mzr::cli
