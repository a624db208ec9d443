/*
 * Creates a settings file from a model's initial values, and lists a model's settings when help is
 * asked for. RunNew goes in a fixed order: parse the words, find the model, fill a record with
 * initial values, apply the assignments, save. A failure at one step ends the command before the
 * next, so the file is written only once every assignment has been accepted. The help path shares
 * the option table and the model lookup but never builds a record.
 */
#include <array>
#include <ostream>

#include "arguments.h"
#include "command.h"
#include "document_io.h"
#include "run.h"
#include "settings_arguments.h"
#include "settings_help.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr new: ";

constexpr std::array<OperandHelp, 2> kOperands = {{
    kModelOperand,
    {"NAME=VALUE",
     "a setting changed from its initial value, as the Setting page takes it; 'mzr new MODEL "
     "--help' lists MODEL's settings with their ranges, steps and list entries"},
}};
constexpr std::array<OptionHelp, 1> kOptions = {{
    {"--output", "FILE", "the settings file to write (replaced when it exists)", "-o"},
}};
constexpr std::array<std::string_view, 2> kExamples = {
    "mzr new MZR-A01 -o feeder3.mzr tocrPickup=6.5 tocrCurve=VI phaseCtRatio=400",
    "mzr new MZR-A01 --help",
};

// `mzr new MODEL --help`: the settings of MODEL after the command's help.
int SettingsOfTheModelGiven(const std::vector<std::string>& words, std::ostream& out,
                            std::ostream& err) {
    std::string error;
    // The help words are taken out so that the rest parses as an ordinary command line: "MZR-A01
    // --help" leaves just the model.
    std::vector<std::string> withoutHelp;
    for (const std::string& word : words) {
        if (word != "--help" && word != "-h") {
            withoutHelp.push_back(word);
        }
    }
    const auto arguments = Arguments::Parse(withoutHelp, kOptions, error);
    // Not an error here: the command's general help has been printed already, and without a model
    // there is nothing to add to it.
    if (!arguments || arguments->Positional().empty()) {
        return kExitOk;
    }
    int exitCode = kExitOk;
    const models::ModelDescription* model =
        ModelOfWord(arguments->Positional().front(), error, exitCode);
    if (model == nullptr) {
        err << kName << error << "\n";
        // The exit code is the one ModelOfWord chose, whereas RunNew answers the same failure with
        // UsageError.
        return exitCode;
    }
    PrintSettingsHelp(out, *model);
    return kExitOk;
}

}  // namespace

extern const CommandHelp kNewHelp = {
    .synopsis = "new MODEL -o FILE [NAME=VALUE ...]",
    .summary = "write a settings file with the model's initial values and the changes given",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
    .moreHelp = SettingsOfTheModelGiven,
};

// A new file with the model's initial values, changed by the assignments given.
int RunNew(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    // The output file is required, which is also what makes it valid to dereference
    // Value("--output") further down.
    if (!arguments || arguments->Positional().empty() || !arguments->Has("--output")) {
        return UsageError(context, kName, arguments ? "needs MODEL and -o FILE" : error);
    }
    const std::vector<std::string>& positional = arguments->Positional();
    int exitCode = kExitOk;
    const models::ModelDescription* model = ModelOfWord(positional.front(), error, exitCode);
    if (model == nullptr) {
        return UsageError(context, kName, error);
    }
    // Starting from a complete record means that a setting not named on the command line keeps its
    // initial value.
    pages::SettingsRecord record = pages::SettingsRecord::Initial(*model);
    // The first positional word is the model, so the assignments start at the second; with only a
    // model given the list is empty and the record stays as it is.
    if (!ApplyAssignments(*model, {positional.begin() + 1, positional.end()}, record, error)) {
        context.err << kName << error << "\n";
        return kExitBadInput;
    }
    if (!SaveForCommand("new", *arguments->Value("--output"), *model, record, "", context.err)) {
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace mzr::cli
