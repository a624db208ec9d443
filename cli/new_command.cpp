#include <ostream>

#include "arguments.h"
#include "command.h"
#include "document_io.h"
#include "run.h"
#include "settings_arguments.h"

namespace mzr::cli {

// A new file with the model's initial values, changed by the assignments given.
int RunNew(CommandContext& context) {
    std::string error;
    const auto arguments =
        Arguments::Parse(WithLongOutputOption(context.words), {"--output"}, {}, error);
    if (!arguments || arguments->Positional().empty() || !arguments->Has("--output")) {
        context.err << "mzr new: " << (arguments ? "needs MODEL and -o FILE" : error) << "\n";
        return kExitUsage;
    }
    const std::vector<std::string>& positional = arguments->Positional();
    int exitCode = kExitOk;
    const models::ModelDescription* model = ModelOfWord(positional.front(), error, exitCode);
    if (model == nullptr) {
        context.err << "mzr new: " << error << "\n";
        return exitCode;
    }
    pages::SettingsRecord record = pages::SettingsRecord::Initial(*model);
    if (!ApplyAssignments(*model, {positional.begin() + 1, positional.end()}, record, error)) {
        context.err << "mzr new: " << error << "\n";
        return kExitBadInput;
    }
    if (!SaveForCommand("new", *arguments->Value("--output"), *model, record, "", context.err)) {
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace mzr::cli
