/*
 * Reads a TOML text, has it checked and turned into the bytes of a settings file, and hands those
 * to the shared runner to save. RunImport supplies the texts and options, and RunFileConversion
 * calls ImportedFile with the path. Any error makes ImportedFile return empty, and the runner then
 * stops before it opens the output.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command.h"
#include "doc/settings_text.h"
#include "file_conversion.h"
#include "files/whole_file.h"
#include "run.h"
#include "text/control_escapes.h"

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

// The settings file that the text makes, or empty with the reason (the line of the first
// error) on `err`. The reason quotes the file, whose escapes ("\u001b[2J") may spell control
// characters: they are shown escaped, never sent to the terminal.
std::optional<std::vector<std::uint8_t>> ImportedFile(const std::string& path, std::ostream& err) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!platform::ReadFileLimited(path, bytes, error)) {
        err << kName << error << "\n";
        return std::nullopt;
    }
    // The view refers to bytes without copying, so bytes has to outlive this call.
    auto file = doc::ReadSettingsText(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (const auto* refused = std::get_if<doc::SettingsTextError>(&file)) {
        err << kName << path;
        if (refused->line != 0) {
            err << ":" << refused->line;
        }
        err << ": " << text::EscapeControls(refused->what) << "\n";
        return std::nullopt;
    }
    // std::get gives an lvalue here, so without the move the whole file would be copied. It cannot
    // throw, since the error alternative was ruled out above.
    return std::move(std::get<std::vector<std::uint8_t>>(file));
}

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
    // The false makes -o required, so the binary file is never written to standard output.
    return RunFileConversion(context, {kName, kOptions, "needs FILE.toml and -o FILE", false,
                                       platform::kSaveFailedText, ImportedFile});
}

}  // namespace mzr::cli
