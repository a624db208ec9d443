#include <ostream>

#include "command.h"
#include "run.h"

namespace mzr::cli {

int RunSimulate(CommandContext& context) {
    context.err << "mzr simulate: not built yet\n";
    return kExitUsage;
}

}  // namespace mzr::cli
