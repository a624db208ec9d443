#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "run.h"

namespace mzr::cli {

// What every command gets: its words after the command name and the three streams.
struct CommandContext {
    std::vector<std::string> words;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    // --trace given before the command: frames on `err`, at hex-dump level.
    bool trace = false;
    Terminals terminals;
};

using CommandHandler = int (*)(CommandContext& context);

struct Command {
    const char* name;
    const char* synopsis;  // "identify [--port DEV] [--address N]"
    const char* summary;   // one line for `mzr --help`
    CommandHandler handler;
};

// The commands, in the order `mzr --help` lists them.
const std::vector<Command>& Commands();

// The handlers; each lives in its own file.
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

}  // namespace mzr::cli
