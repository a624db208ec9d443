#include "command.h"
#include "status_session.h"

namespace mzr::cli {

// The remote reset: "Success: Remote Reset!" on stderr when the relay answers.
int RunReset(CommandContext& context) {
    return RunStatusCommand(context, context.words, {"mzr reset: ", {}, StatusAction::kRemoteReset},
                            {});
}

}  // namespace mzr::cli
