#include <ostream>
#include <string>
#include <vector>

#include "arguments.h"
#include "cli_user_interface.h"
#include "command.h"
#include "files/settings_document_file.h"
#include "link_options.h"
#include "link_session.h"
#include "overlay_store.h"
#include "run.h"
#include "setting_run.h"
#include "store/registry_keys.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr upload: ";

// "-o FILE" as "--output FILE", which Arguments knows.
std::vector<std::string> WithLongOutputOption(std::vector<std::string> words) {
    for (std::string& word : words) {
        if (word == "-o") {
            word = "--output";
        }
    }
    return words;
}

}  // namespace

int RunUpload(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(WithLongOutputOption(context.words),
                                            {"--port", "--address", "--output"}, {}, error);
    if (!arguments || arguments->Positional().size() != 1 || !arguments->Has("--output")) {
        context.err << kName << (arguments ? "expected MODEL -o FILE" : error) << "\n";
        return kExitUsage;
    }
    const models::ModelDescription* model = ResolveModel(arguments->Positional()[0], error);
    if (model == nullptr) {
        context.err << kName << error << "\n";
        return kExitBadInput;
    }
    const auto userStore = OpenUserStore();
    OverlayStore store(*userStore);
    const auto address = AddressOf(*arguments, store, error);
    const auto port = address ? PortOf(*arguments, store, error) : std::nullopt;
    if (!address || !port) {
        context.err << kName << error << "\n";
        return kExitUsage;
    }
    store.Override(store::kCommKey, store::kSlaveAddressValue, *address);

    LinkSession session(context.err, context.trace);
    if (!session.Open(*port)) {
        return kExitNoReply;
    }
    CliUserInterface ui(context.in, context.err, {});
    SettingRun run(session, store, ui, *model, context.terminals.error ? &context.err : nullptr);
    // Settings outside their ranges (a relay never written to holds zeros) are taken as the
    // relay holds them, as the page takes them: the framework's message says which, and the
    // file is written all the same, since it is meant to hold what the relay holds. The
    // command still ends with exit 5, so that a script does not take such a file for one that
    // can be downloaded as it stands.
    const int code = run.Upload();
    // The line is the relay's and the next command's as soon as the reply is in: the port is
    // closed before the file is written, whose sync to disk may take longer than the upload.
    session.Close();
    if (code != kExitOk && code != kExitBadInput) {
        return code;
    }
    const std::string path = *arguments->Value("--output");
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
