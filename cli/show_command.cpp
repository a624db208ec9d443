/*
 * Prints one settings file to the command's output, either as readable lines or as a single JSON
 * object. RunShow parses the words, loads the document and hands it to one of two printers, which
 * walk the model's field table and use the field's position to look up its value in the record.
 * Both printers accept a document without a model. A usage or load failure returns before anything
 * is written to the output stream.
 */
#include <array>
#include <ostream>
#include <variant>

#include "arguments.h"
#include "command.h"
#include "document_io.h"
#include "json_text.h"
#include "run.h"
#include "text/control_escapes.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr show: ";

constexpr std::array<OperandHelp, 1> kOperands = {{{"FILE", "a .mzr settings file"}}};
// Used both to parse the words and to print the help, so an option added here is accepted and
// documented together.
constexpr std::array<OptionHelp, 1> kOptions = {{
    {"--json", "",
     "{\"type\": 1, \"model\": \"MZR-A01\", \"settings\": {\"tocrCurve\": 2, ...}, \"texts\": "
     "{\"tocrCurve\": \"VI\", ...}, \"report\": \"...\", \"format\": 1}: numbers as numbers, a "
     "list "
     "by its index, and in \"texts\" the entry the page shows for it"},
}};
constexpr std::array<std::string_view, 2> kExamples = {"mzr show feeder3.mzr",
                                                       "mzr show feeder3.mzr --json"};

// Shared by both printers, so a value reads the same in the text and in the JSON.
std::string NumberText(const pages::SettingValue& value) {
    return JsonSettingValue(value);
}

void PrintJson(const doc::SettingsDocument& document, std::ostream& out) {
    out << "{\"type\": " << document.type << ", \"model\": ";
    // Without a model this is a bare JSON null, and "settings" and "texts" stay present as empty
    // objects.
    out << (document.model ? JsonUtf8String(document.model->modelName) : std::string("null"));
    out << ", \"settings\": {";
    if (document.model != nullptr) {
        const auto& fields = document.model->fields;
        for (std::size_t field = 0; field < fields.size(); ++field) {
            out << (field == 0 ? "" : ", ") << JsonUtf8String(fields[field].name) << ": "
                << NumberText(document.record.Value(field));
        }
    }
    // Beside a list's index, the entry the page shows for it.
    out << "}, \"texts\": {";
    if (document.model != nullptr) {
        const auto& fields = document.model->fields;
        // The separator can't depend on field == 0 as in the loop above, because fields that
        // aren't lists are skipped: if field 2 is the first list, that test would put a comma
        // before the first entry.
        bool first = true;
        for (std::size_t field = 0; field < fields.size(); ++field) {
            if (!fields[field].IsList()) {
                continue;
            }
            // Indexing relies on the reader having checked the stored index against the list;
            // nothing is tested here.
            const auto index = static_cast<std::size_t>(document.record.Integer(field));
            out << (first ? "" : ", ") << JsonUtf8String(fields[field].name) << ": "
                << JsonUtf8String(fields[field].list[index]);
            first = false;
        }
    }
    out << "}, \"report\": " << JsonUtf8String(document.reportTextUtf8) << ", " << kJsonFormatField
        << "}\n";
}

void PrintText(const doc::SettingsDocument& document, std::ostream& out) {
    // Returns before the report is printed, whereas the JSON form writes the report even without a
    // model.
    if (document.model == nullptr) {
        out << "no model chosen (type 0)\n";
        return;
    }
    out << document.model->modelName << " (type " << document.type << ")\n";
    const auto& fields = document.model->fields;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        const auto& description = fields[field];
        out << "  " << description.name << " = " << NumberText(document.record.Value(field));
        if (description.IsList()) {
            // The reader has checked every index against its list.
            const auto index = static_cast<std::size_t>(document.record.Integer(field));
            out << " (" << description.list[index] << ")";
        }
        out << "\n";
    }
    if (document.reportTextUtf8.empty()) {
        out << "report: (empty)\n";
    } else {
        // The file's text: its lines as they are, any other control character escaped.
        const std::string report =
            text::EscapeControls(document.reportTextUtf8, text::LineBreaks::kKeep);
        out << "report:\n" << report;
        // Ends the output with exactly one added newline only if the report lacks its own; back()
        // needs a non-empty string, hence the separate branch for an empty report.
        if (report.back() != '\n') {
            out << "\n";
        }
    }
}

}  // namespace

// A const at namespace scope is local to its file by default; extern makes it linkable from
// others.
extern const CommandHelp kShowHelp = {
    .synopsis = "show FILE [--json]",
    .summary = "print the model and every setting of a settings file",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunShow(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    // The null test must come first. The message then depends on which test failed: the parser's
    // own error, or the count, as with two file names.
    if (!arguments || arguments->Positional().size() != 1) {
        return UsageError(context, kName, arguments ? "needs one FILE" : error);
    }
    const auto document = LoadForCommand("show", arguments->Positional().front(), context.err);
    if (!document) {
        return kExitBadInput;
    }
    if (arguments->Has("--json")) {
        PrintJson(*document, context.out);
    } else {
        PrintText(*document, context.out);
    }
    return kExitOk;
}

}  // namespace mzr::cli
