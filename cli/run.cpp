/*
 * Takes the words after the program's name to one command and turns how it ended into the exit
 * code. Run calls RunCommand, which strips leading --trace words, answers help and --version
 * itself, and otherwise finds the command in Commands() and calls its handler with a
 * CommandContext. Two corrections may follow: a network failure noted during the handler replaces
 * a no-reply or interrupted code, and output that cannot be flushed turns a success into a
 * failure.
 */
#include "run.h"

#include <array>
#include <ostream>
#include <string_view>

#include "build_version.h"
#include "command.h"
#include "network_failure.h"

namespace mzr::cli {
namespace {

// The size is written out: a row too many does not compile, but a row too few would leave an empty
// one that the help lists as code 0.
constexpr std::array<ExitCodeHelp, 10> kExitCodes = {{
    {kExitOk, "success"},
    {kExitUsage, "usage (or a download the answer declined)"},
    {kExitNoReply, "no reply, or the port would not open"},
    {kExitWrongModel, "a relay of another model"},
    {kExitErrorReply, "an error reply from the relay"},
    {kExitBadInput, "a bad file or value"},
    {kExitSettingsDiffer, "the settings differ (diff)"},
    {kExitVerifyFailed, "the relay reads back other values (download --verify)"},
    {kExitInterrupted, "stopped before the end, by a signal or a port gone away (scan)"},
    {kExitNetwork,
     "a network link failed: connection refused or lost, or a gateway's reply "
     "matched no request"},
}};

constexpr std::string_view kUsageLine = "usage: mzr [--trace] COMMAND [ARGS...]";

// Commands and exit codes are read from their tables, so a new entry there shows up here without a
// change.
void PrintUsage(std::ostream& stream) {
    stream << kUsageLine << "\n\ncommands:\n";
    for (const Command& command : Commands()) {
        stream << "  " << command.help->synopsis << "\n";
        PrintHelpRow(stream, "", 6, command.help->summary);
    }
    stream << "\n--trace before the command prints every frame sent and received on stderr.\n"
           << "\nexit codes:\n";
    for (const ExitCodeHelp& exit : ExitCodeHelps()) {
        stream << "  " << int{exit.code} << "  " << exit.meaning << "\n";
    }
    stream << "\n'mzr COMMAND --help' describes one command, its options and an example.\n";
}

bool IsHelpWord(const std::string& word) {
    return word == "--help" || word == "-h";
}

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err, Terminals terminals) {
    std::size_t first = 0;
    bool trace = false;
    // Only words before the command count, and repeats do no harm. A --trace after the command
    // stays among its own words.
    while (first < args.size() && args[first] == "--trace") {
        trace = true;
        ++first;
    }
    if (first >= args.size()) {
        err << kUsageLine << " (see 'mzr --help')\n";
        return kExitUsage;
    }
    if (IsHelpWord(args[first]) || args[first] == "help") {
        PrintUsage(out);
        return kExitOk;
    }
    if (args[first] == "--version") {
        out << "mzr " << build::kVersionText << "\n";
        return kExitOk;
    }
    for (const Command& command : Commands()) {
        if (args[first] != command.name) {
            continue;
        }
        // The words start after the command's name: for "--trace scan --json" `first` is 1 and the
        // words are {"--json"}.
        CommandContext context{{args.begin() + static_cast<std::ptrdiff_t>(first) + 1, args.end()},
                               in,
                               out,
                               err,
                               trace,
                               terminals,
                               command.name,
                               command.needs};
        // A help word anywhere wins before the handler runs, even where it would be an option's
        // value, so asking for help never starts the command.
        for (const std::string& word : context.words) {
            if (!IsHelpWord(word)) {
                continue;
            }
            PrintCommandHelp(out, *command.help);
            if (command.help->moreHelp != nullptr) {
                return command.help->moreHelp(context.words, out, err);
            }
            return kExitOk;
        }
        (void)TakeNetworkFailure();
        // The result dropped just above belongs to whatever ran earlier in this process; the one
        // taken after the handler is this command's.
        const int code = command.handler(context);
        // A link that failed on the network is told as such, never as a silent relay; a
        // command that got what it needed before the link went keeps its own result.
        if (TakeNetworkFailure() && (code == kExitNoReply || code == kExitInterrupted)) {
            return kExitNetwork;
        }
        return code;
    }
    err << "mzr: unknown command '" << args[first] << "' (see 'mzr --help')\n";
    return kExitUsage;
}

}  // namespace

std::span<const ExitCodeHelp> ExitCodeHelps() {
    return kExitCodes;
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, Terminals terminals) {
    // The flush below has to come before the code is returned: text still buffered when the
    // process ends could fail with nobody left to report it.
    const int code = RunCommand(args, in, out, err, terminals);
    // What a command prints is its result: a full disk under `mzr show plant.mzr > list.txt`
    // must not end as a success with the text cut short. A command that failed already keeps
    // its own code (and has said why).
    if (!out.flush() && code == kExitOk) {
        err << "mzr: cannot write to standard output\n";
        return kExitBadInput;
    }
    return code;
}

}  // namespace mzr::cli
