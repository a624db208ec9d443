/*
 * Runs one action over the relays of a project file and reports a result for each. Arguments are
 * settled first, then the project and the selected settings files are loaded into targets, or the
 * whole run is refused before a relay is contacted. Targets and results are parallel vectors:
 * entry k of one belongs to entry k of the other, through running, printing and the PDF. Progress,
 * questions and faults go to stderr, which leaves stdout to the table or the JSON object. The exit
 * code is the highest code among the relays.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/project_file.h"
#include "arguments.h"
#include "cli_user_interface.h"
#include "command.h"
#include "files/as_left_record_file.h"
#include "files/project_file_load.h"
#include "files/settings_document_file.h"
#include "json_text.h"
#include "pages/report_builder.h"
#include "pages/settings_report.h"
#include "pages/transaction_texts.h"
#include "project_run.h"
#include "report_pdf.h"
#include "run.h"
#include "runtime/local_time.h"
#include "stop_signals.h"
#include "text/control_escapes.h"

namespace mzr::cli {
namespace {

constexpr const char* kName = "mzr project: ";

constexpr std::array<OperandHelp, 2> kOperands = {{
    {"ACTION",
     "check (the project and every settings file, nothing sent), download, verify (download, "
     "then read back), diff (the relay against its file), status (one poll), report (one PDF "
     "of every relay's report, nothing sent)"},
    {"PROJECT",
     "the project file (TOML): [[relay]] tables of name, bay, model, settings, link, "
     "address; settings files relative to its folder"},
}};
// This table serves both the help text and Arguments::Parse. --relay stands here for the help,
// although TakeRelayNames has normally removed it before the parser sees the words.
constexpr std::array<OptionHelp, 5> kOptions = {{
    {"--relay", "NAME",
     "only this relay (again for more, or NAME,NAME); without it every relay of the project"},
    {"--yes", "",
     "answer the download's question \"정정치를 변경하시겠습니까?\" with yes for every relay; "
     "without a terminal download and verify need it"},
    {"--json", "", "the results as JSON on stdout instead of the table"},
    {"--pdf", "OUT.pdf", "report: the PDF to write"},
    {"--record", "DIR",
     "verify: write an as-left record of each relay verified into DIR, a new file each, named "
     "by date, time, relay name, model and address; DIR is checked before anything is sent"},
}};
constexpr std::array<std::string_view, 6> kExamples = {
    "mzr project check north.toml",
    "mzr project download north.toml --yes",
    "mzr project verify north.toml --relay F1 --relay F2 --yes",
    "mzr project verify north.toml --yes --record as-left",
    "mzr project diff north.toml --json",
    "mzr project report north.toml --pdf north.pdf",
};

// Covers every word the user may give, including check and report, which work from files alone.
// ProjectAction is the narrower set that RunProjectRelays takes, and RunProject translates between
// the two.
enum class Action { kCheck, kDownload, kVerify, kDiff, kStatus, kReport };

struct ActionName {
    std::string_view name;
    Action action;
};
// RunProject looks an action up here by exact, case-sensitive name. The same six words are spelled
// out again in the ACTION operand's help, the synopsis and the "no action" message, so a new
// action has to be added in those places too.
constexpr std::array<ActionName, 6> kActions = {{
    {"check", Action::kCheck},
    {"download", Action::kDownload},
    {"verify", Action::kVerify},
    {"diff", Action::kDiff},
    {"status", Action::kStatus},
    {"report", Action::kReport},
}};

// --relay may come again and again; Arguments keeps one value per option, so they are taken
// out first. Names may also be given as one list, "F1,F2".
std::vector<std::string> TakeRelayNames(std::vector<std::string>& words) {
    // Both results come from one pass: the names are returned and `words` is left with everything
    // else in its old order. For example "check --relay F1,F2 p.toml --relay F3" returns F1, F2,
    // F3 and leaves "check p.toml".
    std::vector<std::string> names;
    std::vector<std::string> rest;
    for (std::size_t k = 0; k < words.size(); ++k) {
        // The bound check matters when --relay is the last word: it has no name to take, so it
        // stays in `rest` and is left to the parser instead of being read past the end.
        if (words[k] == "--relay" && k + 1 < words.size()) {
            // The increment steps over the name as well, so the loop does not see it again as an
            // operand. Whatever word follows --relay is taken as its value, even one that looks
            // like an option.
            std::istringstream list(words[++k]);
            for (std::string name; std::getline(list, name, ',');) {
                names.push_back(name);
            }
            continue;
        }
        rest.push_back(words[k]);
    }
    words = std::move(rest);
    return names;
}

// Two decimals are for people, in the table and the progress lines: 1.234 becomes "1.23". The JSON
// output rounds for itself, to milliseconds.
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", seconds);
    return text;
}

// What a run needs once nothing is left to refuse. The targets hold only the selected relays, in
// the project's order, and own their settings documents.
struct Loaded {
    std::string substation;
    std::vector<ProjectTarget> targets;
};

// A project refused at load: each fault at its line (0: no line is to blame), as --json
// gives them; the substation when the file read far enough to name it.
struct Refused {
    std::string substation;
    std::vector<app::ProjectError> errors;
};

// Shared by the stderr messages and the "result" of a refused project's JSON, so a change of
// wording shows in both.
constexpr const char* kNothingSent = "nothing was sent";

// The project read and every selected relay's settings file loaded and matched to its model,
// before anything is sent; each fault on stderr at its line, and returned.
std::variant<Loaded, Refused> LoadProject(const std::string& path,
                                          const std::vector<std::string>& only, std::ostream& err) {
    auto read = platform::LoadProjectFile(path);
    const std::string shownPath = text::EscapeControls(path);
    // A faulty project file ends here with an empty substation, since no project was read to take
    // it from. The list is moved into the result only after the loop has printed it.
    if (auto* errors = std::get_if<std::vector<app::ProjectError>>(&read)) {
        for (const app::ProjectError& fault : *errors) {
            err << kName << text::EscapeControls(app::DescribeProjectError(path, fault)) << "\n";
        }
        err << kName << kNothingSent << "\n";
        return Refused{{}, std::move(*errors)};
    }
    app::Project& project = std::get<app::Project>(read);
    // Each name given with --relay must match a relay exactly, or the command would quietly leave
    // out one the user asked for. The first unknown name ends the load before a settings file is
    // opened. This loop also has to stay ahead of the next one, which moves relays out of the
    // project.
    for (const std::string& name : only) {
        const bool known =
            std::any_of(project.relays.begin(), project.relays.end(),
                        [&](const app::ProjectRelay& relay) { return relay.name == name; });
        if (!known) {
            err << kName << shownPath << " has no relay named '" << text::EscapeControls(name)
                << "'\n";
            return Refused{project.substation, {{0, "no relay named '" + name + "'"}}};
        }
    }
    Loaded loaded{project.substation, {}};
    // Faults in settings files are collected instead of ending the load at the first, so one run
    // tells the user about every selected relay whose file needs attention.
    Refused refused{project.substation, {}};
    for (app::ProjectRelay& relay : project.relays) {
        if (!only.empty() && std::find(only.begin(), only.end(), relay.name) == only.end()) {
            continue;
        }
        // Reports one fault of the current relay twice over: as text on stderr and as an entry for
        // the caller, both blaming the project line that names the settings file. It reads the
        // relay by reference, so it may only be called before the relay is moved into the targets.
        const auto at = [&](const std::string& what) {
            const app::ProjectError fault{relay.settingsLine,
                                          "settings \"" + relay.settingsName + "\" " + what};
            err << kName << text::EscapeControls(app::DescribeProjectError(path, fault)) << "\n";
            refused.errors.push_back(fault);
        };
        std::string fileError;
        auto document = platform::LoadSettingsDocument(relay.settingsPath, fileError);
        if (!document) {
            at(fileError);
            continue;
        }
        // This compares which model description each side points to, not the names, so both
        // loaders must hand out the same description object for one model. A document without a
        // model also ends up here, which is why its pointer is tested before its name is read.
        if (document->model != relay.model) {
            at(std::string("holds ") +
               (document->model != nullptr ? std::string(document->model->modelName)
                                           : "no relay model's") +
               " settings; the relay is " + std::string(relay.model->modelName));
            continue;
        }
        // The relay and its document move into the target, so `relay` must not be read after this
        // line. The settings hash is still to come: PrepareRecords fills it in, and only for a run
        // with --record.
        loaded.targets.push_back({std::move(relay), std::move(*document), {}});
    }
    // One bad file refuses the whole project, including the relays that loaded well, so that a
    // download is not left half done over a fault that could be known beforehand.
    if (!refused.errors.empty()) {
        err << kName << kNothingSent << "\n";
        return refused;
    }
    return loaded;
}

// --record: the folder must take a record, and each file's hash is taken from its bytes,
// before anything is sent, since a relay written whose record cannot be kept would have to be
// written again. The refusal, when one of them fails.
std::optional<Refused> PrepareRecords(const std::string& folder, const std::string& path,
                                      Loaded& loaded, std::ostream& err) {
    std::string error;
    if (!platform::CheckRecordFolder(folder, error)) {
        err << kName << text::EscapeControls(error) << "; " << kNothingSent << "\n";
        return Refused{loaded.substation, {{0, error}}};
    }
    // Unlike LoadProject, this stops at the first file that fails. Hashes already stored in
    // earlier targets do no harm, because the caller replaces the loaded project with the refusal.
    for (ProjectTarget& target : loaded.targets) {
        const auto hash = platform::FileSha256(target.relay.settingsPath, error);
        if (!hash) {
            const app::ProjectError fault{
                target.relay.settingsLine,
                "settings \"" + target.relay.settingsName + "\" " + error};
            err << kName << text::EscapeControls(app::DescribeProjectError(path, fault)) << "; "
                << kNothingSent << "\n";
            return Refused{loaded.substation, {fault}};
        }
        // The hash travels with the target to the verify step, which passes it on in its request
        // together with the record folder.
        target.settingsSha256 = *hash;
    }
    return std::nullopt;
}

// name  link  address  model  result  time: one row per relay, the widths of the widest.
void PrintTable(const std::vector<ProjectTarget>& targets,
                const std::vector<ProjectResult>& results, std::ostream& out) {
    // The titles are the first row, so they count towards the widths like any other cell: the
    // address column is at least 7 wide even when the addresses have one or two digits.
    std::vector<std::array<std::string, 6>> rows = {
        {"name", "link", "address", "model", "result", "time"}};
    for (std::size_t k = 0; k < targets.size(); ++k) {
        const app::ProjectRelay& relay = targets[k].relay;
        std::string result = results[k].result;
        // The record's path is joined to the result before the cell is escaped below, so control
        // characters in a folder name are covered by the same call.
        if (results[k].record) {
            result += ", record " + *results[k].record;
        }
        rows.push_back({text::EscapeControls(relay.name), text::EscapeControls(relay.link),
                        std::to_string(relay.address), std::string(relay.model->modelName),
                        text::EscapeControls(result), Seconds(results[k].seconds) + " s"});
    }
    std::array<std::size_t, 6> widths{};
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], row[c].size());
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            if (c + 1 < row.size()) {
                // The line already ends with this cell, so only the missing part of the column
                // plus a gap of two is added. A cell "12" in a column 7 wide gets 7 - 2 + 2 = 7
                // spaces, and the next cell starts 9 places after this one did. The last cell gets
                // none, which keeps trailing blanks out of the output.
                line.resize(line.size() + widths[c] - row[c].size() + 2, ' ');
            }
        }
        out << line << "\n";
    }
}

// "errors": each fault with its line, null where no line is to blame.
void PrintJsonErrors(const std::vector<app::ProjectError>& errors, std::ostream& out) {
    // Writes a fragment that begins with a comma, so it can only follow another member inside an
    // object that the caller has opened and will close.
    out << ", \"errors\": [";
    for (std::size_t k = 0; k < errors.size(); ++k) {
        out << (k == 0 ? "" : ", ") << "{\"line\": "
            << (errors[k].line == 0 ? std::string("null") : std::to_string(errors[k].line))
            << ", \"message\": " << JsonUtf8String(errors[k].what) << "}";
    }
    out << "]";
}

// With --record every relay has "record": the as-left record written, or null.
void PrintJson(std::string_view action, const Loaded& loaded,
               const std::vector<ProjectResult>& results, bool records, int worst,
               std::ostream& out) {
    // The object is written piece by piece, so each part supplies its own separators and the
    // closing brace comes last. A key added here for every run belongs in PrintRefusedJson too,
    // which keeps the same outer keys.
    out << "{\"action\": " << JsonUtf8String(action)
        << ", \"substation\": " << JsonUtf8String(loaded.substation) << ", \"relays\": [";
    for (std::size_t k = 0; k < loaded.targets.size(); ++k) {
        const app::ProjectRelay& relay = loaded.targets[k].relay;
        const ProjectResult& result = results[k];
        // Names and results go in without EscapeControls, which is for terminal text;
        // JsonUtf8String makes them JSON strings. The time is rounded to milliseconds: 1.23456 s
        // becomes 1234.56, then 1235, then 1.235.
        out << (k == 0 ? "" : ", ") << "{\"name\": " << JsonUtf8String(relay.name)
            << ", \"bay\": " << JsonUtf8String(relay.bay)
            << ", \"link\": " << JsonUtf8String(relay.link) << ", \"address\": " << relay.address
            << ", \"model\": " << JsonUtf8String(relay.model->modelName)
            << ", \"settings\": " << JsonUtf8String(relay.settingsName)
            << ", \"result\": " << JsonUtf8String(result.result) << ", \"code\": " << result.code
            << ", \"seconds\": " << JsonNumber(std::round(result.seconds * 1000) / 1000)
            << ", \"differences\": [";
        for (std::size_t d = 0; d < result.differences.size(); ++d) {
            out << (d == 0 ? "" : ", ") << JsonUtf8String(result.differences[d]);
        }
        out << "]";
        if (records) {
            out << ", \"record\": "
                << (result.record ? JsonUtf8String(*result.record) : std::string("null"));
        }
        out << "}";
    }
    out << "], \"code\": " << worst << ", " << kJsonFormatField << "}\n";
}

// A refused project's object has the keys of a run's, with no relays, and its faults and
// "result" beside them.
void PrintRefusedJson(std::string_view action, const Refused& refused, std::ostream& out) {
    // "relays" is an empty array instead of being left out, so a script can walk it without first
    // asking whether the project was refused. The code written here is the one RunProject returns
    // on that path.
    out << "{\"action\": " << JsonUtf8String(action)
        << ", \"substation\": " << JsonUtf8String(refused.substation) << ", \"relays\": []";
    PrintJsonErrors(refused.errors, out);
    out << ", \"result\": " << JsonUtf8String(kNothingSent) << ", \"code\": " << kExitBadInput
        << ", " << kJsonFormatField << "}\n";
}

// The report the Report page shows for a file's settings, as `mzr report` builds it.
std::string FileReport(const doc::SettingsDocument& document) {
    pages::ReportFields fields;
    // The reset comes before the settings are written, because the other way round it would wipe
    // what they filled in.
    pages::ResetReportFields(fields);
    pages::WriteSettingsReportFields(*document.model, document.record, fields);
    // Only models with this switch have their name put in here; for the others the field stays as
    // the two calls above left it.
    if (document.model->switches.reportPageSetsModelName) {
        fields.modelName = std::string(document.model->modelName);
    }
    return pages::BuildReport(fields, LocalTimeNow());
}

// Every relay's report in one PDF, each after a line naming the substation, its bay and the
// relay.
int WriteProjectReport(const Loaded& loaded, const std::string& projectPath,
                       const std::string& pdfPath, std::vector<ProjectResult>& results,
                       std::ostream& err) {
    std::string text;
    for (const ProjectTarget& target : loaded.targets) {
        const app::ProjectRelay& relay = target.relay;
        // Two line breaks separate a relay's heading from the report before it; the first heading
        // gets none, so the PDF does not start with blank lines.
        if (!text.empty()) {
            text += "\n\n";
        }
        // Empty parts are skipped together with their separator. Substation "North", bay "B1" and
        // relay "F1" give "North / B1 / F1"; without a bay it is "North / F1", and without a
        // substation as well just "F1".
        std::string where = loaded.substation;
        for (const std::string& part : {relay.bay, relay.name}) {
            if (!part.empty()) {
                where += (where.empty() ? "" : " / ") + part;
            }
        }
        text += "==== " + where + " (" + std::string(relay.model->modelName) + ", " + relay.link +
                ", address " + std::to_string(relay.address) + ", " + relay.settingsName +
                ") ====\n";
        text += FileReport(target.document);
    }
    std::string error;
    const bool written = WriteReportPdf(text, projectPath, pdfPath, error);
    if (!written) {
        err << kName << error << "\n";
    }
    // All reports share one file, so they succeed or fail together, and every relay gets the same
    // result and code.
    for (ProjectResult& result : results) {
        result.result = written ? "in " + pdfPath : "not written";
        result.code = written ? kExitOk : kExitBadInput;
    }
    return written ? kExitOk : kExitBadInput;
}

// The one question for the whole project, asked on the terminal. A "no" sends nothing and is
// each relay's result, worded as a download to several addresses words it and with the exit
// code of a declined `mzr download` (1), so that the table and --json still say what happened.
bool DownloadAnsweredYes(const Loaded& loaded, std::vector<ProjectResult>& results,
                         CommandContext& context) {
    // The count is of the relays selected, so someone who forgot --relay can notice it before
    // answering.
    context.err << kName << loaded.targets.size()
                << (loaded.targets.size() == 1 ? " relay" : " relays")
                << " will be written, each at its own address\n";
    // The question is written to stderr, so it still reaches the terminal when stdout is
    // redirected, and it cannot end up in the middle of the JSON.
    CliUserInterface ui(context.in, context.err, {false, true});
    if (ui.AskYesNo(std::string(pages::kDownloadQuestion),
                    std::string(pages::kDownloadQuestionCaption))) {
        return true;
    }
    context.err << kName << "not downloaded: the answer was no\n";
    // The code goes into each result because RunProject works out the exit code from the results
    // alone; the false returned here only tells it to skip the run.
    for (ProjectResult& result : results) {
        result.result = ResultText(ui, kExitUsage);
        result.code = kExitUsage;
    }
    return false;
}

}  // namespace

// A const object at namespace scope is private to its source file by default; extern gives it
// external linkage, so that other files can refer to it.
extern const CommandHelp kProjectHelp = {
    .synopsis =
        "project check|download|verify|diff|status|report PROJECT\n"
        "           [--relay NAME ...] [--yes] [--json] [--pdf OUT.pdf] [--record DIR]",
    .summary =
        "the relays of a substation project: checked, downloaded (each keeping its own "
        "address), verified (with --record, an as-left record each), compared, polled or "
        "reported; links in parallel, the relays of one link in turn; a results table, the "
        "exit code the worst",
    .operands = kOperands,
    .options = kOptions,
    .examples = kExamples,
};

// The order of the steps is the contract: wrong usage is refused before a file is read, the
// project is loaded whole before the question is asked, and the question is answered before a port
// is opened. Usage faults go through UsageError; a refused project returns kExitBadInput.
int RunProject(CommandContext& context) {
    // A copy, because TakeRelayNames removes words from the list and the context should keep the
    // command line as given.
    std::vector<std::string> words = context.words;
    const std::vector<std::string> only = TakeRelayNames(words);
    std::string error;
    const auto arguments = Arguments::Parse(words, kOptions, error);
    if (!arguments || arguments->Positional().size() != 2) {
        return UsageError(context, kName, arguments ? "expected ACTION PROJECT" : error);
    }
    const std::string& actionName = arguments->Positional()[0];
    const auto found = std::find_if(kActions.begin(), kActions.end(),
                                    [&](const ActionName& a) { return a.name == actionName; });
    if (found == kActions.end()) {
        return UsageError(context, kName,
                          "no action '" + text::EscapeControls(actionName) +
                              "' (check, download, verify, diff, status, report)");
    }
    const Action action = found->action;
    const auto pdf = arguments->Value("--pdf");
    // Two yes-or-no values that must agree: report without --pdf and --pdf without report are both
    // refused, and the message is chosen by whether --pdf was given.
    if ((action == Action::kReport) != pdf.has_value()) {
        return UsageError(context, kName,
                          pdf ? "--pdf is for report" : "report needs --pdf OUT.pdf");
    }
    const auto recordFolder = arguments->Value("--record");
    if (recordFolder && action != Action::kVerify) {
        return UsageError(context, kName, "--record keeps the records of a verify");
    }
    // Verify counts as writing because it downloads before it reads back, so it needs the same
    // consent as download.
    const bool writes = action == Action::kDownload || action == Action::kVerify;
    const bool assumeYes = arguments->Has("--yes");
    // Tested before the project is loaded, so a script that forgot --yes learns it at once instead
    // of meeting a question with no terminal to answer it.
    if (writes && !assumeYes && !context.terminals.input) {
        return UsageError(context, kName,
                          "the download asks \"" + std::string(pages::kDownloadQuestion) +
                              "\" and there is no terminal to answer it; give --yes");
    }
    const std::string& path = arguments->Positional()[1];
    auto read = LoadProject(path, only, context.err);
    // A failed preparation replaces the loaded project inside `read`, so both kinds of refusal
    // leave through the one branch below. `loadedProject` points into the value that is replaced
    // and must not be used after the assignment.
    if (auto* loadedProject = std::get_if<Loaded>(&read); loadedProject && recordFolder) {
        if (auto refusal = PrepareRecords(*recordFolder, path, *loadedProject, context.err)) {
            read = std::move(*refusal);
        }
    }
    if (const auto* refused = std::get_if<Refused>(&read)) {
        if (arguments->Has("--json")) {
            PrintRefusedJson(actionName, *refused, context.out);
        }
        return kExitBadInput;
    }
    // This points into `read`, which must therefore stay alive and unassigned until the output has
    // been printed.
    const Loaded* loaded = &std::get<Loaded>(read);
    std::vector<ProjectResult> results(loaded->targets.size());
    int worst = kExitOk;
    // For check the work is already done: reaching this point means that every selected file
    // loaded and matched its model. Further down the chain the question is asked inside a
    // condition, so it comes up only for a writing action without --yes.
    if (action == Action::kCheck) {
        for (ProjectResult& result : results) {
            result.result = "ok";
        }
    } else if (action == Action::kReport) {
        worst = WriteProjectReport(*loaded, path, *pdf, results, context.err);
    } else if (writes && !assumeYes && !DownloadAnsweredYes(*loaded, results, context)) {
        // Declined: nothing was sent, and each relay's result says so.
    } else {
        // Check and report were dealt with above, so the last alternative can only be status. An
        // action added later would be run as status unless it gets a branch of its own.
        const ProjectAction run = action == Action::kDownload ? ProjectAction::kDownload
                                  : action == Action::kVerify ? ProjectAction::kVerify
                                  : action == Action::kDiff   ? ProjectAction::kDiff
                                                              : ProjectAction::kStatus;
        // A stop lets the relays being written finish and starts no other.
        const StopSignals stop;
        // Where links run on threads, both callbacks are called from them. The stop test may run
        // on several at once, while the result callback runs under a lock, so one relay's block of
        // lines is not mixed with another's. Both hold references to locals of this function,
        // which is sound because the call returns only after the links have finished.
        results = RunProjectRelays(
            loaded->targets, run, recordFolder, context.trace,
            [&stop]() -> const char* { return stop.Raised() ? stop.Name() : nullptr; },
            [&](std::size_t index, const ProjectResult& result, const std::string& messages) {
                // As each relay ends: what it showed, then its result, on stderr.
                const std::string prefix = std::string(kName) +
                                           text::EscapeControls(loaded->targets[index].relay.name) +
                                           ": ";
                // Messages can span several lines, and each gets the relay's name in front, since
                // relays on parallel links finish in no fixed order.
                std::istringstream lines(messages);
                for (std::string line; std::getline(lines, line);) {
                    context.err << prefix << line << "\n";
                }
                context.err << prefix << text::EscapeControls(result.result) << " ("
                            << Seconds(result.seconds) << " s)\n";
                context.err.flush();
            });
    }
    // Worst means numerically highest: relays ending with 0, 2 (no reply) and 4 (refused by the
    // relay) make the command return 4. The relay's own row still shows what happened to it.
    for (const ProjectResult& result : results) {
        worst = std::max(worst, result.code);
    }
    // Stdout carries either the JSON object or the table, so this returns before a line of the
    // table is printed.
    if (arguments->Has("--json")) {
        PrintJson(actionName, *loaded, results, recordFolder.has_value(), worst, context.out);
        return worst;
    }
    PrintTable(loaded->targets, results, context.out);
    // The differences follow the table as one block per relay, because a list of settings would
    // not fit in a row. Relays without any are left out.
    for (std::size_t k = 0; k < results.size(); ++k) {
        if (results[k].differences.empty()) {
            continue;
        }
        context.out << "\n" << text::EscapeControls(loaded->targets[k].relay.name) << ":\n";
        for (const std::string& line : results[k].differences) {
            context.out << "  " << line << "\n";
        }
    }
    return worst;
}

}  // namespace mzr::cli
