#include <ostream>

#include "command.h"
#include "run.h"

namespace mzr::cli {

int RunIdentify(CommandContext& context) {
    context.err << "mzr identify: not built yet\n";
    return kExitUsage;
}

}  // namespace mzr::cli
