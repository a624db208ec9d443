#include <array>
#include <ostream>

#include "arguments.h"
#include "command.h"
#include "doc/settings_text.h"
#include "document_io.h"
#include "files/whole_file.h"
#include "run.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr export: ";

constexpr std::array<OperandHelp, 1> kOperands = {
    {{"FILE",
      "a .mzr settings file; the text holds its model, every setting as the Setting page "
      "shows it with its range as a comment, the report text, and beside them whatever "
      "the file holds that the page's text would not give back exactly"}}};
constexpr std::array<OptionHelp, 1> kOptions = {{
    {"--output", "FILE",
     "the TOML file to write (replaced when it exists); without it the text goes to standard "
     "output",
     "-o"},
}};
constexpr std::array<std::string_view, 2> kExamples = {
    "mzr export feeder3.mzr -o feeder3.toml",
    "mzr export feeder3.mzr | less",
};

}  // namespace

extern const CommandHelp kExportHelp = {
    .synopsis = "export FILE [-o FILE.toml]",
    .summary =
        "write a settings file as TOML text, to review and keep under version control; 'mzr "
        "import' makes the same file again",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunExport(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments || arguments->Positional().size() != 1) {
        return UsageError(context, kName, arguments ? "needs one FILE" : error);
    }
    const auto document = LoadForCommand("export", arguments->Positional().front(), context.err);
    if (!document) {
        return kExitBadInput;
    }
    const std::string text = doc::WriteSettingsText(*document);
    const auto output = arguments->Value("--output");
    if (!output) {
        context.out << text;
        return kExitOk;
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    if (!platform::SaveFileAtomically(*output, bytes, error)) {
        context.err << kName << error << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace mzr::cli
