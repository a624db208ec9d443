#include <ostream>

#include "arguments.h"
#include "command.h"
#include "document_io.h"
#include "run.h"
#include "settings_arguments.h"

namespace mzr::cli {

// Changes settings of a file as the Setting page would and replaces the file atomically; the
// report text stays as it was stored. Nothing is written when any assignment fails.
int RunSet(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, {}, {}, error);
    if (!arguments || arguments->Positional().size() < 2) {
        context.err << "mzr set: " << (arguments ? "needs FILE and NAME=VALUE" : error) << "\n";
        return kExitUsage;
    }
    const std::vector<std::string>& positional = arguments->Positional();
    const std::string& path = positional.front();
    auto document = LoadForCommand("set", path, context.err);
    if (!document) {
        return kExitBadInput;
    }
    if (document->model == nullptr) {
        context.err << "mzr set: " << path << " holds no model's settings\n";
        return kExitBadInput;
    }
    if (!ApplyAssignments(*document->model, {positional.begin() + 1, positional.end()},
                          document->record, error)) {
        context.err << "mzr set: " << error << "\n";
        return kExitBadInput;
    }
    // The report is not changed here: its stored bytes go back as they are, also when they are
    // not valid CP949 and would not survive a round trip through UTF-8.
    if (!SaveForCommandWithReportBytes("set", path, *document->model, document->record,
                                       document->reportBytes, context.err)) {
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace mzr::cli
