/*
 * Lists the relay catalogue, either as aligned text lines or as one JSON object. RunModels checks
 * the words and picks the form; both forms walk the same catalogue in the same order and look up
 * the line sizes by type number, printing 0 where a type has none.
 */
#include <array>
#include <cstdio>
#include <ostream>

#include "app/relay_catalogue.h"
#include "app/relay_line_sizes.h"
#include "arguments.h"
#include "command.h"
#include "json_text.h"
#include "run.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr models: ";

// One table serves both the parser and the help text, so an option added here is accepted and
// documented together.
constexpr std::array<OptionHelp, 1> kOptions = {{
    {"--json", "",
     "{\"models\": [{\"type\": 1, \"model\": \"MZR-A01\", \"registers\": 26, \"modelChars\": 7}, "
     "...], \"format\": 1}"},
}};
constexpr std::array<std::string_view, 2> kExamples = {"mzr models", "mzr models --json"};

void PrintJson(std::ostream& out) {
    out << "{\"models\": [";
    bool first = true;
    for (const app::RelayModelEntry& entry : app::RelayCatalogue()) {
        const auto sizes = app::FindRelayLineSizes(entry.type);
        out << (first ? "" : ", ") << "{\"type\": " << entry.type
            << ", \"model\": " << JsonUtf8String(entry.modelName)
            << ", \"registers\": " << (sizes ? sizes->registerCount : 0)
            << ", \"modelChars\": " << (sizes ? sizes->modelChars : 0) << "}";
        // From the second entry on, the separator goes before the object, which leaves no trailing
        // comma; JSON does not allow one.
        first = false;
    }
    out << "], " << kJsonFormatField << "}\n";
}

}  // namespace

// A const at namespace scope is private to its source file unless declared extern, and the command
// table could not link to it.
extern const CommandHelp kModelsHelp = {
    .synopsis = "models [--json]",
    .summary = "list the relay models: type number, model string, register count",
    .options = kOptions,
    .examples = kExamples,
};

// One line per model: type number, model string, register count N of its settings block.
int RunModels(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    if (!arguments || !arguments->Positional().empty()) {
        // Without parsed arguments the parser's own reason is shown; otherwise the words were well
        // formed but one too many was given.
        return UsageError(context, kName, arguments ? "takes no arguments" : error);
    }
    if (arguments->Has("--json")) {
        PrintJson(context.out);
        return kExitOk;
    }
    for (const app::RelayModelEntry& entry : app::RelayCatalogue()) {
        const auto sizes = app::FindRelayLineSizes(entry.type);
        char line[64];
        // The precision passes the name's length, because a string view need not end in a null.
        // Type 1 with MZR-A01 and 26 registers gives " 1  MZR-A01    26".
        std::snprintf(line, sizeof line, "%2d  %-9.*s %3d\n", entry.type,
                      static_cast<int>(entry.modelName.size()), entry.modelName.data(),
                      sizes ? sizes->registerCount : 0);
        context.out << line;
    }
    return kExitOk;
}

}  // namespace mzr::cli
