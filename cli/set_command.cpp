#include <array>
#include <ostream>

#include "arguments.h"
#include "command.h"
#include "document_io.h"
#include "run.h"
#include "settings_arguments.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr set: ";

constexpr std::array<OperandHelp, 2> kOperands = {{
    {"FILE", "the .mzr settings file, replaced atomically: on any bad value it stays as it was"},
    {"NAME=VALUE",
     "a setting as the Setting page takes it: validated, snapped down to its step; a list by "
     "its index or its entry ('mzr new MODEL --help' lists the settings)"},
}};
constexpr std::array<std::string_view, 2> kExamples = {
    "mzr set feeder3.mzr tsDelay[2]=1.239 tsContact[5]=OFF",
    "mzr set feeder3.mzr tocrPickup=6.5",
};

}  // namespace

extern const CommandHelp kSetHelp = {
    .synopsis = "set FILE NAME=VALUE ...",
    .summary = "change settings as the form takes them (validated, snapped to their steps)",
    .operands = kOperands,
    .examples = kExamples,
};

// Changes settings of a file as the Setting page would and replaces the file atomically; the
// report text stays as it was stored. Nothing is written when any assignment fails.
int RunSet(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, std::span<const OptionHelp>(), error);
    if (!arguments || arguments->Positional().size() < 2) {
        return UsageError(context, kName, arguments ? "needs FILE and NAME=VALUE" : error);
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
