#include <cstdio>
#include <ostream>

#include "app/relay_catalogue.h"
#include "app/relay_line_sizes.h"
#include "command.h"
#include "run.h"

namespace mzr::cli {

// One line per model: type number, model string, register count N of its settings block.
int RunModels(CommandContext& context) {
    if (!context.words.empty()) {
        context.err << "mzr models: takes no arguments\n";
        return kExitUsage;
    }
    for (const app::RelayModelEntry& entry : app::RelayCatalogue()) {
        const auto sizes = app::FindRelayLineSizes(entry.type);
        char line[64];
        std::snprintf(line, sizeof line, "%2d  %-9.*s %3d\n", entry.type,
                      static_cast<int>(entry.modelName.size()), entry.modelName.data(),
                      sizes ? sizes->registerCount : 0);
        context.out << line;
    }
    return kExitOk;
}

}  // namespace mzr::cli
