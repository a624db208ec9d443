/*
 * Loads a settings file, renders it as TOML text and hands the bytes to the shared runner.
 * RunExport supplies the texts and options; RunFileConversion parses the arguments, calls
 * ExportedText with the path and writes what comes back. An empty result ends the command before
 * any output is written.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command.h"
#include "doc/settings_text.h"
#include "document_io.h"
#include "file_conversion.h"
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

// The file's settings as TOML text, or empty with the reason on `err`.
std::optional<std::vector<std::uint8_t>> ExportedText(const std::string& path, std::ostream& err) {
    const auto document = LoadForCommand("export", path, err);
    if (!document) {
        return std::nullopt;
    }
    const std::string text = doc::WriteSettingsText(*document);
    // The runner writes raw bytes whatever the conversion, so the text is copied byte for byte,
    // without a terminator.
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

}  // namespace

// A const at namespace scope has internal linkage by itself; extern lets other files refer to it.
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
    // The true lets the text go to standard output when -o is absent. The empty string makes a
    // failed save print only the reason after the prefix.
    return RunFileConversion(context, {kName, kOptions, "needs one FILE", true, "", ExportedText});
}

}  // namespace mzr::cli
