#include <array>
#include <ostream>

#include "arguments.h"
#include "command.h"
#include "doc/settings_text.h"
#include "files/whole_file.h"
#include "run.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr import: ";

constexpr std::array<OperandHelp, 1> kOperands = {
    {{"FILE.toml",
      "settings as text, as 'mzr export' writes them; the first error (a TOML syntax "
      "error, an unknown model or setting, a missing setting, a value off its list or "
      "outside its range) is named by its line, and nothing is written"}}};
constexpr std::array<OptionHelp, 1> kOptions = {{
    {"--output", "FILE", "the settings file to write (replaced when it exists)", "-o"},
}};
constexpr std::array<std::string_view, 1> kExamples = {
    "mzr import feeder3.toml -o feeder3.mzr",
};

}  // namespace

extern const CommandHelp kImportHelp = {
    .synopsis = "import FILE.toml -o FILE",
    .summary =
        "make a settings file from its TOML text, each setting tested as the Setting page "
        "tests it",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunImport(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments || arguments->Positional().size() != 1 || !arguments->Has("--output")) {
        return UsageError(context, kName, arguments ? "needs FILE.toml and -o FILE" : error);
    }
    const std::string& path = arguments->Positional().front();
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadFileLimited(path, bytes, error)) {
        context.err << kName << error << "\n";
        return kExitBadInput;
    }
    const auto file = doc::ReadSettingsText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (const auto* refused = std::get_if<doc::SettingsTextError>(&file)) {
        context.err << kName << path;
        if (refused->line != 0) {
            context.err << ":" << refused->line;
        }
        context.err << ": " << refused->what << "\n";
        return kExitBadInput;
    }
    if (!platform::SaveFileAtomically(*arguments->Value("--output"),
                                      std::get<std::vector<std::uint8_t>>(file), error)) {
        context.err << kName << platform::kSaveFailedText << " " << error << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace mzr::cli
