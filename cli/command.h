#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "command_help.h"
#include "run.h"

namespace mzr::cli {

// What a command needs set up before it talks to a relay, as flags on its row; SetUpLink
// (link_setup.h) does it.
enum LinkNeed : unsigned {
    kNeedsNoLink = 0,
    kNeedsPort = 1,         // --port, else the stored port
    kNeedsAddress = 2,      // --address N, else the stored "Slave Address"
    kTakesAddressList = 4,  // --address may be a LIST of relays on one line
    kOpensPort = 8,         // the link, opened on the port
    kNeedsLink = kNeedsPort | kNeedsAddress | kOpensPort,
};

// What every command gets: its words after the command name and the three streams.
struct CommandContext {
    std::vector<std::string> words;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // --trace given before the command: frames on `err`, at hex-dump level.
    bool trace = false;
    Terminals terminals;
    // The command's name as typed ("upload"), for the pointer to its help.
    std::string_view commandName = {};
    // Its row's LinkNeed flags.
    unsigned needs = kNeedsNoLink;
};

using CommandHandler = int (*)(CommandContext& context);

// A row of the command table: the name, the handler and its help, which lives beside the
// handler in the command's own file, and what the command needs of the link (LinkNeed).
struct Command {
    const char* name;
    CommandHandler handler;
    const CommandHelp* help;
    unsigned needs = kNeedsNoLink;
};

// The commands, in the order `mzr --help` lists them.
const std::vector<Command>& Commands();

// A usage error as one line, "mzr upload: expected MODEL -o FILE (see 'mzr upload --help')",
// rather than the whole help; returns the usage exit code. `prefix` is the message's own
// ("mzr fault read: ").
int UsageError(const CommandContext& context, std::string_view prefix, std::string_view message);

// The handlers and their help; each pair lives in its own file.
int RunIdentify(CommandContext& context);
int RunSimulate(CommandContext& context);
int RunModels(CommandContext& context);
int RunNew(CommandContext& context);
int RunShow(CommandContext& context);
int RunSet(CommandContext& context);
int RunReport(CommandContext& context);
int RunDownload(CommandContext& context);
int RunUpload(CommandContext& context);
int RunStatus(CommandContext& context);
int RunFault(CommandContext& context);
int RunReset(CommandContext& context);
int RunConfig(CommandContext& context);
int RunDiff(CommandContext& context);
int RunScan(CommandContext& context);
int RunExport(CommandContext& context);
int RunImport(CommandContext& context);
int RunProject(CommandContext& context);
extern const CommandHelp kIdentifyHelp;
extern const CommandHelp kSimulateHelp;
extern const CommandHelp kModelsHelp;
extern const CommandHelp kNewHelp;
extern const CommandHelp kShowHelp;
extern const CommandHelp kSetHelp;
extern const CommandHelp kReportHelp;
extern const CommandHelp kDownloadHelp;
extern const CommandHelp kUploadHelp;
extern const CommandHelp kStatusHelp;
extern const CommandHelp kFaultHelp;
extern const CommandHelp kResetHelp;
extern const CommandHelp kDiffHelp;
extern const CommandHelp kScanHelp;
extern const CommandHelp kConfigHelp;
extern const CommandHelp kExportHelp;
extern const CommandHelp kImportHelp;
extern const CommandHelp kProjectHelp;

}  // namespace mzr::cli
