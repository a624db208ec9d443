#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "arguments.h"
#include "cli_user_interface.h"
#include "command.h"
#include "files/settings_document_file.h"
#include "link_options.h"
#include "link_setup.h"
#include "run.h"
#include "setting_run.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr upload: ";

constexpr std::array<OperandHelp, 1> kOperands = {{kModelOperand}};
constexpr std::array<OptionHelp, 4> kOptions = {{
    {"--output", "FILE", "the settings file to write; one that exists is kept unless --force",
     "-o"},
    kPortOption,
    kAddressOption,
    {"--force", "", "replace FILE when it exists"},
}};
constexpr std::array<std::string_view, 2> kExamples = {
    "mzr upload MZR-A01 -o relay.mzr --port /dev/ttyUSB0 --address 3",
    "mzr upload 1 -o relay.mzr --force",
};

// Anything at the path, also a link that leads nowhere: the upload would replace it.
bool SomethingAt(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

}  // namespace

extern const CommandHelp kUploadHelp = {
    .synopsis = "upload MODEL -o FILE [--port DEV] [--address N] [--force]",
    .summary = "device check, then read the relay's settings into a new FILE",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunUpload(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments || arguments->Positional().size() != 1 || !arguments->Has("--output")) {
        return UsageError(context, kName, arguments ? "expected MODEL -o FILE" : error);
    }
    const models::ModelDescription* model = ResolveModel(arguments->Positional()[0], error);
    if (model == nullptr) {
        context.err << kName << error << "\n";
        return kExitBadInput;
    }
    // A file of settings kept from another relay is worth more than a typing slip: it is
    // replaced only when asked, and the relay is not even asked before that is settled.
    const std::string path = *arguments->Value("--output");
    const bool force = arguments->Has("--force");
    if (!force && SomethingAt(path)) {
        return UsageError(context, kName, path + " exists; give --force to replace it");
    }
    int code = kExitOk;
    const auto setup = SetUpLink(context, *arguments, kName, code);
    if (!setup) {
        return code;
    }
    LinkSession& session = *setup->session;
    CliUserInterface ui(context.in, context.err, {});
    SettingRun run(session, setup->Address(), ui, *model,
                   context.terminals.error ? &context.err : nullptr);
    // Settings outside their ranges (a relay never written to holds zeros) are taken as the
    // relay holds them: one message names them all, and the file is written all the same,
    // since it is meant to hold what the relay holds. The
    // command still ends with exit 5, so that a script does not take such a file for one that
    // can be downloaded as it stands.
    code = run.Upload();
    // The line is the relay's and the next command's as soon as the reply is in: the port is
    // closed before the file is written, whose sync to disk may take longer than the upload.
    session.Close();
    if (code != kExitOk && code != kExitBadInput) {
        return code;
    }
    // The upload takes seconds; a file that appeared meanwhile is kept as well.
    if (!force && SomethingAt(path)) {
        return UsageError(context, kName, path + " exists; give --force to replace it");
    }
    std::string fileError;
    if (!platform::SaveSettingsDocument(path, *model, run.Page().Record(), run.ReportText(),
                                        fileError)) {
        context.err << kName << fileError << "\n";
        return kExitBadInput;
    }
    context.err << kName << model->modelName << " settings written to " << path << "\n";
    if (code == kExitBadInput) {
        context.err << kName << "the relay holds settings outside their ranges: correct them "
                    << "before the file is downloaded\n";
    }
    return code;
}

}  // namespace mzr::cli
