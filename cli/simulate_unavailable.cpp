// `mzr simulate` where there are no pseudo-terminals (Windows), on which the virtual relay
// serves: its Modbus library reads and writes there only a serial port that it opened
// itself, so the relay's way of framing each reply through a socket pair has no counterpart.
// The command stays in the list so that its help and its refusal say why.
#include <ostream>

#include "command.h"

namespace mzr::cli {

extern const CommandHelp kSimulateHelp = {
    .synopsis = "simulate MODEL ...",
    .summary = "run a virtual relay on a pseudo-terminal: not on Windows, which has none",
};

int RunSimulate(CommandContext& context) {
    context.err << "mzr simulate: the virtual relay serves a pseudo-terminal, which Windows does "
                   "not have; run it on Linux, or use a relay\n";
    return kExitUsage;
}

}  // namespace mzr::cli
