/*
 * Compares two sets of relay settings and tells by the exit code whether they agree. RunDiff
 * checks the words and reads A from its file, then gets the other side from a second file or by an
 * upload over the link, which needs A's model and so comes after it. Both sources return a Side,
 * or nothing when the read failed, and the pair is compared only when the models match.
 */
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "arguments.h"
#include "cli_user_interface.h"
#include "command.h"
#include "difference_output.h"
#include "document_io.h"
#include "link_options.h"
#include "link_setup.h"
#include "pages/settings_compare.h"
#include "run.h"
#include "setting_run.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr diff: ";

constexpr std::array<OperandHelp, 2> kOperands = {{
    {"A.mzr", "the first settings file; its side is printed first"},
    {"B.mzr", "the second settings file, of A's model; not with --relay"},
}};
constexpr std::array<OptionHelp, 4> kOptions = {{
    {"--relay", "",
     "compare A with the relay's settings, read by an upload as A's model, instead of B"},
    kPortOption,
    kAddressOption,
    {"--json", "",
     "{\"model\": \"MZR-A01\", \"equal\": false, \"differences\": [{\"name\", \"group\", "
     "\"label\", \"a\", \"b\", \"aText\", \"bText\"}, ...], \"format\": 1}: \"a\" and \"b\" "
     "as 'mzr show --json' gives them, \"aText\" and \"bText\" as the form shows them"},
}};
constexpr std::array<std::string_view, 3> kExamples = {
    "mzr diff feeder3.mzr feeder3-old.mzr",
    "mzr diff feeder3.mzr --relay --port /dev/ttyUSB0 --json",
    "mzr diff feeder3.mzr --relay --port /dev/ttyUSB0 --address 3",
};

// The model is borrowed: ReadFile drops its document and keeps this pointer. RunDiff tells models
// apart by comparing the pointers, so one model must have one description object.
struct Side {
    const models::ModelDescription* model = nullptr;
    pages::SettingsRecord record;
};

// The relay's settings, read by an upload for `model`. Settings outside their ranges (a relay
// never written to) are compared as the relay holds them: that is what the user asked to see.
std::optional<Side> ReadRelay(CommandContext& context, const Arguments& arguments,
                              const models::ModelDescription& model, int& code) {
    const auto setup = SetUpLink(context, arguments, kName, code);
    if (!setup) {
        return std::nullopt;
    }
    CliUserInterface ui(context.in, context.err, {});
    SettingRun run(*setup->session, setup->Address(), ui, model,
                   context.terminals.error ? &context.err : nullptr);
    code = run.Upload();
    // kExitBadInput passes as well: it stands for settings that were read but lie outside their
    // ranges. RunDiff then takes its exit code from the comparison; after any other failure it
    // returns this code as it is.
    if (code != kExitOk && code != kExitBadInput) {
        return std::nullopt;
    }
    return Side{&model, run.Page().UploadedRecord()};
}

std::optional<Side> ReadFile(const std::string& path, std::ostream& err) {
    auto document = LoadForCommand("diff", path, err);
    if (!document) {
        return std::nullopt;
    }
    // A file can load and still name a type with no model. RunDiff dereferences the model without
    // a check, so such a side must not get out of here.
    if (document->model == nullptr) {
        err << kName << path << " holds no relay model (type " << document->type << ")\n";
        return std::nullopt;
    }
    return Side{document->model, document->record};
}

}  // namespace

extern const CommandHelp kDiffHelp = {
    .synopsis =
        "diff A.mzr B.mzr [--json] |\n"
        "           diff A.mzr --relay [--port DEV] [--address N] [--json]",
    .summary =
        "one line per setting that differs (\"Time OCR / Pickup: 5.0 A -> 7.3 A\"), A "
        "first; nothing and exit 0 when they agree, exit 6 when they differ",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

int RunDiff(CommandContext& context) {
    std::string error;
    const auto arguments = Arguments::Parse(context.words, kOptions, error);
    // A failed parse counts as "not given", which keeps the empty arguments from being read; the
    // check below then reports the parse error.
    const bool againstRelay = arguments && arguments->Has("--relay");
    const std::size_t files = againstRelay ? 1 : 2;
    if (!arguments || arguments->Positional().size() != files) {
        return UsageError(context, kName,
                          arguments ? "expected A.mzr B.mzr, or A.mzr --relay" : error);
    }
    if (!againstRelay && (arguments->Has("--port") || arguments->Has("--address"))) {
        return UsageError(context, kName, "--port and --address are for --relay");
    }
    const auto a = ReadFile(arguments->Positional()[0], context.err);
    if (!a) {
        return kExitBadInput;
    }
    int code = kExitOk;
    // Only the chosen branch runs, so two files never open the link. ReadRelay alone sets code,
    // hence the choice of exit code below when b is empty.
    const auto b = againstRelay ? ReadRelay(context, *arguments, *a->model, code)
                                : ReadFile(arguments->Positional()[1], context.err);
    if (!b) {
        return againstRelay ? code : kExitBadInput;
    }
    // The relay was read as A's model, so only two files can be of two models.
    if (b->model != a->model) {
        // The second operand exists here, because a relay side carries A's own model pointer and
        // cannot reach this message.
        context.err << kName << arguments->Positional()[0] << " holds " << a->model->modelName
                    << " settings and " << arguments->Positional()[1] << " " << b->model->modelName
                    << " settings: only settings of one model can be compared\n";
        return kExitBadInput;
    }
    const auto differences = pages::CompareSettings(
        *a->model, pages::ToSend(a->record),
        againstRelay ? pages::HeldByRelay(b->record) : pages::ToSend(b->record));
    if (arguments->Has("--json")) {
        // The JSON values come from the records as they were read, not from the converted ones
        // compared above; the texts come from the differences.
        PrintDifferencesJson(*a->model, differences, a->record, b->record, context.out);
    } else {
        PrintDifferences(differences, context.out);
    }
    return differences.empty() ? kExitOk : kExitSettingsDiffer;
}

}  // namespace mzr::cli
